#include "orvosync/Progress.h"

#include "orvosync/Format.h"
#include "orvosync/Messages.h"

namespace orvosync {

Progress::Progress(std::ostream& out, const Timing& timing) : out_(out), timing_(timing) {}

void Progress::SetTotal(std::uint64_t total) {
    total_ = total;
    done_ = 0;
}

void Progress::Report(std::int64_t blockOrDone) {
    if (blockOrDone < 0) {
        done_ += static_cast<std::uint64_t>(-blockOrDone);
    } else {
        done_ = static_cast<std::uint64_t>(blockOrDone);
    }
    timing_.Sleep(50);
    const char bar = text::kTurningBar[step_++ % text::kTurningBar.size()];
    // The fourth bar step is a NUL byte; Format keeps it because it returns the full length.
    out_ << Format(text::kTurningBarStep, bar);
    if (done_ < total_) {
        out_ << Format(text::kPercentDone, static_cast<int>(done_ * 100 / total_));
    } else {
        out_ << text::kAllDone;
    }
    out_.flush();
}

}  // namespace orvosync
