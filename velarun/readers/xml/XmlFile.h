#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "libs/input/InputFile.h"

namespace velarun {

// The bytes of a whole file followed by a NUL, owned by the reader that parses them in place.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// Reads an opened regular file whole, from its start; nullopt when it cannot be read or not
// held in memory.
std::optional<FileBytes> readFileBytes(InputFile& file);

// An identity string or name as the session keeps it: at most kMaxNameLength bytes, cut before
// a character that would not fit whole.
std::string cutName(std::string_view text);

}  // namespace velarun
