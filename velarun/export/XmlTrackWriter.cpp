// The XML database dump ("pma_xml_export"): one "table" per point at 10 knots or more, its
// values as integers in named "column" elements. Built in memory and saved at the end.

#include <pugixml.hpp>

#include "velarun/export/ExportTexts.h"
#include "velarun/export/PathNames.h"
#include "velarun/export/TrackWriter.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/CompactRecordWriting.h"  // integer fields are rounded as in SBP records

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

// pugixml prints into the output file, which turns its line ends into CR LF.
class FileXmlWriter : public pugi::xml_writer {
public:
    explicit FileXmlWriter(OutputFile& file) : file_(file) {}
    void write(const void* data, std::size_t size) override {
        ok_ = file_.write(std::string_view(static_cast<const char*>(data), size)) && ok_;
    }
    bool ok() const { return ok_; }

private:
    OutputFile& file_;
    bool ok_ = true;
};

class XmlTrackWriter : public TrackWriter {
public:
    explicit XmlTrackWriter(const WriterContext& context) : path_(context.path), device_(baseName(context.path)) {}

    bool begin() override {
        pugi::xml_node root = document_.append_child("pma_xml_export");
        root.append_attribute("version") = "1.0";
        root.append_attribute("creator") =
            format("%s - %s", export_texts::kProduct, export_texts::kHomePage).c_str();
        database_ = root.append_child("database");
        database_.append_attribute("name") = "DBxyz";
        return true;
    }

    bool write(const WrittenPoint& written) override {
        const TrackPoint& p = written.point;
        if (tableName_.empty()) {
            const CalendarTime t = calendarFromMs(p.timeMs);
            tableName_ = format("GPSData%02d%02d%02d", t.day, t.month, t.year - 2000);
        }
        if (!(p.groundSpeed >= kSlowestDumped)) return true;
        pugi::xml_node table = database_.append_child("table");
        table.append_attribute("name") = tableName_.c_str();
        column(table, "device", device_);
        column(table, "time", format("%lld", static_cast<long long>(p.timeMs % kMsPerDay)));
        column(table, "latitude", format("%d", stored(p.latitude * 10000000)));
        column(table, "longitude", format("%d", stored(p.longitude * 10000000)));
        column(table, "speed", format("%d", stored(p.groundSpeed * 1000 / 3.6)));
        column(table, "sdop", format("%d", stored(p.speedAccuracy * 1000 / 3.6)));
        column(table, "cog", format("%d", stored(p.course * 100000)));
        column(table, "hdop", format("%d", stored(p.hdop * 100)));
        column(table, "sats", format("%d", p.satsUsed));
        column(table, "altitude", format("%d", stored(p.altitude * 10)));
        return true;
    }

    // A failure to save is not reported, as the other text formats do not report write errors.
    bool end() override {
        OutputFile file;
        if (!file.open(path_, OutputFile::Mode::Text)) return false;
        bool written = file.write("<?xml version=\"1.0\" ?>\n");
        FileXmlWriter writer(file);
        document_.save(writer, "    ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
        written = writer.ok() && written;
        return file.close() && written;
    }

private:
    static void column(pugi::xml_node table, const char* name, const std::string& text) {
        pugi::xml_node node = table.append_child("column");
        node.append_attribute("name") = name;
        node.text() = text.c_str();
    }

    std::string path_;
    std::string device_;
    pugi::xml_document document_;
    pugi::xml_node database_;
    std::string tableName_;
};

}  // namespace

std::unique_ptr<TrackWriter> makeXmlWriter(const WriterContext& context) {
    return std::make_unique<XmlTrackWriter>(context);
}

}  // namespace velarun
