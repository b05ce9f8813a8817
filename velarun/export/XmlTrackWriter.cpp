// The XML database dump ("pma_xml_export"): one "table" per point at 10 knots or more, its
// values as integers in named "column" elements. Written line by line as the points come, in
// the layout of the XML printer the format was always written with (four blanks a level, an
// element with one text on one line, an empty element closed in its start tag), so that a day
// at 10 Hz never has to be held as a document.

#include "libs/binary/CompactRecordWriting.h"  // integer fields are rounded as in SBP records
#include "velarun/export/ExportTexts.h"
#include "velarun/export/PathNames.h"
#include "velarun/export/TrackWriter.h"
#include "velarun/export/XmlText.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr double kSlowestDumped = 18.52;  // km/h: 10 knots
constexpr std::int64_t kMsPerDay = 86400000;

// The file's name without folder and extension: the dump's "device".
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return withoutExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

int stored(double scaled) { return storedInteger<std::int32_t>(scaled); }

std::string column(const char* name, const std::string& text) {
    return format("            <column name=\"%s\">%s</column>\n", name, text.c_str());
}

class XmlTrackWriter : public TrackWriter {
public:
    XmlTrackWriter(const WriterContext& context, OutputFile& file)
        : device_(escapeXml(baseName(context.path))), file_(file) {}

    bool begin() override {
        put("<?xml version=\"1.0\" ?>\n");
        put(format("<pma_xml_export version=\"1.0\" creator=\"%s\">\n",
                   escapeXml(format("%s - %s", export_texts::kProduct, export_texts::kHomePage)).c_str()));
        return true;
    }

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        if (tableName_.empty()) {
            const CalendarTime t = calendarFromMs(p.timeMs);
            tableName_ = format("GPSData%02d%02d%02d", t.day, t.month, t.year - 2000);
        }
        if (!(p.groundSpeed >= kSlowestDumped)) return true;
        if (!databaseOpen_) put(format("    <database name=\"%s\">\n", kDatabaseName));
        databaseOpen_ = true;
        std::string table = format("        <table name=\"%s\">\n", tableName_.c_str());
        table += column("device", device_);
        table += column("time", format("%lld", static_cast<long long>(p.timeMs % kMsPerDay)));
        table += column("latitude", format("%d", stored(p.latitude * 10000000)));
        table += column("longitude", format("%d", stored(p.longitude * 10000000)));
        table += column("speed", format("%d", stored(p.groundSpeed * 1000 / 3.6)));
        table += column("sdop", format("%d", stored(p.speedAccuracy * 1000 / 3.6)));
        table += column("cog", format("%d", stored(p.course * 100000)));
        table += column("hdop", format("%d", stored(p.hdop * 100)));
        table += column("sats", format("%d", p.satsUsed));
        table += column("altitude", format("%d", stored(p.altitude * 10)));
        table += "        </table>\n";
        put(table);
        return true;
    }

    // Write errors are not reported, as for the other text formats; the export is not done.
    bool end() override {
        put(databaseOpen_ ? std::string("    </database>\n")
                          : format("    <database name=\"%s\" />\n", kDatabaseName));
        put("</pma_xml_export>\n");
        return ok_;
    }

private:
    static constexpr const char* kDatabaseName = "DBxyz";

    void put(const std::string& text) { ok_ = file_.write(text) && ok_; }

    std::string device_;
    OutputFile& file_;
    std::string tableName_;
    bool databaseOpen_ = false;
    bool ok_ = true;
};

}  // namespace

std::unique_ptr<TrackWriter> makeXmlWriter(const WriterContext& context, OutputFile& file) {
    return std::make_unique<XmlTrackWriter>(context, file);
}

}  // namespace velarun
