#include "velarun/load/ReaderRegistry.h"

#include <cctype>

#include "velarun/readers/NmeaReader.h"

namespace velarun {

namespace {

template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

const FormatReader kNmea{&make<NmeaReader>, nullptr, nullptr, nullptr};

}  // namespace

const FormatReader* readerFor(SourceFormat format) {
    switch (format) {
        case SourceFormat::Nmea:
            return &kNmea;
        case SourceFormat::Gpx:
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
        case SourceFormat::Sml:
        case SourceFormat::Xml:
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
