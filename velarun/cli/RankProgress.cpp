/*
 * Builds and prints the rank batch's progress line. fileDone counts each finished file under the
 * mutex and, on a terminal, rewrites the line on stderr using a carriage return and an
 * erase-to-end escape; finish erases that line. The estimate of what is left assumes each
 * remaining file takes the mean time of the files done so far.
 */
#include "velarun/cli/RankProgress.h"

#include <cstdio>

#include "velarun/model/Format.h"

namespace velarun::cli {

namespace {

std::string clock(double seconds) {
    // Rounds to whole seconds, and minutes are not padded: 59.6 becomes 60 and prints as 1:00,
    // while 3725 prints as 1:02:05.
    const auto whole = static_cast<long long>(seconds + 0.5);
    if (whole >= 3600) return format("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return format("%lld:%02lld", whole / 60, whole % 60);
}

}  // namespace

RankProgress::RankProgress(std::size_t total, bool onTerminal)
    : total_(total), onTerminal_(onTerminal), start_(std::chrono::steady_clock::now()) {}

std::string RankProgress::line(std::size_t done, std::size_t total, double elapsedSeconds) {
    std::string text = format("%zu of %zu files, %s elapsed", done, total, clock(elapsedSeconds).c_str());
    // No estimate is shown before the first file or once all are done. With 12 of 200 done after
    // 41 s, the rest is 41 / 12 * 188 ≈ 642 s, shown as 10:42.
    if (done > 0 && done < total)
        text += format(", about %s left", clock(elapsedSeconds / static_cast<double>(done) *
                                                static_cast<double>(total - done))
                                              .c_str());
    return text;
}

void RankProgress::fileDone() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++done_;
    if (!onTerminal_) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stderr, "\r%s\033[K", line(done_, total_, elapsed).c_str());
    std::fflush(stderr);
}

void RankProgress::finish() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (onTerminal_) std::fputs("\r\033[K", stderr);
}

}  // namespace velarun::cli
