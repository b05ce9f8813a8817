#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "velarun/readers/fit/FitMessageStream.h"

namespace velarun {

// Devices without a clock fix at power-on log seconds since they started; a
// timestamp_correlation message later ties that count to UTC. A relative time is
// shifted by the correlation in force when it was logged, or by the file's first one
// when it was logged before any.
class FitTimeCorrelation {
public:
    void add(const FitMessage& correlation);
    std::size_t count() const { return offsets_.size(); }

    // seenBefore: how many correlations the file had given when the time was logged.
    std::uint32_t toAbsolute(std::uint32_t time, std::size_t seenBefore) const;

    static bool isRelative(std::uint32_t time);

private:
    std::vector<std::int64_t> offsets_;  // UTC minus system time, whole seconds
};

}  // namespace velarun
