// The NMEA export: per point GGA, GSA and GSV where the file had them, and always RMC. The
// first written point of every segment is marked as not yet fixed, as a receiver starting up
// would write it.

#include <algorithm>
#include <cmath>

#include "libs/text/NmeaChecksum.h"
#include "velarun/export/TrackWriter.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

// GGA lists twelve PRN fields for the satellites used, so this many slots are always written,
// filled or empty.
constexpr int kGsaSlots = 12;
// A GSV sentence carries at most four satellites, so more in view take further sentences.
constexpr int kSatellitesPerGsv = 4;

// Degrees as NMEA writes them, degrees × 100 + minutes, without the sign.
double degreesMinutes(double value) {
    // The hemisphere goes into its own N/S or E/W field, so the sign is dropped here; for example
    // -122.25 becomes 122 degrees plus 0.25 × 60 = 15 minutes, giving 12215.0.
    const double magnitude = std::fabs(value);
    const double degrees = std::trunc(magnitude);
    return degrees * 100 + (magnitude - degrees) * 60;
}

std::string sentence(const std::string& body) {
    // The checksum covers the text after the leading '$' up to the '*', as NMEA defines it, and is
    // written as two hex digits.
    return format("%s*%02X\n", body.c_str(), nmeaChecksum(std::string_view(body).substr(1)));
}

class NmeaTrackWriter : public TrackWriter {
public:
    explicit NmeaTrackWriter(OutputFile& file) : file_(file) {}

    // Without file flags the segment is written with default flags, so which optional sentences
    // and fields appear then depends on those defaults.
    void beginSegment(const FileDataFlags* file) override { fileFlags_ = file != nullptr ? *file : FileDataFlags{}; }

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        const CalendarTime t = calendarFromMs(p.timeMs);
        const std::string time = format("%02d%02d%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
        const std::string position =
            format("%.6f,%c,%.6f,%c", degreesMinutes(p.latitude), p.latitude < 0 ? 'S' : 'N',
                   degreesMinutes(p.longitude), p.longitude < 0 ? 'W' : 'E');
        const bool first = written.firstWrittenOfSegment;
        std::string text;
        // GGA, GSA and GSV each appear only when the source file held that sentence, while RMC
        // always ends the point's group; all of it goes to the file in one write.
        if (fileFlags_.ggaMask != 0) text += sentence(gga(p, time, position, first));
        if (fileFlags_.gsaMask != 0) text += sentence(gsa(p, written.satellites, first));
        if (fileFlags_.gsvMask != 0) text += gsv(p, written.satellites);
        text += sentence(rmc(p, t, time, position, first));
        file_.write(text);
        return true;
    }

private:
    // An absent value leaves an empty field between its commas, so the other fields keep their
    // positions.
    std::string optionalValue(const char* valueFormat, double value, bool present) const {
        return present ? format(valueFormat, value) : std::string();
    }

    std::string gga(const TrackPoint& p, const std::string& time, const std::string& position, bool first) const {
        // For the first point the quality is 0 (no fix); otherwise it is the tens digit of
        // fixScore modulo 30, so fixScore 42 gives 12 / 10 = 1.
        const int quality = first ? 0 : p.fixScore % 30 / 10;
        return format("$GPGGA,%s,%s,%d,%02d,%s,%.1f,M,,,,", time.c_str(), position.c_str(), quality, p.satsUsed,
                      optionalValue("%.1f", p.hdop, fileFlags_.hasHdop).c_str(), p.altitude);
    }

    std::string gsa(const TrackPoint& p, const SatelliteSlots* satellites, bool first) const {
        // The first point is written as mode 1 (no fix); otherwise the mode is the last digit of
        // fixScore, so 42 gives 2.
        const int mode = first ? 1 : p.fixScore % 10;
        std::string slots;
        for (int i = 0; i < kGsaSlots; ++i) {
            const int prn = satellites != nullptr ? satellites->usedPrn[static_cast<std::size_t>(i)] : 0;
            // A PRN is listed only when it is positive and its slot lies within satsUsed; every
            // other slot stays an empty field.
            slots += prn > 0 && i < p.satsUsed ? format("%02d,", prn) : ",";
        }
        const bool dops = fileFlags_.hasHdop;
        return format("$GPGSA,A,%1d,%s%s,%s,%s", mode, slots.c_str(), optionalValue("%.1f", p.pdop, dops).c_str(),
                      optionalValue("%.1f", p.hdop, dops).c_str(), optionalValue("%.1f", p.vdop, dops).c_str());
    }

    static std::string gsv(const TrackPoint& p, const SatelliteSlots* satellites) {
        // At most the slots a point can hold, whatever the count says.
        const int inView = std::clamp(p.satsInView, 0, kSatelliteSlots);
        // This is the number of sentences, rounded up: nine in view gives 8 / 4 + 1 = 3. With none
        // in view, -1 / 4 truncates to 0, so one sentence with a count of zero is still written.
        const int count = (inView - 1) / kSatellitesPerGsv + 1;
        std::string text;
        for (int k = 1; k <= count; ++k) {
            std::string body = format("$GPGSV,%d,%d,%02d", count, k, inView);
            for (int i = kSatellitesPerGsv * (k - 1); i < kSatellitesPerGsv * k && i < inView; ++i) {
                const auto s = static_cast<std::size_t>(i);
                if (satellites == nullptr) {
                    // Without satellite data, each satellite in view still gets a field group,
                    // filled with zeros.
                    body += format(",%02d,%02d,%03d,%02d", 0, 0, 0, 0);
                    continue;
                }
                body += format(",%02d,%02d,%03d,%02d", satellites->viewPrn[s], satellites->viewElevation[s],
                               satellites->viewAzimuth[s], satellites->viewSnr[s]);
            }
            text += sentence(body);
        }
        return text;
    }

    std::string rmc(const TrackPoint& p, const CalendarTime& t, const std::string& time, const std::string& position,
                    bool first) const {
        // A point is marked void ('V') when it is the first of its segment, or when the file had
        // fix status and fixScore is below 30.
        const bool notValid = first || (fileFlags_.hasFixStatus && p.fixScore < 30);
        const bool speeds = fileFlags_.hasDeviceSpeed;
        // Speed is stored in km/h and is divided down to knots. The date is written as day, month
        // and the year's last two digits.
        return format("$GPRMC,%s,%c,%s,%s,%s,%02d%02d%02d,,", time.c_str(), notValid ? 'V' : 'A', position.c_str(),
                      optionalValue("%.2f", p.groundSpeed / kKmhPerKnot, speeds).c_str(),
                      optionalValue("%.2f", p.course, speeds).c_str(), t.day, t.month, t.year % 100);
    }

    OutputFile& file_;
    FileDataFlags fileFlags_;
};

}  // namespace

// The writer needs only the output file; the context is not used.
std::unique_ptr<TrackWriter> makeNmeaWriter(const WriterContext&, OutputFile& file) {
    return std::make_unique<NmeaTrackWriter>(file);
}

}  // namespace velarun
