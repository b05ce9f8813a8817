/*
 * Adds the info subcommand. It loads the files without analysing them and prints what was read.
 * For each file that is its path, format code, sampling interval and data flags. Then come the
 * session's format, file count, identity, tracks, segments and point count. A failed load sets the
 * exit code to 1 and prints nothing.
 */
#include <cstdio>
#include <memory>

#include "velarun/cli/Commands.h"
#include "velarun/cli/Loading.h"

namespace velarun::cli {

namespace {

void printFiles(const Session& session) {
    for (std::size_t f = 0; f < session.filePaths.size(); ++f) {
        std::printf("file %zu: %s\n", f + 1, session.filePaths[f].c_str());
        // A file with no entry in fileFlags gets only its path line. Otherwise fileFormats and
        // sampleIntervalMs are read at the same index f.
        if (f >= session.fileFlags.size()) continue;
        const FileDataFlags& flags = session.fileFlags[f];
        std::printf("  format: %d\n", formatCode(session.fileFormats[f]));
        std::printf("  sampling interval: %d ms\n", session.sampleIntervalMs[f]);
        // The three masks print as two hex digits each.
        std::printf("  flags: gga 0x%02x gsa 0x%02x gsv 0x%02x hdop %d speed-accuracy %d device-speed %d "
                    "fix-status %d\n",
                    flags.ggaMask, flags.gsaMask, flags.gsvMask, flags.hasHdop, flags.hasSpeedAccuracy,
                    flags.hasDeviceSpeed, flags.hasFixStatus);
    }
}

void printSession(const Session& session) {
    std::printf("format: %d\n", formatCode(session.format));
    std::printf("files in use: %d%s\n", session.fileCount, session.averageTwoUnits ? " (averaged)" : "");
    const DeviceIdentity& id = session.identity;
    std::printf("user: %s\ndevice: %s\n", id.userName.c_str(), id.deviceName.c_str());
    // Both unit slots are printed, even when only one file is in use.
    for (int unit = 0; unit < 2; ++unit)
        std::printf("unit %d: firmware %s, serial %s\n", unit + 1, id.firmware[unit].c_str(),
                    id.serialNo[unit].c_str());
    for (std::size_t t = 0; t < session.trackInfos.size(); ++t)
        std::printf("track %zu: file %d: %s\n", t + 1, session.trackInfos[t].fileIndex + 1,
                    session.trackInfos[t].text.c_str());
    for (std::size_t s = 0; s < session.segments.size(); ++s)
        std::printf("segment %zu: %s\n", s + 1, session.segments[s].name.c_str());
    std::printf("points: %zu\n", session.pointCount());
}

}  // namespace

void addInfoCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<LoadOptions>();
    CLI::App* command = app.add_subcommand("info", "load files and describe what was read");
    options->addTo(*command);
    command->callback([options, &exitCode] {
        TerminalUserInterface ui;
        Session session;
        if (!loadSession(*options, session, ui)) {
            exitCode = 1;
            return;
        }
        printFiles(session);
        printSession(session);
    });
}

}  // namespace velarun::cli
