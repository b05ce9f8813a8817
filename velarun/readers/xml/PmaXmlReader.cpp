/*
 * Reads a pma_xml_export dump as a stream of pull events. PmaStream tracks element depth and a few
 * flags to find the first database, its tables and their columns. It hands the first integer text
 * of each column to RowReader, which scales it into the current record, and commits that record as
 * one point when its table closes. A date column only changes the day that later time columns
 * count from, so column order matters across tables. At the end, the file's points are split into
 * segments by time gap.
 */
#include "velarun/readers/xml/PmaXmlReader.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "libs/input/TextScan.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/xml/XmlDocument.h"
#include "velarun/readers/xml/XmlMessages.h"
#include "velarun/readers/xml/XmlPullParser.h"

namespace velarun {

namespace {

// The day the rows are dated with until a "date" column says otherwise.
struct RowDate {
    // Rows are dated with this day until a date column is read, so a time column before any date
    // column counts from it.
    int year = 2018;
    int month = 4;
    int day = 5;

    // ddmmyy
    void set(int value) {
        // For example, 50418 gives yy 18, month 504 % 100 = 4 and day 5. A negative value gives
        // year 2000, with month and day clamped to 1..12 and 1..31, so -5 becomes 2000-01-01.
        const int yy = value % 100;
        year = yy < 0 ? 2000 : 2000 + yy;
        month = std::clamp(value / 100 % 100, 1, 12);
        day = std::clamp(value / 10000, 1, 31);
    }
};

class RowReader {
public:
    explicit RowReader(LoadContext& ctx) : ctx_(ctx) {}

    // Unknown column names are ignored. Each known one overwrites its field of the current record,
    // so a repeated column keeps its last value.
    void readColumn(const char* name, int value, TrackPoint& point) {
        FileDataFlags& flags = ctx_.fileFlags();
        if (is(name, "date")) {
            date_.set(value);
        } else if (is(name, "time")) {
            // The value is added as milliseconds to the row date's 00:00:00 from localSeconds,
            // scaled to milliseconds.
            point.timeMs = localSeconds(date_.year, date_.month, date_.day, 0, 0, 0) * 1000 + value;
        } else if (is(name, "latitude")) {
            point.latitude = value * 1e-7;
        } else if (is(name, "longitude")) {
            point.longitude = value * 1e-7;
        } else if (is(name, "speed")) {
            // The values are scaled, so speed 10000 becomes 36.0, altitude 1234 becomes 123.4 and
            // hdop 150 becomes 1.5.
            point.groundSpeed = value * 0.0036;
            flags.hasDeviceSpeed = true;
        } else if (is(name, "altitude")) {
            point.altitude = value * 0.1;
        } else if (is(name, "cog")) {
            point.course = value * 1e-5;
        } else if (is(name, "sdop")) {
            point.speedAccuracy = value * 0.0036;
            flags.hasSpeedAccuracy = true;
            // The file flag records that the column exists; the session flag only that some
            // accuracy was above zero.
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

// Follows the dump element by element: the root, its first "database", each "table" of it
// (one point) and each "column" of a table with the first text it holds.
class PmaStream {
public:
    PmaStream(XmlPullParser& parser, const std::string& path, LoadContext& ctx)
        : parser_(parser), path_(path), ctx_(ctx), rows_(ctx) {}

    bool read() {
        for (;;) {
            switch (parser_.next()) {
                case XmlPullParser::Event::StartElement:
                    if (!start()) return false;
                    break;
                case XmlPullParser::Event::EndElement:
                    end();
                    break;
                case XmlPullParser::Event::Text:
                    text();
                    break;
                case XmlPullParser::Event::Error:
                    ctx_.showMessage(format(load_messages::kCannotOpen, path_.c_str()));
                    return false;
                case XmlPullParser::Event::EndOfDocument:
                    if (!databaseSeen_) return cannotFind("database");
                    closeDocumentSegments(ctx_, fileStart_);
                    return true;
            }
        }
    }

private:
    // Depths count as the parser counts them, with the root at 1. During an end event the depth is
    // still that of the closing element.
    enum Depth : std::size_t { kRoot = 1, kDatabase, kTable, kColumn };

    bool cannotFind(const char* name) {
        ctx_.showMessage(format(xml_messages::kCannotFind, name, path_.c_str()));
        return false;
    }

    bool start() {
        const std::string_view name = parser_.name();
        switch (parser_.depth()) {
            case kRoot:
                // The root is compared without case and must be exactly 14 bytes. Any other root
                // stops the read with a message.
                return name.size() == 14 && strncasecmp(name.data(), "pma_xml_export", 14) == 0
                           ? true
                           : cannotFind("pma_xml_export");
            case kDatabase:
                // Only the first database is read. Its start records where this file's points
                // begin and clears whatever an earlier file left in the current record.
                if (!databaseSeen_ && name == "database") {
                    databaseSeen_ = inDatabase_ = true;
                    fileStart_ = ctx_.session().pointCount();
                    clearCurrentRecord(ctx_);
                }
                break;
            // Tables count only inside that database and while the point array still grows.
            case kTable: inTable_ = inDatabase_ && !stopped_ && name == "table"; break;
            case kColumn:
                inColumn_ = inTable_ && name == "column";
                columnValueSeen_ = false;
                columnName_.clear();
                for (const XmlPullParser::Attribute& attribute : parser_.attributes())
                    if (inColumn_ && attribute.name == "name") {
                        columnName_ = attribute.value;
                        break;
                    }
                break;
            default: break;
        }
        return true;
    }

    // The first text directly inside a column is its value.
    void text() {
        // Text inside a nested element is at a deeper depth and is passed over. A number that does
        // not scan writes nothing.
        if (!inColumn_ || parser_.depth() != kColumn || columnValueSeen_) return;
        columnValueSeen_ = true;
        int value = 0;
        if (scanInt(parser_.text().data(), value) != nullptr)
            rows_.readColumn(columnName_.c_str(), value, ctx_.currentRecord());
    }

    void end() {
        switch (parser_.depth()) {
            case kDatabase: inDatabase_ = false; break;
            case kTable:
                // Closing a counted table commits the record. Once that fails, later tables are
                // ignored, but the document is still read to its end.
                if (inTable_ && !ctx_.advancePoint()) stopped_ = true;
                inTable_ = false;
                break;
            case kColumn: inColumn_ = false; break;
            default: break;
        }
    }

    XmlPullParser& parser_;
    const std::string& path_;
    LoadContext& ctx_;
    RowReader rows_;
    std::size_t fileStart_ = 0;
    bool databaseSeen_ = false;
    bool inDatabase_ = false;
    bool inTable_ = false;
    bool inColumn_ = false;
    bool columnValueSeen_ = false;
    bool stopped_ = false;  // the point array could not grow
    std::string columnName_;
};

}  // namespace

bool readPmaFile(InputFile& file, const std::string& path, LoadContext& ctx) {
    XmlPullParser parser([&file](char* destination, std::size_t capacity) {
        return file.readSome(destination, capacity);
    });
    return PmaStream(parser, path, ctx).read();
}

}  // namespace velarun
