#include "velarun/load/ReaderRegistry.h"

#include <cctype>

#include "velarun/load/LoadMessages.h"
#include "velarun/readers/GpxReader.h"
#include "velarun/readers/NmeaReader.h"
#include "velarun/readers/SmlReader.h"
#include "velarun/readers/XmlDialectReader.h"
#include "velarun/readers/SbpReader.h"
#include "velarun/readers/SirfBinaryReader.h"
#include "velarun/readers/UbxReader.h"
#include "velarun/readers/UbzReader.h"

namespace velarun {

namespace {

template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

const FormatReader kNmea{&make<NmeaReader>, nullptr, nullptr, nullptr};
const FormatReader kSbn{&make<SirfBinaryReader>, nullptr, nullptr, nullptr};
const FormatReader kSbp{&makeSbpReader, nullptr, nullptr, &sbpInitialCapacity};
const FormatReader kBin{&makeBinReader, nullptr, nullptr, &binInitialCapacity};
const FormatReader kUbx{&make<UbxReader>, nullptr, nullptr, &ubxInitialCapacity};
const FormatReader kUbz{&make<UbzReader>, nullptr, nullptr, &ubzInitialCapacity};
const FormatReader kGpx{nullptr, &readGpxFile, load_messages::kGpxReaderFailed, nullptr};
const FormatReader kSml{nullptr, &readSmlFile, load_messages::kSmlReaderFailed, nullptr};
const FormatReader kXml{nullptr, &readXmlDialectFile, load_messages::kXmlReaderFailed, nullptr};

}  // namespace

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
        case SourceFormat::Pos:
        case SourceFormat::Oao:
        case SourceFormat::Tk1:
        case SourceFormat::Tk2:
        case SourceFormat::Fit:
        case SourceFormat::Gpy:
            return nullptr;
    }
    return nullptr;
}

AlternateLoader alternateLoaderFor(const std::string& extension) {
    (void)extension;
    return nullptr;
}

}  // namespace velarun
