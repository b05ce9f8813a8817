#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/ui/document/DisplaySwitches.h"

namespace velarun::ui {

enum class BestColumn { Rank, Time, Length, Speed, Error, MeanSdop, Claim, Gps1, Gps2, Diff, Min, Max, MeanSats, MeanHdop, MeanAcc };

// What the points of one best run show: means and extremes over the run's points.
struct RunPointFigures {
    double meanSpeedError = 0.0;  // km/h
    double minSpeed = 0.0;        // km/h
    double maxSpeed = 0.0;
    double meanSats = 0.0;
    double meanHdop = 0.0;
    double meanAcceleration = 0.0;  // m/s², of the steps inside the run
};

// The points of a run: from its end point back over its duration.
RunPointFigures runPointFigures(const Session& session, const BestRun& run);

// Everything the best-speed list shows for the current result mode, as texts.
class BestSpeedFormat {
public:
    BestSpeedFormat(const Session& session, int maxRows, bool sats, const DisplaySwitches& display);

    const std::vector<BestColumn>& columns() const { return columns_; }
    std::size_t rowCount() const { return rows_; }
    std::string header(BestColumn column) const;
    std::string cell(BestColumn column, std::size_t row) const;
    // "Avg 2:", "Avg 3:", "Avg 5:": the mean speed of the first n rows in the display unit.
    std::string average(int n) const;

private:
    const BestRun& run(std::size_t row) const;

    const Session& session_;
    int category_ = 0;
    std::vector<BestColumn> columns_;
    std::size_t rows_ = 0;
    bool twoDevices_ = false;
};

}  // namespace velarun::ui
