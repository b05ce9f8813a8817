/*
 * Takes a path's extension after its last dot: "a.tar.gz" gives "gz".
 */
#include "velarun/model/SourceFormat.h"

namespace velarun {

std::string_view extensionOf(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    return path.substr(dot + 1);
}

}  // namespace velarun
