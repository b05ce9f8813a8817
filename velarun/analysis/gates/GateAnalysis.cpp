/*
 * Runs the gate analysis over the selected segments. GateAnalysis walks them in order, hands each
 * segment's point range to GatePassSearch, and gets every pass back through a callback that feeds
 * the report, the best-run rows of the gates category and the marked points. Rows and path lengths
 * are kept per file: starting the next file first closes the previous one with its summary,
 * ranking entries and status text, then clears the table. Several-gates mode ranks rows by time,
 * the other modes by speed.
 */
#include "velarun/analysis/gates/GateAnalysis.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "libs/text/OutputFile.h"
#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"
#include "velarun/analysis/gates/GatePassSearch.h"
#include "velarun/analysis/gates/GateReport.h"
#include "velarun/analysis/gates/GateTable.h"
#include "velarun/analysis/gates/GateTexts.h"
#include "velarun/analysis/report/Ranking.h"
#include "velarun/model/Format.h"
#include "velarun/model/SegmentStarts.h"

namespace velarun {

namespace {

class GateAnalysis {
public:
    // Members are built in declaration order: frame_ needs cruncher_, search_ needs frame_, and
    // paths_ needs pathStore_, so those declarations must keep their order. rows_ is the session's
    // gates-category table cut to maxRows, clamped to [0, kBestRunRows].
    GateAnalysis(Session& session, const AppSettings& app, int maxRows, UserInterface& ui, GateMode mode)
        : session_(session),
          app_(app),
          ui_(ui),
          mode_(mode),
          frame_(session.gates, cruncher_),
          search_(session, frame_, mode),
          report_(mode, session.gates, maxRows, session.analysis.rankingAverages),
          rows_(session.results.bestRuns.category(kCategoryGates),
                static_cast<std::size_t>(std::clamp(maxRows, 0, kBestRunRows))),
          paths_(pathStore_.data(), rows_.size()),
          byTime_(mode == GateMode::SeveralGates),
          feedsRanking_(session.analysis.currentCategory == kCategoryGates) {}

    void run() {
        if (feedsRanking_) ResetRanking(session_);
        session_.markedPoints.clear();
        clearTable();
        const std::vector<std::size_t> starts = segmentStarts(session_);
        for (const int segment : session_.selectedSegments) {
            // Segment indices outside the session are skipped.
            if (segment < 0 || static_cast<std::size_t>(segment) >= session_.segments.size()) continue;
            const int file = session_.fileOfSegment(static_cast<std::size_t>(segment));
            // Consecutive segments of one file share a table; a file that comes back after another
            // file starts with a fresh one.
            if (!file_ || *file_ != file) {
                finishFile();
                startFile(file);
            }
            const std::size_t first = starts[static_cast<std::size_t>(segment)];
            // A negative point count is taken as 0, and the end is capped at the session's point
            // count.
            const auto count =
                static_cast<std::size_t>(std::max(session_.segments[static_cast<std::size_t>(segment)].pointCount, 0));
            search_.searchSegment(first, std::min(first + count, session_.pointCount()),
                                  [this](const GatePass& pass) { addPass(pass); });
        }
        finishFile();
        report_.finish(session_.results.rankingText);
    }

    GateAnalysisOutcome outcome(bool withReport) const {
        GateAnalysisOutcome outcome;
        outcome.ran = true;
        if (withReport) outcome.report = report_.text();
        // Stops at the first empty row, so the result holds only filled rows.
        for (std::size_t k = 0; k < rows_.size() && !rows_[k].empty(); ++k) outcome.pathLengths.push_back(paths_[k]);
        outcome.crossingInstants = crossingInstants_;
        return outcome;
    }

private:
    void clearTable() {
        std::fill(rows_.begin(), rows_.end(), BestRun{});
        std::fill(paths_.begin(), paths_.end(), 0.0);
    }

    std::string pathOf(int file) const {
        return file >= 0 && static_cast<std::size_t>(file) < session_.filePaths.size()
                   ? session_.filePaths[static_cast<std::size_t>(file)]
                   : std::string();
    }

    void startFile(int file) {
        file_ = file;
        passesInFile_ = 0;
        clearTable();
        report_.startFile(pathOf(file));
    }

    void addPass(const GatePass& pass) {
        ++passesInFile_;
        report_.addPass(pass);
        BestRun row;
        row.speed = pass.speed;
        row.endTimeMs = pass.finishMs;
        row.durationMs = pass.durationMs;
        row.endIndex = pass.endIndex;
        row.length = static_cast<double>(pass.timeMs) / 1000;
        // The crossing record is taken from the first pass and from any pass that would beat the
        // current best row, checked before the row is inserted.
        if (isCourseMode(mode_) && (firstPass_ || beatsBestRow(rows_, row, byTime_))) crossingInstants_ = pass.instants;
        firstPass_ = false;
        insertGateRow(rows_, paths_, row, pass.path, byTime_);
        std::vector<int>& marked = session_.markedPoints;
        // Overlapping passes add only the points past the last one marked: passes over 10–20 and
        // then 15–30 mark 10 to 30, each once.
        const int from = marked.empty() ? pass.startIndex : std::max(pass.startIndex, marked.back() + 1);
        for (int k = from; k <= pass.endIndex; ++k) marked.push_back(k);
    }

    void finishFile() {
        // A file without passes adds no summary, ranking entries or status text.
        if (!file_ || passesInFile_ == 0) return;
        const bool withErrors = hasSpeedErrors(session_);
        if (withErrors) estimateRunErrors(session_, kCategoryGates, rows_, false);
        report_.addSummary(rows_, paths_, withErrors);
        if (feedsRanking_) feedRanking();
        if (!isCourseMode(mode_) && !rows_.empty() && rows_.front().speed > 0) showBestSpeed();
    }

    void feedRanking() {
        const std::string name = fileNameOfPath(pathOf(*file_));
        const int n = session_.analysis.rankingAverages;
        // At most rankingAverages rows are added, stopping at the first empty row; in
        // several-gates mode the row's length (the pass time in seconds) is ranked instead of its
        // speed.
        for (int k = 0; k < n && static_cast<std::size_t>(k) < rows_.size(); ++k) {
            const BestRun& row = rows_[static_cast<std::size_t>(k)];
            if (row.empty()) break;
            AddToRanking(session_, app_, name, byTime_ ? row.length : row.speed, n);
        }
    }

    void showBestSpeed() {
        const double L = frame_.trackLength();
        const double best = rows_.front().speed;
        const double path = paths_.front();
        // The last value scales the best speed by the ratio of path to track length: L = 500, path
        // = 520 and best = 30 give 31.2.
        ui_.setStatusText(format(gate_texts::kMaxSpeedStatus, L, best, L * 3.6 / best, path, path / L * best));
    }

    Session& session_;
    const AppSettings& app_;
    UserInterface& ui_;
    const GateMode mode_;
    const CCruncher cruncher_;
    const GateFrame frame_;
    GatePassSearch search_;
    GateReport report_;
    const std::span<BestRun> rows_;
    std::array<double, kBestRunRows> pathStore_{};
    const std::span<double> paths_;
    std::vector<std::int64_t> crossingInstants_;
    const bool byTime_;
    const bool feedsRanking_;
    std::optional<int> file_;
    int passesInFile_ = 0;
    bool firstPass_ = true;
};

}  // namespace

bool GateAnalysisApplies(const Session& session) {
    return session.pointCount() >= 2 && gateModeOf(session.gates) != GateMode::None;
}

GateAnalysisOutcome AnalyseGates(Session& session, const AppSettings& app, int maxRows, UserInterface& ui,
                                 bool withReport) {
    if (!GateAnalysisApplies(session)) return {};
    GateAnalysis analysis(session, app, maxRows, ui, gateModeOf(session.gates));
    analysis.run();
    return analysis.outcome(withReport);
}

void SaveGateReport(Session& session, const AppSettings& app, int maxRows, UserInterface& ui,
                    const std::optional<std::string>& path) {
    // The report text is built only when a path was given, but a cancelled dialog still runs the
    // analysis and updates the session.
    const GateAnalysisOutcome outcome = AnalyseGates(session, app, maxRows, ui, path.has_value());
    if (outcome.ran && path) writeTextFile(*path, outcome.report);
}

}  // namespace velarun
