// The two table exports: CSV with position, time, altitude and the analysed speed per point,
// and DAT, the bare speed list. Both carry the speed error when the document has one.

#include "velarun/export/TrackWriter.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

class CsvTrackWriter : public TrackWriter {
public:
    CsvTrackWriter(const WriterContext& context, OutputFile& file)
        : withSdop_(context.input.flags.hasSpeedAccuracy), file_(file) {}

    bool begin() override {
        std::string text = "Datum:,WGS-84\n";
        text += "\"Type\",\"Name|Color|Visibility\",\"Lat\",\"Long\",\"Day\",\"Month\",\"Year\",\"Hour\",\"Min\",\"Sec\","
                "\"Altitude(Meters)\",\"Depth(Meters)\",\"Speed(km/h)\"";
        text += withSdop_ ? ",\"SDoP(km/h)\"\n" : "\n";
        file_.write(text);
        return true;
    }

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        const CalendarTime t = calendarFromMs(p.timeMs);
        // N starts a new track in the programs that read these tables.
        const char type = written.firstStoredOfSegment ? 'N' : 'T';
        std::string line = format("%c,,%.8f,%.8f,%02d,%02d,%02d,%02d,%02d,%02d.%03d,%.2f,0.0,%6.3f", type, p.latitude,
                                  p.longitude, t.day, t.month, t.year, t.hour, t.minute, t.second, t.millisecond,
                                  p.altitude, p.speed);
        line += withSdop_ ? format(",%5.3f\n", p.speedAccuracy) : "\n";
        file_.write(line);
        return true;
    }

private:
    bool withSdop_;
    OutputFile& file_;
};

class DatTrackWriter : public TrackWriter {
public:
    DatTrackWriter(const WriterContext& context, OutputFile& file)
        : withSdop_(context.input.flags.hasSpeedAccuracy), file_(file) {}

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        file_.write(withSdop_ ? format("%6.3f %5.3f\n", p.speed, p.speedAccuracy) : format("%6.3f\n", p.speed));
        return true;
    }

private:
    bool withSdop_;
    OutputFile& file_;
};

}  // namespace

std::unique_ptr<TrackWriter> makeCsvWriter(const WriterContext& context, OutputFile& file) {
    return std::make_unique<CsvTrackWriter>(context, file);
}

std::unique_ptr<TrackWriter> makeDatWriter(const WriterContext& context, OutputFile& file) {
    return std::make_unique<DatTrackWriter>(context, file);
}

}  // namespace velarun
