/*
 * Builds the first selection after loading: every file and segment is selected and marks are
 * cleared. Each segment's sampling interval is then estimated. The estimate is the most frequent
 * positive step from a histogram, or the smallest positive step for short segments among several.
 * Intervals in 1..9998 ms are stored per source file. Only when the segments agree on a rate is
 * the user asked how to combine files. An allocation failure shows a message and yields false.
 */
#include "velarun/load/DefaultSelection.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/model/SegmentStarts.h"

namespace velarun {

namespace {

using namespace load_messages;

// The bin index equals the step in ms; larger steps are clamped into the last bin, which the
// search below skips.
constexpr int kHistogramBins = 10000;  // steps of 0..9998 ms, and 9999 ms or more in the last
constexpr int kShortSegmentPoints = 100;
constexpr std::int32_t kRateTolerance = 10;  // ms

// Whether the files were logged at different rates: each long segment (or the only one) is
// compared with the last interval accepted, starting from the first segment's interval.
bool ratesDiffer(const std::vector<std::int32_t>& intervals, const Session& session) {
    if (intervals.empty()) return false;
    // A differing interval never replaces `accepted`: with long segments of 1000, 1005 and 2000
    // ms, 1005 is accepted, then 2000 is more than 10 ms away from 1005, so the result is true.
    std::int32_t accepted = intervals.front();
    bool differ = false;
    const bool onlyOne = session.segments.size() == 1;
    for (std::size_t k = 0; k < intervals.size(); ++k) {
        // `intervals` is built in segment order, so index k matches segment k. Short segments are
        // ignored unless they are the only one.
        if (!onlyOne && session.segments[k].pointCount <= kShortSegmentPoints) continue;
        if (std::abs(intervals[k] - accepted) > kRateTolerance)
            differ = true;
        else
            accepted = intervals[k];
    }
    return differ;
}

void askHowToCombine(Session& session, UserInterface& ui) {
    // With exactly two files, a firmware mismatch only triggers a warning; averaging is still
    // switched on.
    if (session.fileCount == 2) {
        if (ui.askYesNo(kAskAverage)) {
            const auto& firmware = session.identity.firmware;
            if (firmware[0] != firmware[1])
                ui.showMessage(format(kDifferentFirmware, firmware[0].c_str(), firmware[1].c_str()));
            session.averageTwoUnits = true;
        } else {
            session.averageTwoUnits = false;
        }
    }
    // Concatenation is offered only when the files are not averaged. It collapses them into file 0
    // by repointing every track info.
    if (session.fileCount > 1 && !session.averageTwoUnits && ui.askYesNo(kAskConcatenate)) {
        session.fileCount = 1;
        for (auto& info : session.trackInfos) info.fileIndex = 0;
    }
}

}  // namespace

std::int32_t detectSegmentInterval(const Session& session, std::size_t segment, bool preferSmallest) {
    return detectSegmentInterval(session, segment, session.segmentStart(segment), preferSmallest);
}

std::int32_t detectSegmentInterval(const Session& session, std::size_t segment, std::size_t first,
                                   bool preferSmallest) {
    // The segment's points occupy [first, end).
    const std::size_t end = first + static_cast<std::size_t>(session.segments[segment].pointCount);
    // Starts at one hour: when there is no positive step (a single point, or times that never
    // increase), 3600000 is returned. DefaultSelection then refuses to store it.
    std::int64_t smallest = 3600000;
    if (preferSmallest) {
        for (std::size_t i = first + 1; i < end; ++i) {
            const std::int64_t step = session.points[i].timeMs - session.points[i - 1].timeMs;
            if (step > 0 && step < smallest) smallest = step;
        }
        return static_cast<std::int32_t>(smallest);
    }
    // Only segments asked for their most frequent step pay for the histogram.
    std::vector<int> histogram(kHistogramBins, 0);
    for (std::size_t i = first + 1; i < end; ++i) {
        const std::int64_t step = session.points[i].timeMs - session.points[i - 1].timeMs;
        // Repeated or backward times are not steps and are skipped.
        if (step <= 0) continue;
        ++histogram[static_cast<std::size_t>(step < kHistogramBins - 1 ? step : kHistogramBins - 1)];
    }
    // Bin 0 never counts, so a strict '>' picks the first maximum. For example, five 1000 ms steps
    // and five 2000 ms steps give 1000, and no step in 1..9998 ms gives 0.
    int best = 0;
    for (int bin = 1; bin < kHistogramBins - 1; ++bin)
        if (histogram[static_cast<std::size_t>(bin)] > histogram[static_cast<std::size_t>(best)]) best = bin;
    return best;
}

bool DefaultSelection(Session& session, UserInterface& ui) {
    try {
        session.selectedFiles.clear();
        for (int f = 0; f < session.fileCount; ++f) session.selectedFiles.push_back(f);
        session.selectedSegments.clear();
        for (std::size_t s = 0; s < session.segments.size(); ++s)
            session.selectedSegments.push_back(static_cast<int>(s));
        session.markedPoints.clear();
        // Growth may throw std::bad_alloc; this is caught below.
        session.markedPoints.reserve(session.pointCount());
        // An empty load is reported, but selection still completes.
        if (session.pointCount() == 0) ui.showMessage(kNoTrackpoints);

        const bool severalSegments = session.segments.size() > 1;
        std::vector<std::int32_t> intervals;
        const std::vector<std::size_t> starts = segmentStarts(session);
        for (std::size_t s = 0; s < session.segments.size(); ++s) {
            const bool shortSegment = session.segments[s].pointCount <= kShortSegmentPoints;
            const std::int32_t interval =
                detectSegmentInterval(session, s, starts[s], shortSegment && severalSegments);
            intervals.push_back(interval);
            // This excludes the 0 and 3600000 results of detectSegmentInterval; a segment whose
            // source file has no slot is skipped.
            if (interval >= 1 && interval <= 9998) {
                const auto file = static_cast<std::size_t>(session.segments[s].sourceFile);
                if (file < session.sampleIntervalMs.size()) session.sampleIntervalMs[file] = interval;
            }
        }
        // When the rates differ, nothing is asked and the files stay separate.
        if (!ratesDiffer(intervals, session)) askHowToCombine(session, ui);
    } catch (const std::bad_alloc&) {
        ui.showMessage(kSelectionOutOfMemory);
        return false;
    }
    return true;
}

}  // namespace velarun
