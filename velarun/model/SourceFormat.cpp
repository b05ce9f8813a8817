#include "velarun/model/SourceFormat.h"

#include <array>
#include <cctype>
#include <utility>

namespace velarun {

namespace {

constexpr std::array<std::pair<std::string_view, SourceFormat>, 17> kExtensions{{
    {"gpx", SourceFormat::Gpx},  {"rnx", SourceFormat::Rnx}, {"pos", SourceFormat::Pos},
    {"txt", SourceFormat::Nmea}, {"nmea", SourceFormat::Nmea}, {"sbn", SourceFormat::Sbn},
    {"bin", SourceFormat::Bin},  {"sbp", SourceFormat::Sbp}, {"ubx", SourceFormat::Ubx},
    {"ubz", SourceFormat::Ubz},  {"oao", SourceFormat::Oao}, {"tk1", SourceFormat::Tk1},
    {"tk2", SourceFormat::Tk2},  {"fit", SourceFormat::Fit}, {"sml", SourceFormat::Sml},
    {"xml", SourceFormat::Xml},  {"gpy", SourceFormat::Gpy},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string_view extensionOf(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    return path.substr(dot + 1);
}

std::optional<SourceFormat> formatForExtension(std::string_view extension) {
    for (const auto& [name, format] : kExtensions)
        if (equalsIgnoringCase(name, extension)) return format;
    return std::nullopt;
}

std::optional<SourceFormat> formatForExtensionPrefix(std::string_view extension) {
    for (const auto& [name, format] : kExtensions) {
        if (extension.size() >= name.size() &&
            equalsIgnoringCase(name, extension.substr(0, name.size())))
            return format;
    }
    return std::nullopt;
}

std::vector<std::string_view> extensionsOf(SourceFormat format) {
    std::vector<std::string_view> extensions;
    for (const auto& [name, f] : kExtensions)
        if (f == format) extensions.push_back(name);
    return extensions;
}

bool isBinaryFormat(SourceFormat f) {
    switch (f) {
        case SourceFormat::Gpx:
        case SourceFormat::Sbn:
        case SourceFormat::Sbp:
        case SourceFormat::Bin:
        case SourceFormat::Ubx:
        case SourceFormat::Ubz:
        case SourceFormat::Tk1:
        case SourceFormat::Tk2:
        case SourceFormat::Fit:
        case SourceFormat::Oao:
        case SourceFormat::Gpy:
            return true;
        default:
            return false;
    }
}

}  // namespace velarun
