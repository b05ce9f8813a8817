#include "velarun/devices/mtk/MtkDownload.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "velarun/devices/mtk/MtkLogDecoder.h"
#include "velarun/devices/mtk/MtkTexts.h"
#include "velarun/devices/mtk/PmtkSentence.h"
#include "velarun/model/Format.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

namespace {

constexpr std::uint32_t kMemoryEnd = 0x1f0000;
constexpr std::uint32_t kProbeStep = 0x10000;
constexpr std::uint32_t kBlockSize = 1024;
// A logger that leaves this many blocks in a row unanswered has stopped talking; waiting a
// second for each of the remaining blocks would keep the download going for half an hour.
constexpr int kSilentBlocksToStop = 3;

bool allErased(const std::vector<std::uint8_t>& data) {
    return std::all_of(data.begin(), data.end(), [](std::uint8_t b) { return b == 0xFF; });
}

class MemoryReader {
public:
    explicit MemoryReader(MtkLink& link) : link_(link) {}

    // One block as the logger sends it; nothing when no data line came. Other lines are passed
    // over, but only for as long as a reply may take: a logger that keeps streaming its NMEA
    // output instead of answering would otherwise hold the download for good.
    std::optional<pmtk::DataLine> readBlock(std::uint32_t address) {
        if (!link_.Send(format("$PMTK182,7,%.8x,%.8x", address, kBlockSize))) return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + std::max(link_.timings().reply, link_.timings().dataLine);
        std::string line;
        while (std::chrono::steady_clock::now() < deadline &&
               link_.ReadReplyLine(line, MtkLink::kReplyCapacity, link_.timings().dataLine)) {
            if (!line.starts_with(pmtk::kDataLinePrefix)) continue;
            if (auto data = pmtk::parseDataLine(line)) return data;
        }
        return std::nullopt;
    }

    // The end of the used memory: the first sector whose start reads erased. An unanswered
    // sector is passed over; nothing when the logger has stopped answering.
    std::optional<std::uint32_t> probeEnd() {
        std::uint32_t end = kMemoryEnd;
        for (std::uint32_t sector = 0;; sector += kProbeStep) {
            const auto block = readBlock(sector);
            if (!answered(block.has_value())) return std::nullopt;
            if (block && allErased(block->data)) end = sector;
            if (sector + kProbeStep >= end) return end;
        }
    }

    // Counts unanswered reads in a row; false once the logger is gone or has stopped talking.
    bool answered(bool answer) {
        silentReads_ = answer ? 0 : silentReads_ + 1;
        return !link_.deviceLost() && silentReads_ < kSilentBlocksToStop;
    }

private:
    MtkLink& link_;
    int silentReads_ = 0;
};

std::string progressText(std::uint32_t next, std::uint32_t end) {
    const int percent = next >= end ? 100 : static_cast<int>(100 - (static_cast<long long>(end - next) * 100) / end);
    return format(mtk_texts::kProgress, static_cast<int>(next), static_cast<int>(end), percent);
}

// Reads the used memory into the file; false when the download was cancelled or the logger
// went away.
bool readMemory(MtkLink& link, std::fstream& file) {
    UserInterface& ui = link.ui();
    MemoryReader reader(link);
    const auto probed = reader.probeEnd();
    if (!probed) {
        ui.showMessage(mtk_texts::kReadError);
        return false;
    }
    std::uint32_t end = *probed;
    for (std::uint32_t address = 0; address < end; address += kBlockSize) {
        if (ui.cancelRequested()) return false;
        const auto block = reader.readBlock(address);
        const bool goOn = reader.answered(block.has_value());
        if (!block) {
            ui.showMessage(mtk_texts::kReadError);
            if (!goOn) return false;
        } else {
            // Only addresses inside the logger's memory are written: a garbled address must not
            // grow the file to gigabytes.
            if (block->address < kMemoryEnd + kProbeStep) {
                file.seekp(block->address);
                file.write(reinterpret_cast<const char*>(block->data.data()), static_cast<std::streamsize>(block->data.size()));
                if (!file) {
                    ui.showMessage(mtk_texts::kWriteFailed);
                    file.clear();
                }
            }
            if (allErased(block->data)) end = address;
        }
        const std::uint32_t next = address + kBlockSize;
        ui.setStatusText(progressText(next, end));
        ui.showProgress(std::min(next, end), end);
    }
    ui.showProgress(0, 0);
    return true;
}

}  // namespace

std::optional<std::string> mtkLogFilePath() {
    const auto folder = userDataFolder();
    if (!folder) return std::nullopt;
    return (std::filesystem::path(*folder) / mtk_texts::kLogFileName).string();
}

bool DownloadMtkLog(MtkLink& link, const std::string& devicePath, const std::string& binPath, Session& session) {
    UserInterface& ui = link.ui();
    if (!link.ConnectMtk(devicePath)) return false;

    std::fstream file(binPath, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    if (!file) {
        ui.showMessage(mtk_texts::kCannotCreateFile);
        link.port().Close();
        return false;
    }
    link.SendCommand("$PMTK182,5", "PMTK001,182,5,3");
    const auto interval = link.QueryItem(3);
    const int oldInterval = interval ? static_cast<int>(std::strtol(interval->c_str(), nullptr, 10)) : -1;
    if (interval) {
        // A long fix interval while the memory is read keeps the logger quiet.
        link.SetLogInterval(100);
        link.Pause(link.timings().shortPause);
    }

    const bool complete = readMemory(link, file);
    file.close();
    bool decoded = false;
    if (complete) {
        decoded = ParseMtkLogFile(binPath, session, ui);
        if (ui.askYesNo(mtk_texts::kEraseQuestion)) link.EraseMtkLog();
    }
    if (oldInterval >= 0 && !link.deviceLost()) {
        link.SetLogInterval(oldInterval);
        link.Pause(link.timings().shortPause);
    }
    link.port().Close();
    return decoded;
}

bool DownloadMtkTracks(const std::string& devicePath, Session& session, UserInterface& ui, const MtkTimings& timings) {
    const auto binPath = mtkLogFilePath();
    if (!binPath) {
        ui.showMessage(mtk_texts::kCannotCreateFile);
        return false;
    }
    CSerialCom port(ui);
    MtkLink link(port, ui, timings);
    return DownloadMtkLog(link, devicePath, *binPath, session);
}

}  // namespace velarun
