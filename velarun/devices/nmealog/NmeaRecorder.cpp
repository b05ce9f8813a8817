/*
 * Names recording files by local time and writes sentences to an OutputFile, flushing it every so
 * often as RMC sentences are counted.
 */
#include "velarun/devices/nmealog/NmeaRecorder.h"

#include "velarun/devices/nmealog/NmeaLogTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

constexpr int kFlushEvery = 10;

}  // namespace

std::string recordingFileName(const std::tm& t) {
    // tm_year counts from 1900 and tm_mon from 0, hence the two adjustments.
    return format(nmea_log_texts::kFileNamePattern, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
}

bool NmeaRecorder::open(const std::string& path) {
    if (!file_.open(path, OutputFile::Mode::Binary, OutputFile::Existing::Continue)) return false;
    path_ = path;
    return true;
}

void NmeaRecorder::close() { file_.commit(); }

void NmeaRecorder::write(const std::string& sentence) { file_.writeLine(sentence); }

bool NmeaRecorder::countRmc() {
    ++rmcCount_;
    // The count grows even when no file is open; a flush runs only on every tenth count, at 10, 20
    // and so on.
    if (!file_.isOpen() || rmcCount_ % kFlushEvery != 0) return true;
    return file_.flush();
}

}  // namespace velarun
