/*
 * Keeps an MtkSetupView in step with the logger through an MtkLink. Open connects and fills the
 * view by queries. Each Choose, Step or Set call sends one change, pauses, and queries the setting
 * again so the view shows the logger's own answer. List settings are held as positions in the
 * kMtkLog tables; positionOf maps a logger value to its position and valueAt maps back. Close only
 * closes the port.
 */
#include "velarun/devices/mtk/MtkSetup.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "velarun/devices/mtk/MtkTexts.h"
#include "velarun/devices/mtk/PmtkSentence.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

// The list position of a value; a value without an entry selects the first.
int positionOf(std::span<const MtkChoice> choices, int value) {
    const auto it = std::find_if(choices.begin(), choices.end(), [value](const MtkChoice& c) { return c.value == value; });
    // For example, 10 in kMtkLogTimes gives 5, while 7 has no entry and gives 0.
    return it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
}

int valueAt(std::span<const MtkChoice> choices, int position) {
    // The position is clamped into the list: 20 picks the last entry of kMtkLogTimes (600), and -1
    // picks the first.
    return choices[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(choices.size()) - 1))].value;
}

// Reads base 10; text that is not a number reads as 0.
int decimal(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

std::string hexAsDecimal(const std::optional<std::string>& value) {
    if (!value) return mtk_texts::kNotAvailable;
    // The reply is read as hex, so "1A" shows as "26".
    return format("%ld", std::strtol(value->c_str(), nullptr, 16));
}

}  // namespace

bool MtkSetup::Open(const std::string& devicePath) {
    if (!link_.ConnectMtk(devicePath)) return false;
    readMemoryFigures();
    readLogTime();
    readLogRange();
    readLogSpeed();
    readLogMode();
    view_.item9 = mtk_texts::kNotAvailable;
    if (const auto reply = link_.SendCommand("$PMTK182,2,9,9F", "PMTK182,3,9")) {
        view_.item9 = pmtk::replyValue(*reply, "PMTK182,3,9");
    }
    view_.firmware = mtk_texts::kNotAvailable;
    if (const auto reply = link_.SendCommand("$PMTK605", "PMTK705,")) view_.firmware = pmtk::replyValue(*reply, "PMTK705,");
    // When the status gets no answer or its line lacks "*", the dialog still opens, but WAAS and
    // the rates are not read and keep their current values.
    if (!readLogStatus()) return true;
    readWaas();
    readRates();
    return true;
}

void MtkSetup::readMemoryFigures() {
    view_.bytesUsed = hexAsDecimal(link_.QueryItem(8));
    view_.records = hexAsDecimal(link_.QueryItem(10));
}

void MtkSetup::readLogTime() {
    const auto value = link_.QueryItem(3);
    view_.logTime = value ? positionOf(kMtkLogTimes, decimal(*value)) : 0;
}

void MtkSetup::readLogSpeed() {
    const auto value = link_.QueryItem(5);
    view_.logSpeed = value ? positionOf(kMtkLogSpeeds, decimal(*value)) : 0;
}

void MtkSetup::readLogRange() {
    const auto value = link_.QueryItem(4);
    view_.logRange = value ? positionOf(kMtkLogRanges, decimal(*value)) : 0;
}

void MtkSetup::readLogMode() {
    const auto value = link_.QueryItem(6);
    // 1 is "overwrite", any other value "stop"; no answer shows the first entry.
    view_.logMode = !value || decimal(*value) == 1 ? 0 : 1;
}

bool MtkSetup::readLogStatus() {
    const auto reply = link_.SendCommand("$PMTK182,2,7", "PMTK182,3,7,");
    if (!reply) return false;
    // Bit value 2 of the status is the logging flag: "6" gives 6 & 2 = 2, so logging is on.
    view_.logEnabled = (decimal(pmtk::replyValue(*reply, "PMTK182,3,7,")) & 2) != 0;
    return reply->find('*') != std::string::npos;
}

void MtkSetup::readWaas() {
    if (const auto reply = link_.SendCommand("$PMTK413", "PMTK513,")) {
        view_.waasEnabled = decimal(pmtk::replyValue(*reply, "PMTK513,")) != 0;
    }
}

void MtkSetup::readRates() {
    const auto reply = link_.SendCommand("$PMTK414", "PMTK514,");
    if (!reply) return;
    const std::vector<std::string> values = pmtk::fields(pmtk::replyValue(*reply, "PMTK514,"));
    const auto at = [&values](std::size_t i) { return i < values.size() ? decimal(values[i]) : 0; };
    // Fields 1, 3, 4 and 5 of the reply are RMC, GGA, GSA and GSV, the same positions StepRate
    // writes in PMTK314. Missing fields read as 0.
    view_.rates = {at(1), at(3), at(4), at(5)};
}

void MtkSetup::chooseSetting(int item, int value, const char* failure, void (MtkSetup::*readBack)()) {
    // Every list setting is acknowledged with the same prefix. A refusal only shows the message;
    // the setting is still read back, so the view shows what the logger holds.
    if (!link_.SendCommand(format("$PMTK182,1,%d,%d", item, value), "PMTK001,182,1,3")) link_.ui().showMessage(failure);
    link_.Pause(link_.timings().settlePause);
    (this->*readBack)();
}

void MtkSetup::ChooseLogTime(int position) {
    // SetLogInterval shows its own message when the logger refuses.
    link_.SetLogInterval(valueAt(kMtkLogTimes, position));
    link_.Pause(link_.timings().shortPause);
    readLogTime();
}

void MtkSetup::ChooseLogSpeed(int position) {
    chooseSetting(5, valueAt(kMtkLogSpeeds, position), mtk_texts::kCannotSetSpeed, &MtkSetup::readLogSpeed);
}

void MtkSetup::ChooseLogRange(int position) {
    chooseSetting(4, valueAt(kMtkLogRanges, position), mtk_texts::kCannotSetRange, &MtkSetup::readLogRange);
}

void MtkSetup::ChooseLogMode(int position) {
    chooseSetting(6, valueAt(kMtkLogModes, position), mtk_texts::kCannotSetMode, &MtkSetup::readLogMode);
}

void MtkSetup::StepRate(MtkRate rate, int step) {
    int& value = view_.rates[static_cast<std::size_t>(rate)];
    // For example, 5 + 1 stays 5. The view holds the stepped value before sending; if the logger
    // refuses, nothing is read back and the view keeps that value.
    value = std::clamp(value + step, 0, 5);
    const auto& r = view_.rates;
    if (!link_.SendCommand(format("$PMTK314,0,%d,0,%d,%d,%d,0,0,0,0,0,0,0,0,0,0,0,0,0", r[0], r[1], r[2], r[3]),
                           "PMTK001,314,3")) {
        link_.ui().showMessage(mtk_texts::kCannotSetParameters);
        return;
    }
    link_.Pause(link_.timings().shortPause);
    readRates();
}

void MtkSetup::SetLogging(bool on) {
    const int command = on ? 4 : 5;
    // The view shows the requested state at once. If the command is not acknowledged, it keeps
    // that state without a read-back.
    view_.logEnabled = on;
    if (!link_.SendCommand(format("$PMTK182,%d", command), format("PMTK001,182,%d,3", command))) return;
    link_.Pause(link_.timings().shortPause);
    readLogStatus();
}

void MtkSetup::SetWaas(bool on) {
    // As with logging, the view keeps the requested state when the command goes unacknowledged.
    view_.waasEnabled = on;
    if (!link_.SendCommand(format("$PMTK313,%d", on ? 1 : 0), "PMTK001,313,3")) return;
    link_.Pause(link_.timings().shortPause);
    readWaas();
}

void MtkSetup::Erase() {
    link_.EraseMtkLog();
    // Only the byte and record counts are read again; the other settings are not queried.
    readMemoryFigures();
}

void MtkSetup::Close() { link_.port().Close(); }

}  // namespace velarun
