#include "velarun/devices/nmealog/NmeaRecorder.h"

#include "velarun/devices/nmealog/NmeaLogTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

constexpr int kFlushEvery = 10;

}  // namespace

std::string recordingFileName(const std::tm& t) {
    return format(nmea_log_texts::kFileNamePattern, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                  t.tm_sec);
}

bool NmeaRecorder::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "ab");
    if (file_ == nullptr) return false;
    path_ = path;
    return true;
}

void NmeaRecorder::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void NmeaRecorder::write(const std::string& sentence) {
    if (file_ == nullptr) return;
    std::fwrite(sentence.data(), 1, sentence.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
}

bool NmeaRecorder::countRmc() {
    ++rmcCount_;
    if (file_ == nullptr || rmcCount_ % kFlushEvery != 0) return true;
    return std::fflush(file_) == 0;
}

}  // namespace velarun
