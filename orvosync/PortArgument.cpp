/*
 * Turns the argument after -C into a device path. Text containing a slash is returned as given;
 * otherwise its leading decimal digits choose an entry of the port list, counting from 1.
 */
#include "orvosync/PortArgument.h"

#include <cstdlib>

namespace orvosync {

bool IsDevicePath(std::string_view argument) { return argument.find('/') != std::string_view::npos; }

std::optional<std::string> ResolvePortArgument(std::string_view argument,
                                               const std::vector<serial::PortEntry>& ports) {
    if (IsDevicePath(argument)) return std::string(argument);
    // Read like atoi: leading digits count, anything after them is ignored.
    const std::string text(argument);
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < 1 || number > kHighestPortNumber) return std::nullopt;
    // A number from 1 to 32 that lies past the end of the list gives an empty path rather than
    // nothing. For example, 5 with three ports listed gives an empty path.
    if (static_cast<std::size_t>(number) > ports.size()) return std::string();
    return ports[static_cast<std::size_t>(number) - 1].devicePath;
}

}  // namespace orvosync
