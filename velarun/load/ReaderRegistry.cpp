/*
 * Maps each SourceFormat to a static FormatReader that tells the loader how to read it. Record
 * formats give a factory that makes a new RecordReader for each file, and document formats give a
 * parser function and its failure message. Some formats add a capacity hint, and those that need a
 * seekable file set streams to false. alternateLoaderFor separately maps the extension "log" to
 * the Magellan loader.
 */
#include "velarun/load/ReaderRegistry.h"

#include <strings.h>

#include "velarun/load/LoadMessages.h"
#include "velarun/readers/fit/FitReader.h"
#include "velarun/readers/xml/GpxReader.h"
#include "velarun/readers/binary/GpyReader.h"
#include "velarun/readers/text/MagellanLogReader.h"
#include "velarun/readers/text/NmeaReader.h"
#include "velarun/readers/binary/OaoReader.h"
#include "velarun/readers/text/PosReader.h"
#include "velarun/readers/text/RnxReader.h"
#include "velarun/readers/binary/SbpReader.h"
#include "velarun/readers/binary/SirfBinaryReader.h"
#include "velarun/readers/xml/SmlReader.h"
#include "velarun/readers/binary/Tk1Reader.h"
#include "velarun/readers/binary/Tk2Reader.h"
#include "velarun/readers/ublox/UbxReader.h"
#include "velarun/readers/ublox/UbzReader.h"
#include "velarun/readers/xml/XmlDialectReader.h"

namespace velarun {

namespace {

// Each call makes a new reader, so state never carries over between files.
template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

// Positional fields in order: record factory, document parser, failure message, capacity hint, and
// streams, which defaults to true when omitted.
const FormatReader kNmea{&make<NmeaReader>, nullptr, nullptr, nullptr};
const FormatReader kSbn{&make<SirfBinaryReader>, nullptr, nullptr, nullptr};
// These two use their own factory functions instead of the template, and both give a capacity
// hint.
const FormatReader kSbp{&makeSbpReader, nullptr, nullptr, &sbpInitialCapacity};
const FormatReader kBin{&makeBinReader, nullptr, nullptr, &binInitialCapacity};
const FormatReader kUbx{&make<UbxReader>, nullptr, nullptr, &ubxInitialCapacity};
const FormatReader kUbz{&make<UbzReader>, nullptr, nullptr, &ubzInitialCapacity};
const FormatReader kRnx{&make<RnxReader>, nullptr, nullptr, nullptr};
const FormatReader kPos{&make<PosReader>, nullptr, nullptr, nullptr};
const FormatReader kOao{&make<OaoReader>, nullptr, nullptr, nullptr};
// The track table of a .tk1 log lies behind its records, and .gpy frames are checked against
// the file's size: both need a file to seek in.
const FormatReader kTk1{&make<Tk1Reader>, nullptr, nullptr, nullptr, false};
const FormatReader kTk2{&make<Tk2Reader>, nullptr, nullptr, nullptr};
const FormatReader kGpy{&make<GpyReader>, nullptr, nullptr, nullptr, false};
const FormatReader kFit{&make<FitReader>, nullptr, nullptr, nullptr};
// Document formats leave the record factory null and give a parser and its failure message
// instead.
const FormatReader kGpx{nullptr, &readGpxFile, load_messages::kGpxReaderFailed, nullptr};
// The XML dialects look at a file twice (its root first, then the reader of that dialect).
const FormatReader kSml{nullptr, &readSmlFile, load_messages::kSmlReaderFailed, nullptr, false};
const FormatReader kXml{nullptr, &readXmlDialectFile, load_messages::kXmlReaderFailed, nullptr, false};

}  // namespace

// Returns the address of a static object that lives for the whole program.
const FormatReader* readerFor(SourceFormat format) {
    switch (format) {
        case SourceFormat::Nmea:
            return &kNmea;
        case SourceFormat::Sbn:
            return &kSbn;
        case SourceFormat::Sbp:
            return &kSbp;
        case SourceFormat::Bin:
            return &kBin;
        case SourceFormat::Ubx:
            return &kUbx;
        case SourceFormat::Ubz:
            return &kUbz;
        case SourceFormat::Gpx:
            return &kGpx;
        case SourceFormat::Sml:
            return &kSml;
        case SourceFormat::Xml:
            return &kXml;
        case SourceFormat::Rnx:
            return &kRnx;
        case SourceFormat::Pos:
            return &kPos;
        case SourceFormat::Oao:
            return &kOao;
        case SourceFormat::Tk1:
            return &kTk1;
        case SourceFormat::Tk2:
            return &kTk2;
        case SourceFormat::Gpy:
            return &kGpy;
        case SourceFormat::Fit:
            return &kFit;
    }
    // Reached only for a value outside the listed enumerators.
    return nullptr;
}

AlternateLoader alternateLoaderFor(const std::string& extension) {
    // The comparison ignores case, so "LOG" matches as well, but the extension must come without
    // its dot.
    if (strcasecmp(extension.c_str(), "log") == 0) return &readMagellanLog;
    return nullptr;
}

}  // namespace velarun
