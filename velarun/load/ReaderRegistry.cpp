#include "velarun/load/ReaderRegistry.h"

#include <strings.h>

#include "velarun/readers/FitReader.h"
#include "velarun/readers/GpyReader.h"
#include "velarun/readers/MagellanLogReader.h"
#include "velarun/readers/NmeaReader.h"
#include "velarun/readers/OaoReader.h"
#include "velarun/readers/PosReader.h"
#include "velarun/readers/RnxReader.h"
#include "velarun/readers/Tk1Reader.h"
#include "velarun/readers/Tk2Reader.h"

namespace velarun {

namespace {

template <typename Reader>
std::unique_ptr<RecordReader> make() {
    return std::make_unique<Reader>();
}

const FormatReader kNmea{&make<NmeaReader>, nullptr, nullptr, nullptr};
const FormatReader kRnx{&make<RnxReader>, nullptr, nullptr, nullptr};
const FormatReader kPos{&make<PosReader>, nullptr, nullptr, nullptr};
const FormatReader kOao{&make<OaoReader>, nullptr, nullptr, nullptr};
const FormatReader kTk1{&make<Tk1Reader>, nullptr, nullptr, nullptr};
const FormatReader kTk2{&make<Tk2Reader>, nullptr, nullptr, nullptr};
const FormatReader kGpy{&make<GpyReader>, nullptr, nullptr, nullptr};
const FormatReader kFit{&make<FitReader>, nullptr, nullptr, nullptr};

}  // namespace

const FormatReader* readerFor(SourceFormat format) {
    switch (format) {
        case SourceFormat::Nmea:
            return &kNmea;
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
        case SourceFormat::Gpx:
        case SourceFormat::Sbn:
        case SourceFormat::Bin:
        case SourceFormat::Sbp:
        case SourceFormat::Ubx:
        case SourceFormat::Ubz:
        case SourceFormat::Sml:
        case SourceFormat::Xml:
            return nullptr;
    }
    return nullptr;
}

AlternateLoader alternateLoaderFor(const std::string& extension) {
    if (strcasecmp(extension.c_str(), "log") == 0) return &readMagellanLog;
    return nullptr;
}

}  // namespace velarun
