#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace velarun::cli {

// Progress of a batch on stderr when it is a terminal: files done of total, time elapsed and an
// estimate of the rest, on one line rewritten in place. Silent otherwise. Safe to call from
// several threads.
class RankProgress {
public:
    RankProgress(std::size_t total, bool onTerminal);
    void fileDone();
    // Clears the line, so that what follows starts on a clean one.
    void finish();

    // "12 of 200 files, 0:41 elapsed, about 10:24 left"
    static std::string line(std::size_t done, std::size_t total, double elapsedSeconds);

private:
    std::size_t total_;
    bool onTerminal_;
    std::size_t done_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
};

}  // namespace velarun::cli
