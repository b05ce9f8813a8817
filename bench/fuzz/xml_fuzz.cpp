// Fuzz target for the XML-family readers: any bytes, stored as a file with the extension the
// target is built for, must load without a fault, and what loads must be consistent.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "velarun/load/ReadGPSFiles.h"

namespace {

class SilentUserInterface : public velarun::UserInterface {
public:
    void showMessage(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    void setStatusText(const std::string&) override {}
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<velarun::FileType>&) override { return {}; }
    std::optional<velarun::ChosenFile> chooseFileToSave(const std::vector<velarun::FileType>&, int, const std::string&) override {
        return std::nullopt;
    }
    bool openExternally(const std::string&) override { return false; }
};

const std::string& inputPath() {
    static const std::string path = "/tmp/velarun-fuzz-" + std::to_string(getpid()) + "." FUZZ_EXTENSION;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    velarun::Session session;
    session.splitHours = static_cast<int>(size % 3);  // some inputs are split at gaps
    SilentUserInterface ui;
    if (!velarun::ReadGPSFiles(session, {inputPath()}, ui)) {
        if (session.pointCount() != 0 || !session.segments.empty()) __builtin_trap();
        return 0;
    }
    // The segments cover the points exactly, and none is empty.
    std::size_t covered = 0;
    for (const auto& segment : session.segments) {
        if (segment.pointCount <= 0 || segment.trackInfo < 0 ||
            static_cast<std::size_t>(segment.trackInfo) >= session.trackInfos.size())
            __builtin_trap();
        covered += static_cast<std::size_t>(segment.pointCount);
    }
    if (covered != session.pointCount()) __builtin_trap();
    return 0;
}
