/*
 * Reads a parsed SML log: the device identity goes into the session, then the samples are walked
 * in order. Periodic and gps-base samples write speed, altitude, time, position and satellite
 * count into the current record. Each gps-tiny sample adds its own time and position and commits
 * that record as one point, so values from the samples before it land in its point.
 */
#include "velarun/readers/xml/SmlReader.h"

#include <cstring>

#include "libs/input/TextScan.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/xml/XmlDocument.h"
#include "velarun/readers/xml/XmlTime.h"

namespace velarun {

namespace {

constexpr double kMetresPerSecondToKmh = 3.6;
// Latitude and longitude texts are multiplied by this to give degrees.
constexpr double kDegreesPerRadian = 57.29564553093965;
// Satellites assumed for a position sample when no sample gave the count.
constexpr int kAssumedSatellites = 5;

void readIdentity(pugi::xml_node deviceLog, LoadContext& ctx) {
    const pugi::xml_node device = deviceLog.child("Device");
    if (!device) return;
    DeviceIdentity& identity = ctx.session().identity;
    // Serial number and hardware text go to the current identity unit's slot, while the device
    // name is shared. A missing element anywhere in a child chain gives nullptr from elementText
    // and leaves the field unchanged.
    const auto unit = static_cast<std::size_t>(ctx.identityUnit());
    if (const char* name = elementText(device.child("Name"))) identity.deviceName = cutName(name);
    if (const char* serial = elementText(device.child("SerialNumber"))) identity.serialNo[unit] = cutName(serial);
    if (const char* hardware = elementText(device.child("Info").child("HW"))) identity.firmware[unit] = cutName(hardware);
}

class SampleReader {
public:
    explicit SampleReader(LoadContext& ctx) : ctx_(ctx) {}

    // False when the point array cannot grow any more.
    bool read(pugi::xml_node sample) {
        const char* type = elementText(sample.child("SampleType"));
        // Samples without a type, or of any type other than the three below, add nothing.
        if (type == nullptr) return true;
        if (std::strcmp(type, "periodic") == 0) {
            readSpeed(sample, "Speed");
            readDouble(sample, "Altitude", point().altitude);
            readTime(sample);
        } else if (std::strcmp(type, "gps-base") == 0) {
            readSpeed(sample, "GPSSpeed");
            readDouble(sample, "GPSAltitude", point().altitude);
            readTime(sample);
            readPosition(sample);
            // The assumed count is written first and replaced when the sample gives one.
            // countGiven_ is set even if that text does not scan.
            point().satsUsed = kAssumedSatellites;
            if (const char* count = elementText(sample.child("NumberOfSatellites"))) {
                scanInt(count, point().satsUsed);
                ctx_.fileFlags().gsaMask |= gsa::usedList;
                countGiven_ = true;
            }
        } else if (std::strcmp(type, "gps-tiny") == 0) {
            readTime(sample);
            readPosition(sample);
            // Without a gps-base count since the last point, the assumed count is used. The flag
            // is reset so that a given count applies to one point only.
            if (!countGiven_) point().satsUsed = kAssumedSatellites;
            countGiven_ = false;
            return ctx_.advancePoint();
        }
        return true;
    }

private:
    TrackPoint& point() { return ctx_.currentRecord(); }

    static bool readDouble(pugi::xml_node sample, const char* name, double& value) {
        const char* text = elementText(sample.child(name));
        return text != nullptr && scanDouble(text, value) != nullptr;
    }
    void readSpeed(pugi::xml_node sample, const char* name) {
        double speed = 0.0;
        // For example, 10 m/s is stored as 36 km/h. A missing or unreadable value leaves the field
        // unchanged.
        if (readDouble(sample, name, speed)) point().groundSpeed = speed * kMetresPerSecondToKmh;
    }
    void readPosition(pugi::xml_node sample) {
        double radians = 0.0;
        if (readDouble(sample, "Latitude", radians)) point().latitude = radians * kDegreesPerRadian;
        if (readDouble(sample, "Longitude", radians)) point().longitude = radians * kDegreesPerRadian;
    }
    void readTime(pugi::xml_node sample) {
        if (const char* text = elementText(sample.child("UTC"))) point().timeMs = xmlTimeMs(scanXmlTime(text));
    }

    LoadContext& ctx_;
    bool countGiven_ = false;  // a "gps-base" sample since the last point gave the satellite count
};

}  // namespace

bool readSmlFile(InputFile& file, const std::string& path, LoadContext& ctx) {
    XmlDocument xml;
    if (!loadXmlDocument(file, path, xml, ctx)) return false;
    const pugi::xml_node root = findRoot(xml, "sml", path, ctx);
    if (!root) return false;
    const pugi::xml_node deviceLog = findChild(root, "DeviceLog", path, ctx);
    if (!deviceLog) return false;
    const pugi::xml_node samples = findChild(deviceLog, "Samples", path, ctx);
    if (!samples) return false;

    readIdentity(deviceLog, ctx);
    clearCurrentRecord(ctx);
    SampleReader reader(ctx);
    for (pugi::xml_node sample = samples.first_child(); sample; sample = sample.next_sibling()) {
        // Non-element nodes such as comments are skipped. A full point array ends the walk, but
        // the file still counts as read.
        if (sample.type() == pugi::node_element && !reader.read(sample)) break;
    }
    return true;
}

}  // namespace velarun
