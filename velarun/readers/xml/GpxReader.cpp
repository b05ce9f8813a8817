/*
 * Reads a GPX document in one pass with a pull parser, turning each trk into a track info entry,
 * each trkseg into a segment and each trkpt into a committed point. GpxStream keeps a Place for
 * each open depth in places_, chosen from the parent's Place when an element starts, so text and
 * end events know what they belong to without building a tree. A point's values gather in fields_
 * as their texts arrive and are applied to the current record only when the trkpt ends. Metadata
 * identity is held until the document ends and is applied only if parsing succeeded with a gpx
 * root.
 */
#include "velarun/readers/xml/GpxReader.h"

#include <strings.h>

#include <array>
#include <string_view>

#include "libs/input/InputFile.h"
#include "libs/input/TextScan.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/SegmentName.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/xml/XmlDocument.h"
#include "velarun/readers/xml/XmlFile.h"
#include "velarun/readers/xml/XmlMessages.h"
#include "velarun/readers/xml/XmlPullParser.h"
#include "velarun/readers/xml/XmlTime.h"

namespace velarun {

namespace {

constexpr double kMetresPerSecondToKmh = 3.6;

// Texts a point or the metadata may carry, each taken from the first element of its name.
// Point values are applied in this order, so later ones win.
enum Field : int {
    kEle,
    kSat,
    kSats,
    kFix,
    kSdop,
    kHdop,
    kVdop,
    kPdop,
    kSpeed,
    kDplr,
    kCog,
    kCourse,
    kTime,
    kExtGpxdataSpeed,  // children of "extensions"
    kExtGpxtpxSpeed,
    kExtNs3Speed,
    kTpeGpxtpxSpeed,  // children of "gpxtpx:TrackPointExtension"
    kTpeGpxdataSpeed,
    kTpeNs3Speed,
    kTpeCourse,
    // isIdentityField and identity_ rely on the metadata fields being the last ones before
    // kFieldCount.
    kUserName,  // children of "metadata"
    kDevice,
    kFirmware,
    kSerialNo,
    kFieldCount
};

struct FieldName {
    std::string_view name;
    Field field;
};

// Matched by exact, case-sensitive name; an unlisted element is Ignored along with everything
// inside it.
constexpr FieldName kPointFields[] = {
    {"ele", kEle},     {"sat", kSat},     {"sats", kSats},     {"fix", kFix},   {"sdop", kSdop},
    {"hdop", kHdop},   {"vdop", kVdop},   {"pdop", kPdop},     {"speed", kSpeed}, {"dplr", kDplr},
    {"cog", kCog},     {"course", kCourse}, {"time", kTime},
};
// The same speed names appear in both extension tables but map to different fields, so each
// location keeps its own first value.
constexpr FieldName kExtensionFields[] = {
    {"gpxdata:speed", kExtGpxdataSpeed}, {"gpxtpx:speed", kExtGpxtpxSpeed}, {"ns3:speed", kExtNs3Speed}};
constexpr FieldName kTrackPointExtensionFields[] = {{"gpxtpx:speed", kTpeGpxtpxSpeed},
                                                    {"gpxdata:speed", kTpeGpxdataSpeed},
                                                    {"ns3:speed", kTpeNs3Speed},
                                                    {"gpxtpx:course", kTpeCourse}};
constexpr FieldName kMetadataFields[] = {
    {"username", kUserName}, {"device", kDevice}, {"firmware", kFirmware}, {"serialno", kSerialNo}};

// What an open element is to the reader.
enum class Place { Ignored, Root, Metadata, Track, TrackName, Segment, Point, Extensions, TrackPointExtension, Field };

// Of several children of one name, the reader takes the first.
Place firstOnly(bool& seen, Place place) {
    if (seen) return Place::Ignored;
    seen = true;
    return place;
}

// Deepest element the reader looks at: a child of "gpxtpx:TrackPointExtension".
constexpr std::size_t kDeepest = 7;

// The first element of a field's name and what its first text said. Texts are read as they
// come, since the parser keeps them only until its next event.
struct FieldValue {
    bool seen = false;       // an element of this name was met
    bool present = false;    // it had a text
    bool converted = false;  // the text was a number
    // number holds the decimal fields, integer holds sat, sats and fix.
    double number = 0.0;
    int integer = 0;
    XmlTimeFields time;
};

constexpr bool isIntegerField(Field f) { return f == kSat || f == kSats || f == kFix; }
constexpr bool isIdentityField(Field f) { return f >= kUserName; }

// Event handler for one document: read() drives the parser, start() gives each element a Place,
// text() stores field texts, and end() commits points and closes segments.
class GpxStream {
public:
    GpxStream(const std::string& path, LoadContext& ctx, XmlPullParser& parser)
        : path_(path), ctx_(ctx), session_(ctx.session()), parser_(parser) {}

    bool read();

private:
    void start();
    void end();
    void text();
    Place placeOfChild(Place parent, std::string_view name, std::size_t depth);
    Place field(const FieldName* names, std::size_t count, std::string_view name, std::size_t depth);
    template <std::size_t N>
    Place field(const FieldName (&names)[N], std::string_view name, std::size_t depth) {
        return field(names, N, name, depth);
    }

    void startTrack();
    void startSegment();
    void startPoint();
    void readAttribute(std::string_view name, double& value) const;
    void commitPoint();
    void applyPointFields(TrackPoint& point);
    void applyExtensionSpeeds(TrackPoint& point);
    void closeSegment();
    void stop();
    void applyIdentity();

    void readFieldText(Field f, std::string_view text);
    bool present(Field f) const { return fields_[f].present; }
    // Sets `value` when the field's text was a number.
    void take(Field f, double& value) const {
        if (fields_[f].converted) value = fields_[f].number;
    }
    void take(Field f, int& value) const {
        if (fields_[f].converted) value = fields_[f].integer;
    }
    // The same, and an element with a text sets `flag`.
    void takeAndFlag(Field f, double& value, bool& flag) const {
        take(f, value);
        if (present(f)) flag = true;
    }

    const std::string& path_;
    LoadContext& ctx_;
    Session& session_;
    XmlPullParser& parser_;

    // Indexed by depth with slot 0 unused; depths beyond kDeepest are never written, so events
    // there are dropped.
    std::array<Place, kDeepest + 1> places_{};
    // For a Place::Field at a given depth, the field its text feeds.
    std::array<Field, kDeepest + 1> fieldAt_{};
    std::array<FieldValue, kFieldCount> fields_{};
    std::array<std::string, kFieldCount - kUserName> identity_;
    bool rootSeen_ = false;
    bool wrongRoot_ = false;
    bool metadataSeen_ = false;
    bool stopped_ = false;
    // Current track and segment.
    int trackInfo_ = -1;
    bool trackNamed_ = false;
    bool trackNameSeen_ = false;
    bool segmentOpen_ = false;
    // Point count when the current segment began; points from here on belong to it.
    std::size_t segmentStart_ = 0;
    double segmentStartSeconds_ = 0.0;
    // Current point.
    bool extensionsSeen_ = false;
    bool trackPointExtensionSeen_ = false;
    double pointSeconds_ = 0.0;
};

bool GpxStream::read() {
    // The open-element flags are reset for every document, with only gpx marked open at first.
    LoadContext::OpenGpxElements& open = ctx_.openGpxElements;
    open = {};
    open.gpx = true;
    clearCurrentRecord(ctx_);
    for (;;) {
        switch (parser_.next()) {
            case XmlPullParser::Event::StartElement:
                start();
                break;
            case XmlPullParser::Event::EndElement:
                end();
                break;
            case XmlPullParser::Event::Text:
                text();
                break;
            // A parse error ends reading at once, and identity is not applied.
            case XmlPullParser::Event::Error:
                ctx_.showMessage(format(load_messages::kCannotOpen, path_.c_str()));
                return false;
            case XmlPullParser::Event::EndOfDocument:
                // A wrong root is reported only at the end, since its children were all Ignored
                // meanwhile.
                if (wrongRoot_) {
                    ctx_.showMessage(format(xml_messages::kCannotFind, "gpx", path_.c_str()));
                    return false;
                }
                applyIdentity();
                return true;
        }
    }
}

void GpxStream::start() {
    const std::size_t depth = parser_.depth();
    // Too deep: places_ is left untouched, and end() skips the same depth.
    if (depth > kDeepest) return;
    const std::string_view name = parser_.name();
    Place place = Place::Ignored;
    if (depth == 1) {
        if (!rootSeen_) {
            rootSeen_ = true;
            // Only the first top-level element decides; its name must be exactly three letters
            // matching gpx in any case, so GPX passes.
            wrongRoot_ = name.size() != 3 || strncasecmp(name.data(), "gpx", 3) != 0;
            if (!wrongRoot_) {
                place = Place::Root;
                ctx_.openGpxElements = {false, true, true, false};
            }
        }
    } else if (!stopped_) {
        // After stop() every element below the root is Ignored, though its Place is still stored
        // so that end() can reset it.
        place = placeOfChild(places_[depth - 1], name, depth);
    }
    places_[depth] = place;
}

Place GpxStream::placeOfChild(Place parent, std::string_view name, std::size_t depth) {
    // Each trk, trkseg and trkpt starts a new entry; metadata, a track's name, a point's
    // extensions and its TrackPointExtension keep only their first.
    switch (parent) {
        case Place::Root:
            if (name == "trk") {
                startTrack();
                return Place::Track;
            }
            if (name == "metadata") return firstOnly(metadataSeen_, Place::Metadata);
            return Place::Ignored;
        case Place::Metadata:
            return field(kMetadataFields, name, depth);
        case Place::Track:
            if (name == "trkseg") {
                startSegment();
                return Place::Segment;
            }
            if (name == "name") return firstOnly(trackNameSeen_, Place::TrackName);
            return Place::Ignored;
        case Place::Segment:
            if (name != "trkpt") return Place::Ignored;
            startPoint();
            return Place::Point;
        case Place::Point:
            if (name == "extensions") return firstOnly(extensionsSeen_, Place::Extensions);
            return field(kPointFields, name, depth);
        case Place::Extensions:
            if (name == "gpxtpx:TrackPointExtension")
                return firstOnly(trackPointExtensionSeen_, Place::TrackPointExtension);
            return field(kExtensionFields, name, depth);
        case Place::TrackPointExtension:
            return field(kTrackPointExtensionFields, name, depth);
        case Place::Ignored:
        case Place::TrackName:
        case Place::Field:
            return Place::Ignored;
    }
    return Place::Ignored;
}

// The first element of a name among `names` becomes the source of its field.
Place GpxStream::field(const FieldName* names, std::size_t count, std::string_view name, std::size_t depth) {
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].name != name) continue;
        FieldValue& slot = fields_[names[i].field];
        // A later element of a field already seen in this point is ignored, even if the first one
        // had no text.
        if (slot.seen) return Place::Ignored;
        slot.seen = true;
        fieldAt_[depth] = names[i].field;
        return Place::Field;
    }
    return Place::Ignored;
}

void GpxStream::text() {
    const std::size_t depth = parser_.depth();
    if (depth > kDeepest || stopped_) return;
    if (places_[depth] == Place::Field) {
        // readFieldText keeps only the first text, so a text split over several events keeps only
        // its first part.
        readFieldText(fieldAt_[depth], parser_.text());
    } else if (places_[depth] == Place::TrackName && !trackNamed_) {
        // Only the first text of the first name element names the track; otherwise the default
        // from startTrack stays.
        trackNamed_ = true;
        session_.trackInfos[static_cast<std::size_t>(trackInfo_)].text = cutName(parser_.text());
    }
}

void GpxStream::end() {
    const std::size_t depth = parser_.depth();
    if (depth > kDeepest) return;
    const Place place = places_[depth];
    // Reset before the stopped_ check so that a reused depth never sees a stale Place.
    places_[depth] = Place::Ignored;
    if (stopped_) return;
    if (place == Place::Point) {
        commitPoint();
    } else if (place == Place::Segment) {
        closeSegment();
    }
}

void GpxStream::startTrack() {
    ctx_.openGpxElements.track = false;
    trackInfo_ = static_cast<int>(session_.trackInfos.size());
    session_.trackInfos.push_back({ctx_.fileIndex(), xml_messages::kNoTrackNameFound});
    trackNamed_ = false;
    trackNameSeen_ = false;
}

void GpxStream::startSegment() {
    ctx_.openGpxElements.trackSegment = false;
    segmentOpen_ = true;
    segmentStart_ = session_.pointCount();
    segmentStartSeconds_ = 0.0;
}

void GpxStream::startPoint() {
    ctx_.openGpxElements.trackPoint = true;
    // Only point fields are reset; metadata fields keep their state for the whole document.
    for (int f = kEle; f < kUserName; ++f) fields_[f] = {};
    extensionsSeen_ = false;
    trackPointExtensionSeen_ = false;
    pointSeconds_ = 0.0;
    TrackPoint& point = ctx_.currentRecord();
    // Latitude and longitude come from attributes when the element starts, not from children.
    readAttribute("lat", point.latitude);
    readAttribute("lon", point.longitude);
}

void GpxStream::readFieldText(Field f, std::string_view text) {
    FieldValue& slot = fields_[f];
    if (slot.present) return;
    slot.present = true;
    if (isIdentityField(f)) {
        identity_[f - kUserName] = cutName(text);
    } else if (f == kTime) {
        slot.time = scanXmlTime(text.data());
        slot.converted = true;
    } else if (isIntegerField(f)) {
        slot.converted = scanInt(text.data(), text.data() + text.size(), slot.integer) != nullptr;
    } else {
        slot.converted = scanDouble(text.data(), text.data() + text.size(), slot.number) != nullptr;
    }
}

// The first attribute of the name, when it is a number.
void GpxStream::readAttribute(std::string_view name, double& value) const {
    // Only the first attribute of the name is tried; if it is not a number, no other one is
    // consulted.
    for (const XmlPullParser::Attribute& attribute : parser_.attributes()) {
        if (attribute.name != name) continue;
        scanDouble(attribute.value.data(), attribute.value.data() + attribute.value.size(), value);
        return;
    }
}

void GpxStream::applyPointFields(TrackPoint& point) {
    FileDataFlags& flags = ctx_.fileFlags();
    take(kEle, point.altitude);
    if (present(kSat)) {
        take(kSat, point.satsUsed);
        // sat marks the used list only when positive, while sats marks it whenever it has a text;
        // sats is applied later, so it wins when both are numbers.
        if (point.satsUsed > 0) flags.gsaMask |= gsa::usedList;
    }
    if (present(kSats)) {
        take(kSats, point.satsUsed);
        flags.gsaMask |= gsa::usedList;
    }
    if (present(kFix)) {
        take(kFix, point.fixScore);
        // Fix values 2 and 3 become 32 and 33; any other number is kept as read.
        if (point.fixScore == 2) point.fixScore = 32;
        if (point.fixScore == 3) point.fixScore = 33;
        flags.hasFixStatus = true;
    }
    takeAndFlag(kSdop, point.speedAccuracy, flags.hasSpeedAccuracy);
    takeAndFlag(kHdop, point.hdop, flags.hasHdop);
    take(kVdop, point.vdop);
    take(kPdop, point.pdop);
    if (present(kSpeed)) {
        // Speed is in m/s, so 5 gives 18 km/h; dplr, taken next, replaces it unconverted, and
        // extension speeds later replace both.
        if (fields_[kSpeed].converted) point.groundSpeed = fields_[kSpeed].number * kMetresPerSecondToKmh;
        flags.hasDeviceSpeed = true;
    }
    takeAndFlag(kDplr, point.groundSpeed, flags.hasDeviceSpeed);
    take(kCog, point.course);
    take(kCourse, point.course);
    // pointSeconds_ keeps the seconds and their fraction for the segment name; a point without a
    // time leaves it at 0.0.
    if (present(kTime)) {
        point.timeMs = xmlTimeMs(fields_[kTime].time);
        pointSeconds_ = fields_[kTime].time.seconds;
    }
    applyExtensionSpeeds(point);
    // gpxtpx:course comes last, so it overrides both cog and course.
    take(kTpeCourse, point.course);
}

// Of each group of alternative speed elements the first present one counts.
void GpxStream::applyExtensionSpeeds(TrackPoint& point) {
    static constexpr std::array<Field, 3> kExtensionSpeeds{kExtGpxdataSpeed, kExtGpxtpxSpeed, kExtNs3Speed};
    static constexpr std::array<Field, 3> kTpeSpeeds{kTpeGpxtpxSpeed, kTpeGpxdataSpeed, kTpeNs3Speed};
    // The TrackPointExtension group comes second, so its speed wins over a plain extensions speed.
    for (const auto& group : {kExtensionSpeeds, kTpeSpeeds}) {
        for (Field f : group) {
            // The first element seen in a group decides even when its text is not a number; the
            // speed then stays as it was, but the loop still stops.
            if (!fields_[f].seen) continue;
            if (fields_[f].converted) point.groundSpeed = fields_[f].number * kMetresPerSecondToKmh;
            if (present(f)) ctx_.fileFlags().hasDeviceSpeed = true;
            break;
        }
    }
}

void GpxStream::commitPoint() {
    TrackPoint& point = ctx_.currentRecord();
    applyPointFields(point);
    // The session flag is only raised here, never cleared.
    if (point.speedAccuracy > 0.0) session_.hasSpeedAccuracy = true;
    // Files that say nothing about the fix count every point as a 3-D fix.
    if (!ctx_.fileFlags().hasFixStatus) point.fixScore = 33;
    // If the count still equals segmentStart_, this is the segment's first point, so its seconds
    // name the segment.
    if (session_.pointCount() == segmentStart_) segmentStartSeconds_ = pointSeconds_;
    const bool grown = ctx_.advancePoint();
    ctx_.openGpxElements.trackPoint = false;
    // When the array did not grow, reading of points ends here.
    if (!grown) stop();
}

// A segment gets its name from its first and last point; one without points is not kept.
void GpxStream::closeSegment() {
    // Guards against a second close, since stop() may close the segment before its end tag
    // arrives.
    if (!segmentOpen_) return;
    segmentOpen_ = false;
    const std::size_t end = session_.pointCount();
    if (end == segmentStart_) return;
    const int count = static_cast<int>(end - segmentStart_);
    const TrackPoint& first = session_.points[segmentStart_];
    const TrackPoint& last = session_.points[end - 1];
    // The start seconds are printed from the time text, fraction and all; values outside a
    // minute fall back to the clamped seconds of the point.
    const double seconds = segmentStartSeconds_ >= 0.0 && segmentStartSeconds_ < 60.0
                               ? segmentStartSeconds_
                               : static_cast<double>(calendarFromMs(first.timeMs).second);
    TrackSegment segment;
    // E.g. seconds of 7.25 from the time text are used as they are, while 60.5 falls back to the
    // whole second of first.timeMs.
    segment.name = segmentNameWithStartSeconds(first.timeMs, seconds, last.timeMs, count);
    segment.trackInfo = trackInfo_;
    segment.pointCount = count;
    segment.sourceFile = ctx_.fileIndex();
    session_.segments.push_back(std::move(segment));
}

// The point array cannot grow: keep what was read, close the segment, read no further points
// (the rest of the document is still checked).
void GpxStream::stop() {
    // The segment is closed at once, because its end tag will find stopped_ already set.
    closeSegment();
    stopped_ = true;
}

void GpxStream::applyIdentity() {
    DeviceIdentity& identity = session_.identity;
    // User and device names are session-wide; firmware and serial number go to the slot of
    // ctx.identityUnit().
    const auto unit = static_cast<std::size_t>(ctx_.identityUnit());
    // Only fields whose element had a text replace the session's values.
    if (present(kUserName)) identity.userName = identity_[kUserName - kUserName];
    if (present(kDevice)) identity.deviceName = identity_[kDevice - kUserName];
    if (present(kFirmware)) identity.firmware[unit] = identity_[kFirmware - kUserName];
    if (present(kSerialNo)) identity.serialNo[unit] = identity_[kSerialNo - kUserName];
}

}  // namespace

bool readGpxFile(InputFile& file, const std::string& path, LoadContext& ctx) {
    // The parser pulls input on demand through file.readSome.
    XmlPullParser parser([&file](char* destination, std::size_t capacity) {
        return file.readSome(destination, capacity);
    });
    // The stream lives only for this call; the result is false on a parse error or a wrong root.
    return GpxStream(path, ctx, parser).read();
}

}  // namespace velarun
