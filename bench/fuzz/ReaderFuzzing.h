#pragma once

// Shared body of the reader fuzz targets: the input becomes a file of the given extension and
// goes through the whole reading core, with a person who answers No and reads nothing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "velarun/load/ReadGPSFiles.h"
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

inline int readAsFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const std::string path = "/dev/shm/velarun-fuzz-" + std::to_string(getpid()) + extension;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Session session;
    session.minSpeedKnots = 0;
    session.splitHours = 1;
    SilentUserInterface ui;
    ReadGPSFiles(session, {path}, ui);
    // The segments must account for exactly the points that were read.
    std::size_t counted = 0;
    for (const auto& segment : session.segments) counted += static_cast<std::size_t>(segment.pointCount);
    if (!session.segments.empty() && counted != session.pointCount()) __builtin_trap();
    return 0;
}

}  // namespace velarun::fuzzing
