#pragma once

// Texts of the XML-family readers, kept together so each exists once. The readers also use
// load_messages::kCannotOpen for a file that cannot be read or parsed.
namespace velarun::xml_messages {

inline constexpr const char* kCannotFind = "cannot find '%s' in '%s'!";
inline constexpr const char* kNoTrackNameFound = "no trackname found";

}  // namespace velarun::xml_messages
