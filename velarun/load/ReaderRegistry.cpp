#include "velarun/load/ReaderRegistry.h"

#include <cctype>

#include "velarun/load/LoadMessages.h"
#include "velarun/readers/GpxReader.h"
#include "velarun/readers/NmeaReader.h"
#include "velarun/readers/SmlReader.h"
#include "velarun/readers/XmlDialectReader.h"

namespace velarun {

namespace {

template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

const FormatReader kNmea{&make<NmeaReader>, nullptr, nullptr, nullptr};
const FormatReader kGpx{nullptr, &readGpxFile, load_messages::kGpxReaderFailed, nullptr};
const FormatReader kSml{nullptr, &readSmlFile, load_messages::kSmlReaderFailed, nullptr};
const FormatReader kXml{nullptr, &readXmlDialectFile, load_messages::kXmlReaderFailed, nullptr};

}  // namespace

const FormatReader* readerFor(SourceFormat format) {
    switch (format) {
        case SourceFormat::Nmea:
            return &kNmea;
        case SourceFormat::Gpx:
            return &kGpx;
        case SourceFormat::Sml:
            return &kSml;
        case SourceFormat::Xml:
            return &kXml;
        case SourceFormat::Rnx:
        case SourceFormat::Pos:
        case SourceFormat::Sbn:
        case SourceFormat::Bin:
        case SourceFormat::Sbp:
        case SourceFormat::Ubx:
        case SourceFormat::Ubz:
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
