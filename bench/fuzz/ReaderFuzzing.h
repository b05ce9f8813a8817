#pragma once

// Shared body of the reader fuzz targets: the input becomes a file of the given extension and
// goes through the whole reading core, with a person who answers No and reads nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "velarun/load/LoadFiles.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/UtcTime.h"
#include "velarun/platform/UserInterface.h"

namespace velarun::fuzzing {

class SilentUserInterface : public UserInterface {
public:
    void showMessage(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    void setStatusText(const std::string&) override {}
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<FileType>&) override { return {}; }
    std::optional<ChosenFile> chooseFileToSave(const std::vector<FileType>&, int, const std::string&) override {
        return std::nullopt;
    }
    bool openExternally(const std::string&) override { return false; }
};

// The input as a file of the given extension (with its dot), whose path stays the same for
// the whole run.
inline const std::string& inputAsFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const std::string path = "/dev/shm/velarun-fuzz-" + std::to_string(getpid()) + extension;
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

// Every fix is kept and long pauses split, to reach as much of the loader as possible.
inline void prepareSession(Session& session) {
    session.minSpeedKnots = 0;
    session.splitHours = 1;
}

// What was read must hold together: the segments account for exactly the points, and every
// point time lies where the difference of two of them is a valid number.
inline void checkSession(const Session& session) {
    std::size_t counted = 0;
    for (const auto& segment : session.segments) counted += static_cast<std::size_t>(segment.pointCount);
    if (!session.segments.empty() && counted != session.pointCount()) __builtin_trap();
    for (const auto& point : session.points.all())
        if (point.timeMs != boundedTimeMs(point.timeMs)) __builtin_trap();
}

inline int readAsFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::string& path = inputAsFile(data, size, extension);
    Session session;
    prepareSession(session);
    SilentUserInterface ui;
    ReadGPSFiles(session, {path}, ui);
    checkSession(session);
    return 0;
}

// Through LoadFiles, for the logs read in place of the track formats.
inline int loadAsFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::string& path = inputAsFile(data, size, extension);
    Session session;
    prepareSession(session);
    SilentUserInterface ui;
    AppSettings app;
    LoadServices services{ui, app, {}, {}};
    LoadFiles(session, {path}, services);
    checkSession(session);
    return 0;
}

}  // namespace velarun::fuzzing
