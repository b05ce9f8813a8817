/*
 * Collects offsets between UTC and device system time from timestamp_correlation messages and uses
 * them to turn relative device times into absolute ones. add stores one rounded offset per usable
 * message, in arrival order. toAbsolute picks an offset by how many correlations came before the
 * time. Times that are already absolute, or that arrive while no offset is stored, pass through
 * unchanged.
 */
#include "velarun/readers/fit/FitTimeCorrelation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "velarun/readers/fit/FitProfile.h"

namespace velarun {

namespace {

namespace correlation = fit_profile::timestamp_correlation;

// The fraction field counts units of 1/kFractionScale of a second; when it is absent, the whole
// seconds are used as they are.
double withFraction(double seconds, const std::optional<double>& fraction) {
    return fraction ? seconds + *fraction / correlation::kFractionScale : seconds;
}

}  // namespace

bool FitTimeCorrelation::isRelative(std::uint32_t time) { return time < fit_profile::kFirstAbsoluteTime; }

void FitTimeCorrelation::add(const FitMessage& message) {
    const auto system = message.number(correlation::kSystemTimestamp);
    // Only a message with an absolute UTC timestamp and a system time in 0..0xFFFFFFFE adds an
    // offset; any other message adds nothing and so does not raise count().
    if (!message.timestamp || isRelative(*message.timestamp) || !system || *system < 0 || *system > 0xFFFFFFFE)
        return;
    const double utc = withFraction(*message.timestamp, message.number(correlation::kFractionalTimestamp));
    const double local = withFraction(*system, message.number(correlation::kFractionalSystemTimestamp));
    // The offset is rounded to whole seconds, so fractions only affect which second it rounds to.
    offsets_.push_back(std::llround(utc - local));
}

std::uint32_t FitTimeCorrelation::toAbsolute(std::uint32_t time, std::size_t seenBefore) const {
    if (!isRelative(time) || offsets_.empty()) return time;
    // With seenBefore 0 or 1 this is offsets_[0]; with seenBefore 3 and two offsets stored, min
    // gives 2, so the index is 1, the last offset.
    const std::size_t index = seenBefore == 0 ? 0 : std::min(seenBefore, offsets_.size()) - 1;
    const std::int64_t shifted = std::int64_t{time} + offsets_[index];
    // If the shift would leave the time in the relative range, or at or above the uint32 maximum,
    // the unshifted time is returned instead.
    if (shifted < fit_profile::kFirstAbsoluteTime || shifted >= std::numeric_limits<std::uint32_t>::max()) return time;
    return static_cast<std::uint32_t>(shifted);
}

}  // namespace velarun
