#pragma once
// Decoding of downloaded MTK logger memory into the points and tracks of a session.

#include <cstddef>
#include <string>

#include "velarun/devices/mtk/MtkRecord.h"
#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Turns decoded records into points of the session, starting a new track wherever two points
// lie more than an hour apart. The session is taken over as one downloaded file.
class MtkTrackBuilder {
public:
    MtkTrackBuilder(Session& session, UserInterface& ui) : session_(session), ui_(ui) {}

    // Takes the session over for a download: releases its points and tracks and makes room.
    // Runs by itself before the first point; false when memory ran out.
    bool begin();
    // Appends one point; false when memory ran out (then the points are released).
    bool Line2GPSData(const mtk::Record& record);
    // Closes the track that the last point belongs to.
    void closeLastTrack();
    std::size_t pointCount() const { return session_.pointCount(); }

private:
    bool grow();
    void fillPoint(const mtk::Record& record, TrackPoint& point);
    void storeSatellites(const mtk::Record& record, TrackPoint& point);
    void closeTrack(std::size_t end);

    Session& session_;
    UserInterface& ui_;
    bool started_ = false;
    std::size_t trackStart_ = 0;
};

// Decodes an MTK memory image into the session's points and tracks, the last track closed.
// False, with its message, when the file cannot be read or memory runs out.
bool ParseMtkLogFile(const std::string& path, Session& session, UserInterface& ui);

}  // namespace velarun
