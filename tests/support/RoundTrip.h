#pragma once

#include <string>

#include "sessiongen/GpxWriter.h"
#include "support/GeneratedSession.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/export/TrackExport.h"

namespace velarun::testing {

// Type entries of the track export's save dialog (0-based).
enum TrackEntry { kSbpEntry = 0, kGpxEntry, kNmeaEntry, kCsvEntry, kDatEntry, kXmlEntry };

// A ride for round trips at 5 Hz from the given origin: fast and slow reaches (either side of
// 10 knots), a jibe and a stop, with position and speed noise.
inline sessiongen::Scenario roundTripScenario(double latitude, double longitude) {
    namespace sg = sessiongen;
    sg::Scenario s;
    s.periodMs = 200.0;
    s.originLatitudeDeg = latitude;
    s.originLongitudeDeg = longitude;
    s.altitudeM = 12.5;
    s.seed = 7;
    s.quality.positionNoiseM = 0.5;
    s.quality.speedNoiseMs = 0.1;
    s.quality.sdopMs = 0.25;
    s.legs = {sg::rampLeg(3.0, 14.0, 60.0, 40.0), sg::turnLeg(15.0, 180.0, 9.0), sg::runLeg(4.0, 240.0, 20.0),
              sg::pauseLeg(3.0)};
    return s;
}

// The session as a GPX file of the generator with speed errors, HDOP and satellite counts.
inline std::string generatedGpx(const sessiongen::Scenario& scenario, const TempDir& dir, const std::string& name) {
    sessiongen::StringSink sink;
    sessiongen::GpxWriter gpx(sink, {true, true, true});
    std::int64_t fixes = 0;
    std::string error;
    if (!sessiongen::generateSession(scenario, gpx, fixes, error)) return "";
    return dir.write(name, sink.text());
}

// Exports every selected segment of the session as the entry's type; false when nothing was
// written.
inline bool exportSession(const Session& session, int entry, const std::string& path) {
    ScriptedUserInterface ui;
    ui.fileToSave = ChosenFile{path, entry};
    return SaveTrackpoints(trackExportInput(session), ui) && ui.messages.empty();
}

}  // namespace velarun::testing
