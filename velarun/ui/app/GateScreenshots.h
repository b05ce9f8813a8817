#pragma once

#include <QString>

namespace velarun::ui {

class MainWindow;

// Screenshot states of the gates: "gates:FILE" reads a gate file into the active document and
// shows the gates category; "gatezoom:F" zooms the track plot by F around the first gate pair
// and saves the plot alone. False for any other state.
bool grabGateState(MainWindow& window, const QString& state, const QString& path);

}  // namespace velarun::ui
