/*
 * Holds the single table of readers, one row per track format followed by one whole-log row, and
 * the lookups over it. The rows use designated initializers, which must follow the member order of
 * ReaderRow. Fields a row leaves out take their default member values. Both extension lookups scan
 * the rows in order, skip empty extension slots, compare ASCII letters without case, and return
 * the first match. readerForWholeExtension compares whole extensions and can return the whole-log
 * row. trackReaderForExtensionPrefix accepts any extension that begins with a listed one and never
 * returns the whole-log row.
 */
#include "velarun/load/ReaderTable.h"

#include <cctype>

#include "velarun/load/LoadMessages.h"
#include "velarun/readers/binary/GpyReader.h"
#include "velarun/readers/binary/OaoReader.h"
#include "velarun/readers/binary/SbpReader.h"
#include "velarun/readers/binary/SirfBinaryReader.h"
#include "velarun/readers/binary/Tk1Reader.h"
#include "velarun/readers/binary/Tk2Reader.h"
#include "velarun/readers/fit/FitReader.h"
#include "velarun/readers/text/MagellanLogReader.h"
#include "velarun/readers/text/NmeaReader.h"
#include "velarun/readers/text/PosReader.h"
#include "velarun/readers/text/RnxReader.h"
#include "velarun/readers/ublox/UbxReader.h"
#include "velarun/readers/ublox/UbzReader.h"
#include "velarun/readers/xml/GpxReader.h"
#include "velarun/readers/xml/SmlReader.h"
#include "velarun/readers/xml/XmlDialectReader.h"

namespace velarun {

namespace {

using load_messages::kGpxReaderFailed;
using load_messages::kSmlReaderFailed;
using load_messages::kXmlReaderFailed;

// Each call returns a new reader object.
template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

// Short names that keep the table rows readable.
constexpr ReaderKind kRecords = ReaderKind::Records;
constexpr ReaderKind kDocument = ReaderKind::Document;

// Not streamed: the track table of a .tk1 log lies behind its records, .gpy frames are checked
// against the file's size, and the XML dialects look at a file twice (its root first, then the
// reader of that dialect): these need a file to seek in.
// The rows keep their hand layout: a few lines per format read better than a line per field.
// clang-format off
const ReaderRow kRows[] = {
    {.code = SourceFormat::Gpx, .extensions = {"gpx"}, .name = "GPX track", .kind = kDocument,
     .readDocument = &readGpxFile, .failureMessage = kGpxReaderFailed, .binary = true,
     .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Rnx, .extensions = {"rnx"}, .name = "RNX position log", .kind = kRecords,
     .makeRecordReader = &make<RnxReader>, .satellites = true},
    {.code = SourceFormat::Pos, .extensions = {"pos"}, .name = "POS solution log", .kind = kRecords,
     .makeRecordReader = &make<PosReader>, .satellites = true},
    {.code = SourceFormat::Nmea, .extensions = {"txt", "nmea"}, .name = "NMEA 0183 log", .kind = kRecords,
     .makeRecordReader = &make<NmeaReader>, .deviceSpeeds = true, .satellites = true},
    {.code = SourceFormat::Sbn, .extensions = {"sbn"}, .name = "SiRF binary log", .kind = kRecords,
     .makeRecordReader = &make<SirfBinaryReader>, .binary = true, .deviceSpeeds = true, .speedErrors = true,
     .satellites = true},
    {.code = SourceFormat::Bin, .extensions = {"bin"}, .name = "compact track records (logger download)",
     .kind = kRecords, .makeRecordReader = &makeBinReader, .binary = true, .initialCapacity = &binInitialCapacity,
     .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Sbp, .extensions = {"sbp"}, .name = "compact track records with device header",
     .kind = kRecords, .makeRecordReader = &makeSbpReader, .binary = true, .initialCapacity = &sbpInitialCapacity,
     .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Ubx, .extensions = {"ubx"}, .name = "u-blox UBX log", .kind = kRecords,
     .makeRecordReader = &make<UbxReader>, .binary = true, .initialCapacity = &ubxInitialCapacity,
     .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Ubz, .extensions = {"ubz"}, .name = "u-blox packed solution records", .kind = kRecords,
     .makeRecordReader = &make<UbzReader>, .binary = true, .initialCapacity = &ubzInitialCapacity,
     .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Oao, .extensions = {"oao"}, .name = "OAO logger log", .kind = kRecords,
     .makeRecordReader = &make<OaoReader>, .binary = true, .deviceSpeeds = true, .speedErrors = true,
     .satellites = true},
    {.code = SourceFormat::Tk1, .extensions = {"tk1"}, .name = "TK1 logger tracks", .kind = kRecords,
     .makeRecordReader = &make<Tk1Reader>, .binary = true, .streams = false},
    {.code = SourceFormat::Tk2, .extensions = {"tk2"}, .name = "TK2 logger track", .kind = kRecords,
     .makeRecordReader = &make<Tk2Reader>, .binary = true},
    {.code = SourceFormat::Fit, .extensions = {"fit"}, .name = "FIT activity", .kind = kRecords,
     .makeRecordReader = &make<FitReader>, .binary = true, .deviceSpeeds = true, .satellites = true},
    {.code = SourceFormat::Sml, .extensions = {"sml"}, .name = "SML device log", .kind = kDocument,
     .readDocument = &readSmlFile, .failureMessage = kSmlReaderFailed, .streams = false, .deviceSpeeds = true,
     .satellites = true},
    {.code = SourceFormat::Xml, .extensions = {"xml"}, .name = "points XML or pma_xml_export dump",
     .kind = kDocument, .readDocument = &readXmlDialectFile, .failureMessage = kXmlReaderFailed,
     .streams = false, .deviceSpeeds = true, .speedErrors = true, .satellites = true},
    {.code = SourceFormat::Gpy, .extensions = {"gpy"}, .name = "GPY logger log", .kind = kRecords,
     .makeRecordReader = &make<GpyReader>, .binary = true, .streams = false, .deviceSpeeds = true,
     .speedErrors = true, .satellites = true},
    {.code = std::nullopt, .extensions = {"log"}, .name = "Magellan track log", .kind = ReaderKind::WholeLog,
     .loadWholeLog = &readMagellanLog},
};
// clang-format on

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Different lengths can never match, and the loop below indexes both views with the same
    // index, so this check must come first.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char is needed because std::tolower with a negative char value is
        // undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The length check keeps substr within text; for example, "gpx2" begins with "gpx", while "gp"
// does not.
bool beginsIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && equalsIgnoringCase(text.substr(0, start.size()), start);
}

}  // namespace

// A view of the static table, valid for the whole program.
std::span<const ReaderRow> readerTable() { return kRows; }

// For example, "TXT" finds the NMEA row and "log" the whole-log row. An empty extension finds
// nothing, because empty slots are skipped and no real extension equals "".
const ReaderRow* readerForWholeExtension(std::string_view extension) {
    for (const ReaderRow& row : kRows)
        for (std::string_view name : row.extensions)
            if (!name.empty() && equalsIgnoringCase(name, extension)) return &row;
    return nullptr;
}

// The first row in table order whose extension begins the given one wins. For example, "txtold"
// reads as NMEA through "txt", and "logx" finds nothing because the whole-log row is skipped.
const ReaderRow* trackReaderForExtensionPrefix(std::string_view extension) {
    for (const ReaderRow& row : kRows) {
        // Skipped so that a file in the reading loop can never select the whole-log loader.
        if (row.kind == ReaderKind::WholeLog) continue;
        for (std::string_view name : row.extensions)
            if (!name.empty() && beginsIgnoringCase(extension, name)) return &row;
    }
    return nullptr;
}

// Only the filled slots are returned: the GPX row gives "gpx", and the NMEA row gives "txt" then
// "nmea".
std::vector<std::string_view> extensionsOf(const ReaderRow& row) {
    std::vector<std::string_view> extensions;
    for (std::string_view name : row.extensions)
        if (!name.empty()) extensions.push_back(name);
    return extensions;
}

}  // namespace velarun
