/*
 * Keeps the file tree's check states and the session's selection lists in step after each click in
 * the tree. SyncSegmentSelection resizes the check vectors to the session's current counts,
 * applies the clicked item's rule through applyChange, then rebuilds selectedSegments in the order
 * segments were chosen and selectedFiles from the file checks. allChecked gives the state after
 * loading.
 */
#include "velarun/load/SegmentSelection.h"

#include <algorithm>

namespace velarun {

namespace {

int fileOfSegment(const Session& session, std::size_t segment) {
    // A segment with no known file (negative) is counted as file 0.
    return std::max(session.fileOfSegment(segment), 0);
}

void setAll(SegmentTreeChecks& checks, bool checked) {
    checks.root = checked;
    std::fill(checks.files.begin(), checks.files.end(), checked);
    std::fill(checks.segments.begin(), checks.segments.end(), checked);
}

void applyChange(const Session& session, SegmentTreeChecks& checks, const TreeChange& change) {
    const auto index = static_cast<std::size_t>(change.index);
    switch (change.item) {
        case TreeChange::Item::Root:
            // The root's new state is already in checks.root and is copied to every file and
            // segment.
            setAll(checks, checks.root);
            break;
        case TreeChange::Item::File:
            // Only unchecking a file has an effect: it unchecks all of its segments. Checking a
            // file checks none of them.
            if (index >= checks.files.size() || checks.files[index]) break;
            for (std::size_t s = 0; s < checks.segments.size(); ++s)
                if (fileOfSegment(session, s) == change.index) checks.segments[s] = false;
            break;
        case TreeChange::Item::Segment:
            // Checking a segment also checks its file and the root; unchecking one changes
            // neither.
            if (index >= checks.segments.size() || !checks.segments[index]) break;
            if (const auto file = static_cast<std::size_t>(fileOfSegment(session, index)); file < checks.files.size())
                checks.files[file] = true;
            checks.root = true;
            break;
    }
}

}  // namespace

SegmentTreeChecks SegmentTreeChecks::allChecked(const Session& session) {
    SegmentTreeChecks checks;
    checks.files.assign(static_cast<std::size_t>(std::max(session.fileCount, 0)), true);
    checks.segments.assign(session.segments.size(), true);
    return checks;
}

bool SyncSegmentSelection(Session& session, SegmentTreeChecks& checks, const TreeChange& change) {
    // Files or segments added since the last call start unchecked.
    checks.files.resize(static_cast<std::size_t>(std::max(session.fileCount, 0)), false);
    checks.segments.resize(session.segments.size(), false);
    applyChange(session, checks, change);

    std::vector<int>& selected = session.selectedSegments;
    // Checking the root resets the selection to segment index order.
    if (change.item == TreeChange::Item::Root && checks.root) {
        selected.clear();
        for (std::size_t s = 0; s < checks.segments.size(); ++s) selected.push_back(static_cast<int>(s));
    }
    // Keep the order in which segments were chosen: drop the unchecked ones, append new ones.
    std::vector<int> kept;
    std::vector<bool> isKept(checks.segments.size(), false);
    auto keep = [&](std::size_t s) {
        if (!checks.segments[s] || isKept[s]) return;
        isKept[s] = true;
        kept.push_back(static_cast<int>(s));
    };
    // Earlier picks come first in their old order, then the remaining checked segments in index
    // order; out-of-range and duplicate entries are dropped. Example: selected {3, 1} with
    // segments 0 to 3 checked gives {3, 1, 0, 2}.
    for (int s : selected)
        if (s >= 0 && static_cast<std::size_t>(s) < checks.segments.size()) keep(static_cast<std::size_t>(s));
    for (std::size_t s = 0; s < checks.segments.size(); ++s) keep(s);
    selected = std::move(kept);

    session.selectedFiles.clear();
    for (std::size_t f = 0; f < checks.files.size(); ++f)
        if (checks.files[f]) session.selectedFiles.push_back(static_cast<int>(f));
    return selected.size() == 1;
}

bool selectionActive(const Session& session, const SegmentTreeChecks& checks) {
    return checks.root && !session.selectedFiles.empty();
}

}  // namespace velarun
