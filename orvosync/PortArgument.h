#pragma once
// The port after -C: a device path (anything with a "/", such as /dev/ttyUSB0) is used as given;
// otherwise the decimal number 1 to 32 names the n-th port of the sorted port list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/serial/PortList.h"

namespace orvosync {

inline constexpr int kHighestPortNumber = 32;

// Nothing when the argument is neither a path nor a number from 1 to 32. A number with no port behind
// it gives an empty path, which then fails to open like an absent port.
std::optional<std::string> ResolvePortArgument(std::string_view argument,
                                               const std::vector<serial::PortEntry>& ports);
bool IsDevicePath(std::string_view argument);

}  // namespace orvosync
