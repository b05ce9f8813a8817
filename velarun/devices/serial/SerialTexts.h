#pragma once

// Messages about serial ports, kept together so each exists once.
namespace velarun::serial_texts {

inline constexpr const char* kGetCommStateError = "GetCommState Error";
inline constexpr const char* kSetCommStateError = "SetCommState Error";
inline constexpr const char* kNoPortFound = "no COM-port found in Registry!";

}  // namespace velarun::serial_texts
