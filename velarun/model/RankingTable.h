#pragma once

#include <array>
#include <string>
#include <vector>

namespace velarun {

inline constexpr int kMaxRankingFiles = 200;
inline constexpr int kMaxRankingValues = 5;

// The best values of one file in the cross-file ranking. Values are single precision, as the
// ranking has always kept them; 0 is an empty slot.
struct RankingEntry {
    std::string fileName;
    std::array<float, kMaxRankingValues> values{};
};

struct RankingTable {
    std::vector<RankingEntry> entries;  // in the order the files were first entered
};

}  // namespace velarun
