#pragma once
// The progress display of the device commands: a turning bar and the percentage done, redrawn on one
// console line after every transferred block.

#include <cstdint>
#include <ostream>

#include "orvosync/Timing.h"

namespace orvosync {

class Progress {
public:
    Progress(std::ostream& out, const Timing& timing);

    void SetTotal(std::uint64_t total);
    // blockOrDone >= 0 sets the count done; a negative value adds its size to it.
    void Report(std::int64_t blockOrDone);

private:
    std::ostream& out_;
    const Timing& timing_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    unsigned step_ = 0;
};

}  // namespace orvosync
