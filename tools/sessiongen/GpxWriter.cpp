/*
 * Writes fixes as a GPX 1.1 track. The header is sent lazily through begin(), either on the first
 * write() or on finish(). Each valid fix is built into line_ as one trkpt element, and flush()
 * hands it to the sink before line_ is cleared. finish() closes the segment, track and document,
 * so it belongs after the last write; a session with no fixes still yields a well-formed empty
 * track.
 */
#include "sessiongen/GpxWriter.h"

#include <string_view>

#include "sessiongen/CivilTime.h"

namespace velarun::sessiongen {
namespace {

constexpr double kKmhPerMs = 3.6;
constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"velarun-gen\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "<trk>\n<name>velarun-gen</name>\n<trkseg>\n";
constexpr std::string_view kTrailer = "</trkseg>\n</trk>\n</gpx>\n";

}  // namespace

// The words are built into a local copy, so on a rejected word the caller's children are left as
// they were. Repeated words are accepted, and "hdop,sat" sets hdop and sat only.
bool parseGpxChildren(std::string_view text, GpxChildren& children) {
    GpxChildren chosen;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // With no comma left, substr(0, npos) takes the rest of the text. A leading or doubled
        // comma yields an empty name, and that is rejected.
        const std::string_view name = text.substr(0, comma);
        if (name == "sdop") chosen.sdop = true;
        else if (name == "hdop") chosen.hdop = true;
        else if (name == "sat") chosen.sat = true;
        else return false;
        // A trailing comma leaves the text empty and ends the loop, so "sdop," is accepted.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    children = chosen;
    return true;
}

GpxWriter::GpxWriter(TextSink& sink, GpxChildren children) : sink_(sink), children_(children) {}

// The header goes out with the first point (or the end), so that nothing is written for a
// scenario the generator refuses.
void GpxWriter::begin() {
    // The guard keeps the header to a single copy, whichever of write() or finish() arrives first.
    if (begun_) return;
    begun_ = true;
    sink_.write(kHeader.data(), kHeader.size());
}

void GpxWriter::write(const Fix& fix) {
    begin();
    // The header is still written before a void fix is dropped, so a session of only void fixes
    // gives an empty track.
    if (!fix.valid) return;
    line_.append("<trkpt lat=\"");
    line_.appendSignedFixed(fix.latitudeDeg, 9);
    line_.append("\" lon=\"");
    line_.appendSignedFixed(fix.longitudeDeg, 9);
    line_.append("\">");
    line_.append("<ele>");
    line_.appendSignedFixed(fix.altitudeM, 2);
    line_.append("</ele>");
    appendTime(fix.timeMs);
    // Speed stays in m/s, while sdop below is converted to km/h: an sdop of 0.5 m/s prints as
    // 1.800.
    appendElement("speed", fix.speedMs, 5);
    if (children_.sdop) appendElement("sdop", fix.sdopMs * kKmhPerMs, 3);
    if (children_.hdop) appendElement("hdop", fix.hdop, 2);
    // With 0 decimals, appendFixed rounds the count and prints no decimal point.
    if (children_.sat) appendElement("sat", fix.satsUsed, 0);
    line_.append("</trkpt>\n");
    // Each point is flushed on its own, so line_ only ever holds one trkpt and never nears its
    // fixed capacity.
    flush();
}

void GpxWriter::finish() {
    // begin() runs first so the trailer is never emitted without a header.
    begin();
    sink_.write(kTrailer.data(), kTrailer.size());
}

void GpxWriter::appendElement(const char* name, double value, int decimals) {
    line_.append('<');
    line_.append(name);
    line_.append('>');
    line_.appendFixed(value, decimals);
    line_.append("</");
    line_.append(name);
    line_.append('>');
}

void GpxWriter::appendTime(std::int64_t timeMs) {
    const CivilTime t = CivilTime::fromMs(timeMs);
    line_.append("<time>");
    // The year is zero-padded to four digits, so year 987 prints as "0987".
    line_.appendUnsigned(static_cast<std::uint64_t>(t.year), 4);
    // Two digits each, after these separators: -MM-DDThh:mm:ss
    const int fields[] = {t.month, t.day, t.hour, t.minute, t.second};
    const char separators[] = {'-', '-', 'T', ':', ':'};
    for (int i = 0; i < 5; ++i) {
        line_.append(separators[i]);
        line_.appendUnsigned(static_cast<std::uint64_t>(fields[i]), 2);
    }
    // Milliseconds are padded to three digits: 45 ms prints as ".045".
    line_.append('.');
    line_.appendUnsigned(static_cast<std::uint64_t>(t.millisecond), 3);
    line_.append("Z</time>");
}

void GpxWriter::flush() {
    sink_.write(line_.data(), line_.size());
    line_.clear();
}

}  // namespace velarun::sessiongen
