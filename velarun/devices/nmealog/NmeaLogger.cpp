/*
 * Drives the live logger dialog without its window. The button and list handlers open or reopen
 * the link, reset the live maxima and open or close the recording, keeping view_ up to date for
 * the window to show. OpenLink does nothing until Start has been pressed, so port and baud choices
 * made before that are only stored. Each sentence given to HandleSentence is shown by the live
 * view. It is written and counted only when a recording is open, its kind is ticked and the view
 * calls it recordable.
 */
#include "velarun/devices/nmealog/NmeaLogger.h"

#include <algorithm>
#include <filesystem>

#include "velarun/devices/nmealog/NmeaLogTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant localtime_r fills a local struct instead of a static result shared with other
    // callers.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

NmeaLogger::NmeaLogger(UserInterface& ui, std::vector<serial::PortEntry> ports, int& comPort, std::string folder)
    : localNow(localTimeNow), ui_(ui), ports_(std::move(ports)), comPort_(comPort), folder_(std::move(folder)), link_(ui) {}

bool NmeaLogger::OpenLink() {
    if (!started_) return false;
    // comPort_ counts ports from 1. A setting that picks no listed port passes an empty path,
    // which the link reports as OpenFailed.
    const serial::PortEntry* port = serial::PortForChoice(ports_, comPort_);
    switch (link_.Start(port != nullptr ? port->devicePath : std::string(), kNmeaLogBauds[static_cast<std::size_t>(baudIndex_)])) {
        case LinkStart::Started: return true;
        case LinkStart::OpenFailed: ui_.showMessage(nmea_log_texts::kCannotOpenPort); return false;
        case LinkStart::ConfigureFailed: ui_.showMessage(nmea_log_texts::kCannotConfigurePort); return false;
        case LinkStart::ThreadFailed: ui_.showMessage(nmea_log_texts::kCannotCreateThread); return true;
    }
    return false;
}

void NmeaLogger::PressStartReset() {
    if (started_) {
        Reset();
        return;
    }
    started_ = true;
    if (!OpenLink()) {
        // started_ is set first because OpenLink refuses when not started. It is cleared again on
        // failure so that the next press tries to open the link once more.
        started_ = false;
        return;
    }
    view_.startCaption = nmea_log_texts::kReset;
    view_.recordEnabled = true;
}

void NmeaLogger::Reset() { live_.reset(); }

void NmeaLogger::PressRecord() {
    if (recorder_.isOpen()) {
        recorder_.close();
        view_.recordCaption = nmea_log_texts::kRecord;
        return;
    }
    const std::string name = recordingFileName(localNow());
    const std::string path = (std::filesystem::path(folder_) / name).string();
    if (!recorder_.open(path)) {
        ui_.showMessage(format(nmea_log_texts::kCannotOpenFile, path.c_str()));
        return;
    }
    view_.fileName = name;
    view_.recordCaption = nmea_log_texts::kStop;
    // Starting a recording also restarts the maxima and the ten-second window.
    Reset();
}

void NmeaLogger::SetRecordFlag(NmeaKind kind, bool on) {
    // Other has no slot in the four-entry flag arrays, so it is ignored here.
    if (kind != NmeaKind::Other) view_.recordFlags[static_cast<std::size_t>(kind)] = on;
}

void NmeaLogger::SetKnots(bool knots) { live_.setUnitDivisor(knots ? NmeaLiveView::kKnots : NmeaLiveView::kKmh); }

void NmeaLogger::ChoosePort(int position) {
    // List positions count from 0 and the shared setting from 1.
    comPort_ = position + 1;
    OpenLink();
}

void NmeaLogger::ChooseBaud(int position) {
    // An out-of-range position is clamped, so -1 picks 4800 and 9 picks 115200.
    baudIndex_ = std::clamp(position, 0, static_cast<int>(kNmeaLogBauds.size()) - 1);
    OpenLink();
}

void NmeaLogger::HandleSentence(const std::string& sentence) {
    const SentenceOutcome outcome = live_.handle(sentence);
    if (outcome.kind == NmeaKind::Other) return;
    const auto kind = static_cast<std::size_t>(outcome.kind);
    // The checkbox for a kind becomes usable once such a sentence has been seen; the RMC checkbox
    // is not enabled here.
    if (outcome.kind != NmeaKind::Rmc) view_.recordFlagEnabled[kind] = true;
    if (!recorder_.isOpen() || !view_.recordFlags[kind] || !outcome.recordable) return;
    recorder_.write(sentence);
    // Only RMC sentences are counted, and only they can trigger the periodic flush.
    if (outcome.kind != NmeaKind::Rmc) return;
    if (!recorder_.countRmc()) ui_.showMessage(nmea_log_texts::kWriteError);
    view_.recordedCount = format("%d", recorder_.rmcCount());
}

void NmeaLogger::Shutdown() {
    view_.startEnabled = false;
    view_.recordEnabled = false;
    // Ending the link first stops the hand-over, so no further sentences come in before the
    // recording closes.
    link_.Shutdown();
    recorder_.close();
}

}  // namespace velarun
