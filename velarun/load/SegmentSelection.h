#pragma once

#include <vector>

#include "velarun/model/Session.h"

namespace velarun {

// Check states of the file tree: a root item, one item per file, one per segment.
struct SegmentTreeChecks {
    bool root = true;
    std::vector<bool> files;
    std::vector<bool> segments;

    // Everything checked, as after loading.
    static SegmentTreeChecks allChecked(const Session& session);
};

// What the person just changed in the tree.
struct TreeChange {
    enum class Item { Root, File, Segment } item = Item::Root;
    int index = 0;
};

// Brings the check states and the session's file and segment selection in line after a
// change. Returns true when exactly one segment is left selected (the plots then reset their
// time window and scaling). The caller reruns the analysis.
bool SyncSegmentSelection(Session& session, SegmentTreeChecks& checks, const TreeChange& change);

// Whether the analysis has anything to work on: the root is checked and a file is selected.
bool selectionActive(const Session& session, const SegmentTreeChecks& checks);

}  // namespace velarun
