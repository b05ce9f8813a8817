/*
 * Builds the listing of readable formats from a fixed description table. Each format is kept only
 * when readerFor finds a reader for it. Its extensions get a leading dot, and isBinaryFormat
 * supplies its binary flag. A ".log" entry is appended at the end when an alternate loader for
 * that extension exists.
 */
#include "velarun/load/ReadableFormats.h"

#include "velarun/load/ReaderRegistry.h"

namespace velarun {

namespace {

// Name and content flags of one format; its extensions and binary mode come from elsewhere.
struct Description {
    SourceFormat format;
    const char* name;
    bool deviceSpeeds;
    bool speedErrors;
    bool satellites;
};

// What each reader takes from its files beyond positions and times.
constexpr Description kDescriptions[] = {
    {SourceFormat::Gpx, "GPX track", true, true, true},
    {SourceFormat::Rnx, "RNX position log", false, false, true},
    {SourceFormat::Pos, "POS solution log", false, false, true},
    {SourceFormat::Nmea, "NMEA 0183 log", true, false, true},
    {SourceFormat::Sbn, "SiRF binary log", true, true, true},
    {SourceFormat::Bin, "compact track records (logger download)", true, true, true},
    {SourceFormat::Sbp, "compact track records with device header", true, true, true},
    {SourceFormat::Ubx, "u-blox UBX log", true, true, true},
    {SourceFormat::Ubz, "u-blox packed solution records", true, true, true},
    {SourceFormat::Oao, "OAO logger log", true, true, true},
    {SourceFormat::Tk1, "TK1 logger tracks", false, false, false},
    {SourceFormat::Tk2, "TK2 logger track", false, false, false},
    {SourceFormat::Fit, "FIT activity", true, false, true},
    {SourceFormat::Sml, "SML device log", true, false, true},
    {SourceFormat::Xml, "points XML or pma_xml_export dump", true, true, true},
    {SourceFormat::Gpy, "GPY logger log", true, true, true},
};

// Without the dot, as alternateLoaderFor expects it.
constexpr const char* kAlternateLogExtension = "log";

}  // namespace

std::vector<ReadableFormat> readableFormats() {
    std::vector<ReadableFormat> formats;
    for (const Description& d : kDescriptions) {
        // Formats without a reader in this build are left out of the listing.
        if (readerFor(d.format) == nullptr) continue;
        // Extensions start empty and are filled just below.
        ReadableFormat format{{}, d.name, isBinaryFormat(d.format), d.deviceSpeeds, d.speedErrors, d.satellites};
        // For example, "gpx" is listed as ".gpx".
        for (std::string_view extension : extensionsOf(d.format)) format.extensions.push_back("." + std::string(extension));
        formats.push_back(format);
    }
    // Appended after all track formats, so it is always the last entry when present.
    if (alternateLoaderFor(kAlternateLogExtension) != nullptr)
        formats.push_back({{std::string(".") + kAlternateLogExtension}, "Magellan track log", false, false, false, false});
    return formats;
}

}  // namespace velarun
