#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/ui/document/DisplaySwitches.h"

namespace velarun::ui {

// The columns the point list can have, in their order.
enum class PointColumn {
    Number,
    Time,
    Step,
    Speed,
    SpeedError,
    Acceleration,
    Sats,
    Hdop,
    CourseOrDoppler,
    CourseError,
    Altitude,
    VerticalSpeed,
    VerticalSpeedError,
};

// Colour of a row, from the point's analysis status.
struct RowColour {
    int red = 255;
    int green = 255;
    int blue = 255;
    bool operator==(const RowColour&) const = default;
};

// The unit label of speeds: "[km/h]", "[mph]" or "[knots]" by the display divisor.
std::string speedUnitLabel(double unitFactor);

// Everything the point list shows, as texts, for one document and its switches.
class PointListFormat {
public:
    PointListFormat(const Session& session, const AppSettings& app, bool sats, const DisplaySwitches& display);

    const std::vector<PointColumn>& columns() const { return columns_; }
    std::string header(PointColumn column) const;
    std::string cell(PointColumn column, std::size_t index) const;
    RowColour colour(std::size_t index) const;

private:
    double speedError(const TrackPoint& point) const;
    std::size_t segmentFirstPoint(std::size_t index) const;

    const Session& session_;
    const AppSettings& app_;
    std::vector<PointColumn> columns_;
    bool deviceSpeeds_ = false;
};

// Rows of the point list: how many there are and which point the first one shows.
struct PointListWindow {
    std::size_t firstPoint = 0;
    std::size_t rows = 0;
};

inline constexpr std::size_t kMaxPointRows = 1000;

// The list holds the points of the selected segments, at most 1000 rows. With marked points it
// starts a quarter of the rows before the first one, but inside that point's segment and not so
// late that it would run past the segment's end.
PointListWindow pointListWindow(const Session& session);

// The status-bar text of a selected point: number, UTC time, position in degrees, minutes and
// seconds, altitude, bearing from the previous point and, when it has one, its speed.
std::string pointStatusText(const Session& session, std::size_t index);

}  // namespace velarun::ui
