// Fuzz target for a track file reader: the input is written to a file with the extension the
// target stands for (VELARUN_FUZZ_EXTENSION) and loaded through the whole pipeline. Any bytes
// must load without a fault, and what was loaded must hold together.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "velarun/load/LoadFiles.h"
#include "velarun/model/UtcTime.h"

namespace {

class SilentUserInterface : public velarun::UserInterface {
public:
    void showMessage(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    void setStatusText(const std::string&) override {}
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<velarun::FileType>&) override { return {}; }
    std::optional<velarun::ChosenFile> chooseFileToSave(const std::vector<velarun::FileType>&, int,
                                                        const std::string&) override {
        return std::nullopt;
    }
    bool openExternally(const std::string&) override { return false; }
};

const std::string& inputPath() {
    static const std::string path =
        "/tmp/velarun-fuzz-" + std::to_string(getpid()) + "." + std::string(VELARUN_FUZZ_EXTENSION);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SilentUserInterface ui;
    velarun::AppSettings app;
    velarun::LoadServices services{ui, app, {}, {}};
    velarun::Session session;
    session.splitHours = 1;  // let long pauses split, as a user may ask
    if (!velarun::LoadFiles(session, {inputPath()}, services)) return 0;

    // Segments cover exactly the points, and every point's time can be subtracted from another's.
    std::size_t covered = 0;
    for (const auto& segment : session.segments) {
        if (segment.pointCount <= 0) __builtin_trap();
        covered += static_cast<std::size_t>(segment.pointCount);
    }
    if (covered != session.pointCount()) __builtin_trap();
    for (const auto& point : session.points.all())
        if (point.timeMs != velarun::boundedTimeMs(point.timeMs)) __builtin_trap();
    return 0;
}
