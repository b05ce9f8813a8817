#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>

#include "velarun/model/Waypoint.h"

class QListWidget;

namespace velarun::ui {

// "Waypoints - Select Gates": picks a start and a finish among the loaded waypoints. The list
// marks the chosen ones; OK with both chosen gives the pair.
class WaypointGatesDialog : public QDialog {
    Q_OBJECT
public:
    WaypointGatesDialog(const std::vector<Waypoint>& waypoints, std::function<void()> saveWaypoints,
                        QWidget* parent = nullptr);

    std::optional<int> start() const { return start_; }
    std::optional<int> finish() const { return finish_; }

private:
    void take(std::optional<int>& which);
    void fill();

    const std::vector<Waypoint>& waypoints_;
    QListWidget* list_ = nullptr;
    std::optional<int> start_;
    std::optional<int> finish_;
};

}  // namespace velarun::ui
