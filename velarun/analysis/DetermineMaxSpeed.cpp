/*
 * Runs one full best-run pass over a Session. DetermineMaxSpeed takes the reentry guard and hands
 * control to BestRunAnalysis::run, which clears earlier results, computes speeds with CCruncher,
 * writes the timing and report header, resets the ranking and then searches each chosen category.
 * For each category, candidates are collected for every selected segment through the RunSearch
 * (FastRunSearch unless the services give one). Runs are then picked one at a time, given those
 * already taken, sorted into the session's table, and their speed errors estimated. The RunContext
 * and the CandidateSet are shared by all categories of the pass.
 */
#include "velarun/analysis/DetermineMaxSpeed.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/PlotGrid.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/analysis/report/Ranking.h"
#include "velarun/analysis/report/ResultsReport.h"
#include "velarun/analysis/report/TimingText.h"
#include "velarun/analysis/runsearch/FastRunSearch.h"
#include "velarun/analysis/runsearch/Legs.h"
#include "velarun/analysis/runsearch/SortBestSpeeds.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/model/SegmentStarts.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

using namespace analysis_texts;

namespace {

// Keeps a second pass from starting while one runs.
class ReentryGuard {
public:
    // entered_ is true only when no pass was running. The flag is set either way but cleared only
    // by the guard that entered, so a nested call leaves the outer pass's flag in place.
    explicit ReentryGuard(bool& running) : running_(running), entered_(!running) { running_ = true; }
    ~ReentryGuard() {
        if (entered_) running_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    bool entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

// The first occurrence of each stays, in order; a set keeps this linear for any number of segments.
void removeRepeatedSegments(std::vector<int>& segments) {
    std::unordered_set<int> seen;
    seen.reserve(segments.size());
    std::vector<int> unique;
    // E.g. {3, 1, 3, 2, 1} becomes {3, 1, 2}.
    for (int s : segments)
        if (seen.insert(s).second) unique.push_back(s);
    segments = std::move(unique);
}

class BestRunAnalysis {
public:
    // rows_ is clamped to 0..kBestRunRows, as takeRuns spans that many rows of each category's
    // table. Segment starts are computed once here, so the segments must not change during the
    // pass.
    BestRunAnalysis(Session& session, const AppSettings& app, int maxRows, AnalysisServices& services)
        : session_(session),
          app_(app),
          rows_(std::clamp(maxRows, 0, kBestRunRows)),
          services_(services),
          segmentStarts_(segmentStarts(session)),
          search_(services.runSearch != nullptr ? *services.runSearch : fastSearch_) {}

    void run() {
        // The clock starts before the results are cleared, so the status timing covers the whole
        // speed pass, including its possible repeat.
        const double wallStart = services_.clock.wallSeconds();
        const double cpuStart = services_.clock.processSeconds();
        AnalysisResults& results = session_.results;
        // Cleared before the early returns, so an empty selection or a failed speed pass leaves no
        // stale rows.
        results.bestRuns.clear();
        results.searched = {};
        results.outOfMemory = false;
        if (session_.selectedSegments.empty() || session_.selectedFiles.empty()) return;
        // Done before the two-device test and the searches, so a segment selected twice is
        // searched once.
        removeRepeatedSegments(session_.selectedSegments);
        twoDevices_ = averagesTwoDevices(session_);
        // The pass continues; the segments are then searched one by one.
        if (session_.averageTwoUnits && !twoDevices_) services_.ui.showMessage(kAveragingNeedsTwoSegments);
        results.twoDevices = twoDevices_;
        if (!computeSpeeds()) return;
        services_.ui.setStatusText(TimingText(kSpeedPassName, services_.clock.wallSeconds() - wallStart,
                                              services_.clock.processSeconds() - cpuStart));
        results.resultsText = ResultsReportHeader(session_);
        // Reset before searching, since feedRanking adds to it per segment.
        ResetRanking(session_);
        searchCategories();
        // Also reached after a cancel, which leaves outOfMemory false; results.searched then tells
        // which categories ran.
        if (!results.outOfMemory) results.resultsText += ResultsReportSections(session_, rows_);
    }

private:
    bool computeSpeeds() {
        if (!cruncher_.ComputePosXYZSpeed(session_, app_)) return false;
        const AnalysisExtent& extent = session_.results.extent;
        // Only when a limit is unset. Limits are whole seconds, so an extent starting at 3600500
        // ms gives 3600. The result of the repeated pass is not checked.
        if (session_.selectedSegments.size() == 2 && session_.averageTwoUnits &&
            (session_.startLimit == 0 || session_.stopLimit == 0)) {
            // Both devices are analysed over their common period; the speeds are computed again
            // within it so that the first result equals every later one.
            session_.startLimit = extent.firstTimeMs / 1000;
            session_.stopLimit = extent.lastTimeMs / 1000;
            cruncher_.ComputePosXYZSpeed(session_, app_);
        }
        chooseGridSpacing(session_, cruncher_);
        session_.results.recomputed = true;
        return true;
    }

    void searchCategories() {
        const AnalysisSettings& settings = session_.analysis;
        // Built only now because it takes the extent times of the finished speed pass; the minimum
        // speed is converted from knots to km/h.
        context_.emplace(RunContext{session_.points.all(), settings, cruncher_,
                                    app_.minAnalysisSpeedKnots * kKmhPerKnot,
                                    session_.format == SourceFormat::Fit, session_.stopLimit,
                                    session_.results.extent.firstTimeMs, session_.results.extent.lastTimeMs});
        // Called once per pass, before any collection.
        search_.startPass();
        std::vector<int> categories;
        // Three modes, none of which includes gates. The first takes only the shown category. The
        // second takes every requested category plus the maximum when files count as one.
        // Otherwise only the shown category is taken, if it is not gates.
        if (services_.rankedCategoryOnly) {
            if (settings.currentCategory >= kCategoryMaximum && settings.currentCategory < kCategoryCount)
                categories.push_back(settings.currentCategory);
        } else if (filesCountAsOne(session_)) {
            // Searched from the highest category down, so the maximum comes last.
            for (int c = kCategoryCount - 1; c >= kCategoryMaximum; --c)
                if (c == kCategoryMaximum || settings.categoryRequested[static_cast<std::size_t>(c)] ||
                    (services_.rankEveryFile && c == settings.currentCategory))
                    categories.push_back(c);
        } else if (settings.currentCategory > kCategoryGates && settings.currentCategory < kCategoryCount) {
            // The gates category gets its rows and ranking from the gate analysis.
            categories.push_back(settings.currentCategory);
        }
        for (std::size_t k = 0; k < categories.size(); ++k) {
            services_.ui.showProgress(static_cast<long long>(k), static_cast<long long>(categories.size()));
            // Cancel is checked only between categories.
            if (services_.ui.cancelRequested()) return;
            const int c = categories[k];
            // Marked before the search, so a category that ran out of memory is still marked.
            session_.results.searched[static_cast<std::size_t>(c)] = true;
            if (!searchCategory(c)) {
                session_.results.outOfMemory = true;
                return;
            }
        }
    }

    SegmentRange rangeOf(int segment) const {
        const auto index = static_cast<std::size_t>(segment);
        const std::size_t first = segmentStarts_[index];
        // A negative count reads as 0, and the end is clamped to the session's points: first 100
        // with 50 points in a session of 120 gives 100..120.
        const auto count = static_cast<std::size_t>(std::max(session_.segments[index].pointCount, 0));
        return {first, std::min(first + count, session_.pointCount())};
    }

    bool validSegment(int segment) const {
        return segment >= 0 && static_cast<std::size_t>(segment) < session_.segments.size() &&
               session_.segments[static_cast<std::size_t>(segment)].pointCount >= 3;
    }

    bool collect(int category, int segment, CandidateList& candidates) {
        // A segment with fewer than 3 points is skipped, not treated as a failure.
        if (!validSegment(segment)) return true;
        const CollectOutcome outcome = search_.collectCandidates(*context_, category, rangeOf(segment), candidates);
        if (outcome == CollectOutcome::Collected) return true;
        services_.ui.showMessage(outcome == CollectOutcome::OutOfMemoryFirst ? kOutOfMemoryFirst : kOutOfMemoryGrowing);
        return false;
    }

    bool searchCategory(int category) {
        const std::vector<int>& selected = session_.selectedSegments;
        // One set serves every category and segment, so that its long lists are allocated once.
        CandidateSet& set = candidates_;
        // The two devices are collected, paired and taken once as a pair; no ranking is fed.
        if (twoDevices_) {
            set.startOver(true);
            if (validSegment(selected[0])) set.segment1 = rangeOf(selected[0]);
            if (validSegment(selected[1])) set.segment2 = rangeOf(selected[1]);
            if (!collect(category, selected[0], set.device1) || !collect(category, selected[1], set.device2))
                return false;
            set.pairDevices();
            takeRuns(category, set, {selected[0], selected[1]});
            estimateErrors(category);
            return true;
        }
        for (int segment : selected) {
            if (!validSegment(segment)) continue;
            set.startOver(false);
            set.segment1 = rangeOf(segment);
            if (!collect(category, segment, set.device1)) return false;
            // feedRanking and takeRuns each start with an empty list of taken runs.
            if (session_.fileCount > 1 ||
                (services_.rankEveryFile && category == session_.analysis.currentCategory))
                feedRanking(category, set, segment);
            takeRuns(category, set, {segment, segment});
        }
        // Done after all segments, since every segment's rows merge into the one table.
        estimateErrors(category);
        return true;
    }

    struct SegmentPair {
        int device1;
        int device2;
    };

    // Picks the next run and records it, with its leg, among the taken ones.
    std::optional<PickedRun> pickNext(int category, CandidateSet& set, SegmentPair segments,
                                      std::vector<TakenRun>& taken) {
        const std::optional<PickedRun> pick = search_.PickBestRun(*context_, category, set, taken);
        if (!pick) return pick;
        const Candidate& run = set.device1[pick->candidate];
        // The record keeps the end time from the shared points and the duration; a leg is added
        // only for one run per leg.
        TakenRun record{pick->candidate, context_->points[run.endIndex].timeMs, run.durationMs};
        if (RunOptions::forCategory(session_.analysis, category).oneRunPerLeg) {
            std::optional<Leg> leg = legOf(segments.device1, run.endIndex);
            if (leg && pick->partner) {
                const std::optional<Leg> other = legOf(segments.device2, set.device2[*pick->partner].endIndex);
                // Paired legs are joined: 10-50 s and 12-55 s give 10-55 s.
                if (other) leg = Leg{std::min(leg->startMs, other->startMs), std::max(leg->endMs, other->endMs)};
            }
            // When FindBreaks fails, the run is still taken, only without leg exclusion.
            if (leg) {
                record.hasLeg = true;
                record.legStartMs = leg->startMs;
                record.legEndMs = leg->endMs;
            }
        }
        taken.push_back(record);
        return pick;
    }

    std::optional<Leg> legOf(int segment, std::size_t endIndex) {
        const std::optional<Leg> leg = FindBreaks(*context_, rangeOf(segment), endIndex);
        if (!leg) services_.ui.showMessage(kFindBreaksError);
        return leg;
    }

    void feedRanking(int category, CandidateSet& set, int segment) {
        const int file = session_.fileOfSegment(static_cast<std::size_t>(segment));
        // An out-of-range file index gives an empty path.
        const std::string path = file >= 0 && static_cast<std::size_t>(file) < session_.filePaths.size()
                                     ? session_.filePaths[static_cast<std::size_t>(file)]
                                     : "";
        std::vector<TakenRun> taken;
        // At most rankingAverages runs, each entered with that count.
        for (int k = 0; k < session_.analysis.rankingAverages; ++k) {
            const std::optional<PickedRun> pick = pickNext(category, set, {segment, segment}, taken);
            if (!pick) break;
            AddToRanking(session_, app_, fileNameOfPath(path), pick->speed, session_.analysis.rankingAverages);
        }
    }

    BestRun rowOf(const CandidateSet& set, const PickedRun& pick) const {
        const Candidate& run = set.device1[pick.candidate];
        BestRun row;
        row.speed = pick.speed;
        row.speed1 = run.speed;
        row.endTimeMs = context_->points[run.endIndex].timeMs;
        row.durationMs = run.durationMs;
        row.endIndex = static_cast<int>(run.endIndex);
        row.length = run.length;
        // With a partner, the speed is the pick's and the length is the mean of both devices'
        // lengths.
        if (pick.partner) {
            const Candidate& partner = set.device2[*pick.partner];
            row.speed2 = partner.speed;
            row.endIndex2 = static_cast<int>(partner.endIndex);
            row.length = (run.length + partner.length) / 2;
        }
        return row;
    }

    void takeRuns(int category, CandidateSet& set, SegmentPair segments) {
        // Rows are first sorted here and then merged into the category's table, which keeps the
        // rows of earlier segments; unfilled rows with speed 0 are skipped.
        std::vector<BestRun> list(static_cast<std::size_t>(rows_));
        std::vector<TakenRun> taken;
        for (int n = 0; n < rows_; ++n) {
            const std::optional<PickedRun> pick = pickNext(category, set, segments, taken);
            if (!pick) break;
            if (!SortBestSpeeds(list, rowOf(set, *pick))) services_.ui.showMessage(kSortBestSpeedsError);
        }
        const std::span<BestRun> table(session_.results.bestRuns.category(category), static_cast<std::size_t>(rows_));
        for (const BestRun& row : list)
            if (row.speed > 0 && !SortBestSpeedsA(table, row)) services_.ui.showMessage(kSortBestSpeedsAError);
    }

    // Once the category's rows are taken from every segment: each row is estimated once.
    void estimateErrors(int category) {
        if (!hasSpeedErrors(session_)) return;
        const std::span<BestRun> table(session_.results.bestRuns.category(category), static_cast<std::size_t>(rows_));
        estimateRunErrors(session_, category, table, twoDevices_);
    }

    Session& session_;
    const AppSettings& app_;
    const int rows_;
    AnalysisServices& services_;
    const std::vector<std::size_t> segmentStarts_;
    FastRunSearch fastSearch_;
    RunSearch& search_;
    const CCruncher cruncher_;
    // Empty until searchCategories builds it after the speed pass.
    std::optional<RunContext> context_;
    CandidateSet candidates_;
    bool twoDevices_ = false;
};

}  // namespace

void DetermineMaxSpeed(Session& session, const AppSettings& app, int maxRows, AnalysisServices& services) {
    const ReentryGuard guard(session.results.running);
    // A nested call returns without touching the results.
    if (!guard.entered()) return;
    BestRunAnalysis(session, app, maxRows, services).run();
}

}  // namespace velarun
