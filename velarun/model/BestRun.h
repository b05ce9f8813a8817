#pragma once

#include <cstdint>
#include <vector>

#include "velarun/model/AnalysisSettings.h"

namespace velarun {

inline constexpr int kBestRunRows = 100;

// One result row. An end time of 0 marks an empty row.
struct BestRun {
    double speed = 0.0;   // km/h; with two devices the mean of the two
    double speed1 = 0.0;  // device 1 (two-device mode)
    double speed2 = 0.0;  // device 2
    std::int64_t endTimeMs = 0;
    std::uint32_t durationMs = 0;
    int endIndex = 0;
    int endIndex2 = 0;
    // Metres; for distance categories with interpolation the interpolated duration in seconds.
    double length = 0.0;
    double error = 0.0;  // km/h, estimated by the analysis when the speeds come with their accuracy
    double error2 = 0.0;

    bool empty() const { return endTimeMs == 0; }
};

// kBestRunRows rows for each result category, fastest first, empty rows after the filled ones.
class BestRunTable {
public:
    BestRunTable() : rows_(static_cast<std::size_t>(kCategoryCount * kBestRunRows)) {}

    BestRun* category(int c) { return rows_.data() + static_cast<std::ptrdiff_t>(c) * kBestRunRows; }
    const BestRun* category(int c) const { return rows_.data() + static_cast<std::ptrdiff_t>(c) * kBestRunRows; }
    BestRun& at(int c, int row) { return category(c)[row]; }
    const BestRun& at(int c, int row) const { return category(c)[row]; }
    void clear() { rows_.assign(rows_.size(), BestRun{}); }

private:
    std::vector<BestRun> rows_;
};

}  // namespace velarun
