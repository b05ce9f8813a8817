/*
 * Reads the "pma_xml_export" XML dump into track points. Each "table" element of the database
 * becomes one point, filled column by column by RowReader and then committed through the load
 * context. One RowReader serves the whole document, so a "date" column sets the day for every
 * "time" column that comes after it, in that row and in later rows. A time is local midnight of
 * that day plus the column's milliseconds. Columns whose text is not an integer are skipped.
 */
#include "velarun/readers/PmaXmlReader.h"

#include <algorithm>
#include <cstring>

#include "libs/input/TextScan.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

// The day the rows are dated with until a "date" column says otherwise.
struct RowDate {
    int year = 2018;
    int month = 4;
    int day = 5;

    // ddmmyy
    void set(int value) {
        // ddmmyy, for example 50418: yy = 18 gives year 2018, 504 % 100 gives month 4, and 50418 /
        // 10000 gives day 5. Month and day are clamped into their valid ranges.
        const int yy = value % 100;
        year = yy < 0 ? 2000 : 2000 + yy;
        month = std::clamp(value / 100 % 100, 1, 12);
        day = std::clamp(value / 10000, 1, 31);
    }
};

class RowReader {
public:
    explicit RowReader(LoadContext& ctx) : ctx_(ctx) {}

    void readColumn(const char* name, int value, TrackPoint& point) {
        FileDataFlags& flags = ctx_.fileFlags();
        if (is(name, "date")) {
            date_.set(value);
        } else if (is(name, "time")) {
            // Milliseconds since local midnight of the current row date; for example, 3600000
            // gives 01:00:00.
            point.timeMs = localSeconds(date_.year, date_.month, date_.day, 0, 0, 0) * 1000 + value;
        } else if (is(name, "latitude")) {
            point.latitude = value * 1e-7;
        } else if (is(name, "longitude")) {
            point.longitude = value * 1e-7;
        } else if (is(name, "speed")) {
            // The factor 0.0036 turns a value of 1000 into 3.6.
            point.groundSpeed = value * 0.0036;
            flags.hasDeviceSpeed = true;
        } else if (is(name, "altitude")) {
            point.altitude = value * 0.1;
        } else if (is(name, "cog")) {
            point.course = value * 1e-5;
        } else if (is(name, "sdop")) {
            point.speedAccuracy = value * 0.0036;
            flags.hasSpeedAccuracy = true;
            // The session-wide flag is set only when some point reports a positive accuracy.
            if (point.speedAccuracy > 0.0) ctx_.session().hasSpeedAccuracy = true;
        } else if (is(name, "hdop")) {
            point.hdop = value * 0.01;
            flags.hasHdop = true;
            flags.gsaMask |= gsa::usedList;
        } else if (is(name, "sats")) {
            point.satsUsed = value;
            flags.gsaMask |= gsa::usedList;
        }
    }

private:
    static bool is(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

    LoadContext& ctx_;
    RowDate date_;
};

}  // namespace

bool readPmaDocument(const XmlDocument& xml, const std::string& path, LoadContext& ctx) {
    const pugi::xml_node root = findRoot(xml, "pma_xml_export", path, ctx);
    if (!root) return false;
    const pugi::xml_node database = findChild(root, "database", path, ctx);
    if (!database) return false;
    const std::size_t fileStart = ctx.session().pointCount();
    clearCurrentRecord(ctx);
    RowReader reader(ctx);
    for (pugi::xml_node table = database.child("table"); table; table = table.next_sibling("table")) {
        // The record is cleared before the loop, and advancePoint() presumably prepares it for the
        // next table.
        TrackPoint& point = ctx.currentRecord();
        for (pugi::xml_node column = table.child("column"); column; column = column.next_sibling("column")) {
            const char* text = elementText(column);
            int value = 0;
            if (text != nullptr && scanInt(text, value) != nullptr)
                reader.readColumn(column.attribute("name").value(), value, point);
        }
        // When the context refuses further points, the remaining tables are not read.
        if (!ctx.advancePoint()) break;
    }
    // Only the points this document added, from fileStart on, are grouped into segments.
    closeDocumentSegments(ctx, fileStart);
    return true;
}

}  // namespace velarun
