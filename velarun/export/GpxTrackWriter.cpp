// The GPX track export: one track, a "trkseg" per selected segment, the optional children of a
// point only where the file or the document has them.

#include "velarun/export/GpxHeading.h"
#include "velarun/export/TrackWriter.h"
#include "velarun/export/XmlText.h"
#include "velarun/model/Format.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

// "        <name>value</name>" with the value in the given printf format.
template <typename Value>
std::string child(const char* name, const char* valueFormat, Value value) {
    // The value is formatted on its own first, so any printf format fits inside the fixed tag
    // layout.
    const std::string text = format(valueFormat, value);
    return format("        <%s>%s</%s>\n", name, text.c_str(), name);
}

class GpxTrackWriter : public TrackWriter {
public:
    // Keeps references only, so the context's input and the file must outlive the writer.
    GpxTrackWriter(const WriterContext& context, OutputFile& file) : input_(context.input), file_(file) {}

    bool begin() override {
        std::string text = gpxHeading();
        const DeviceIdentity& identity = input_.identity;
        text += identityLine("username", identity.userName);
        text += identityLine("device", identity.deviceName);
        // Only the first firmware and serial-number entries are written.
        text += identityLine("firmware", identity.firmware[0]);
        text += identityLine("serialno", identity.serialNo[0]);
        text += "  </metadata>\n\n";
        text += "  <trk>\n";
        text += "    <name>exported tracks</name>\n";
        file_.write(text);
        return true;
    }

    // The flags of the file a segment came from apply to every point of that segment until the
    // next segment begins, and a null pointer leaves out every file-dependent child.
    void beginSegment(const FileDataFlags* file) override {
        fileFlags_ = file;
        file_.write("    <trkseg>\n");
    }

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        const CalendarTime t = calendarFromMs(p.timeMs);
        std::string text = format("      <trkpt lat=\"%.9f\" lon=\"%.9f\">\n", p.latitude, p.longitude);
        text += child("ele", "%.2f", p.altitude);
        text += format("        <time>%4d-%02d-%02dT%02d:%02d:%02d.%03dZ</time>\n", t.year, t.month, t.day, t.hour,
                       t.minute, t.second, t.millisecond);
        const FileDataFlags* file = fileFlags_;
        // The satellite count is written when the file had either a GGA satellite count or a GSA
        // used-satellite list.
        if (file != nullptr && ((file->ggaMask & gga::satellites) != 0 || (file->gsaMask & gsa::usedList) != 0))
            text += child("sat", "%d", p.satsUsed);
        if (file != nullptr && file->hasDeviceSpeed) {
            // Converts km/h to m/s, so 36 km/h is written as 10.000. The course is written only
            // alongside a speed the device reported.
            text += child("speed", "%.3f", p.groundSpeed / 3.6);
            text += child("cog", "%.3f", p.course);
        }
        if (file != nullptr && file->hasHdop) text += child("hdop", "%.2f", p.hdop);
        // These children depend on the whole document's flags rather than on the file of the
        // current segment.
        const ExportDocumentFlags& flags = input_.flags;
        if (flags.hasVdop) text += child("vdop", "%.2f", p.vdop);
        if (flags.hasPdop) text += child("pdop", "%.2f", p.pdop);
        if (flags.hasSpeedAccuracy) text += child("sdop", "%.2f", p.speedAccuracy);
        if (flags.hasVerticalSpeedAccuracy) text += child("vsdop", "%.2f", p.verticalSpeedAccuracy);
        if (flags.hasCourseAccuracy) text += child("cdop", "%.2f", p.courseAccuracy);
        if (file != nullptr && file->hasFixStatus) text += child("fix", "%d", p.fixScore);
        text += "      </trkpt>\n";
        file_.write(text);
        return true;
    }

    void endSegment() override { file_.write("    </trkseg>\n"); }

    // Only this last write's result is returned to the caller.
    bool end() override { return file_.write("  </trk>\n</gpx>\n"); }

private:
    // The identity texts come from the files read and may hold any character.
    static std::string identityLine(const char* name, const std::string& value) {
        return format("    <%s>%s</%s>\n", name, escapeXml(value).c_str(), name);
    }

    const TrackExportInput& input_;
    OutputFile& file_;
    const FileDataFlags* fileFlags_ = nullptr;
};

}  // namespace

// The writer holds references into context and file, so both must live as long as the returned
// object.
std::unique_ptr<TrackWriter> makeGpxWriter(const WriterContext& context, OutputFile& file) {
    return std::make_unique<GpxTrackWriter>(context, file);
}

}  // namespace velarun
