/*
 * Per-point rules for the cruncher: the acceleration into a point from the one before it, and
 * whether a point's fix is rejected given what its file records. StepAcceleration returns nothing
 * wherever a speed difference has no use. IsFixRejected applies only the tests whose data the
 * file's flags say it holds.
 */
#include "velarun/analysis/CCruncher.h"
#include "velarun/model/PresenceMasks.h"

namespace velarun {

std::optional<double> CCruncher::StepAcceleration(std::span<const TrackPoint> points, std::size_t i, std::size_t first,
                                                  bool deviceSpeeds, bool filtersOn) const {
    if (i == 0 || i >= points.size()) return std::nullopt;
    // Positional speeds need two steps before the first speed exists.
    if (i <= first + (deviceSpeeds ? 1 : 2)) return std::nullopt;
    const TrackPoint& point = points[i];
    const TrackPoint& previous = points[i - 1];
    if ((point.status & 1) == 0 || (previous.status & 1) == 0) return std::nullopt;
    // Written as !(> 0) so that a NaN previous speed is refused too.
    if (!(previous.speed > 0.0)) return std::nullopt;
    // With filters on, a point flagged 4 is refused; with positional speeds, a flagged previous
    // point is refused as well.
    if (filtersOn && ((point.status & 4) != 0 || (!deviceSpeeds && (previous.status & 4) != 0))) return std::nullopt;
    const std::int64_t stepMs = point.timeMs - previous.timeMs;
    // A step shorter than 1 ms yields 0 rather than a division by it.
    if (stepMs < 1) return 0.0;
    // The speed difference is divided by milliseconds times 0.0036: a rise of 10 over 1000 ms
    // gives about 2.78.
    return (point.speed - previous.speed) / (static_cast<double>(stepMs) * 0.0036);
}

bool CCruncher::IsFixRejected(const FileDataFlags& flags, const TrackPoint& point) const {
    // A file with neither fix status nor GSA or GGA masks never rejects a point.
    if (!flags.hasFixStatus && flags.gsaMask == 0 && flags.ggaMask == 0) return false;
    if (flags.hasFixStatus && point.fixScore < 30) return true;
    // Each mask enables its own test on fixScore, and failing any one of them rejects the point.
    if ((flags.gsaMask & (gsa::mode | gsa::fixType)) != 0 && point.fixScore % 10 < 2) return true;
    return (flags.ggaMask & gga::satellites) != 0 && point.fixScore % 30 < 10;
}

}  // namespace velarun
