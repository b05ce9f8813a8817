#include "velarun/devices/nmealog/NmeaLogLink.h"

#include <system_error>

#include "velarun/devices/nmealog/SentenceAssembler.h"

namespace velarun {

LinkStart NmeaLogLink::Start(const std::string& devicePath, unsigned baud) {
    StopReader(std::chrono::milliseconds(10000));
    port_.Close();
    if (devicePath.empty() || !port_.Open(devicePath)) return LinkStart::OpenFailed;
    if (!port_.Configure(baud)) return LinkStart::ConfigureFailed;
    handOver_.restart();
    stopRequest_ = false;
    running_ = true;
    try {
        reader_ = std::thread([this] { Read(); });
    } catch (const std::system_error&) {
        running_ = false;
        return LinkStart::ThreadFailed;
    }
    return LinkStart::Started;
}

void NmeaLogLink::Read() {
    SentenceAssembler assembler;
    while (!stopRequest_) {
        std::uint8_t byte = 0;
        // The port waits a little for each byte; a port that fails at once (unplugged) must
        // not keep a processor busy either.
        if (!port_.ReadByte(byte)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (auto sentence = assembler.add(static_cast<char>(byte)); sentence && !stopRequest_) {
            handOver_.deliver(std::move(*sentence));
        }
    }
    running_ = false;
}

void NmeaLogLink::StopReader(std::chrono::milliseconds patience) {
    if (!reader_.joinable()) return;
    stopRequest_ = true;
    handOver_.stop();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (running_ && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The reader waits for nothing but its port, which answers within a read wait: it ends.
    reader_.join();
}

void NmeaLogLink::Shutdown(std::chrono::milliseconds patience) {
    StopReader(patience);
    port_.Close();
}

}  // namespace velarun
