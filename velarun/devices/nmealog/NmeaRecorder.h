#pragma once
// The recording of a live stream: received sentences written as NMEA text lines ending in CR LF,
// flushed after every tenth counted RMC sentence.

#include <ctime>
#include <string>

#include "libs/text/OutputFile.h"

namespace velarun {

// "GPS_20240131_142501.txt" for a local date and time.
std::string recordingFileName(const std::tm& localTime);

class NmeaRecorder {
public:
    NmeaRecorder() = default;
    ~NmeaRecorder() { close(); }
    NmeaRecorder(const NmeaRecorder&) = delete;
    NmeaRecorder& operator=(const NmeaRecorder&) = delete;

    // Opens the file; one that exists already is continued, never emptied (two recordings
    // started within one second share a name).
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return path_; }

    void write(const std::string& sentence);
    // Counts an RMC sentence just written; false when the periodic flush failed.
    bool countRmc();
    int rmcCount() const { return rmcCount_; }

private:
    OutputFile file_;
    std::string path_;
    int rmcCount_ = 0;  // since the dialog opened, over every recording
};

}  // namespace velarun
