#pragma once

#include <cstdint>

#include <QObject>
#include <QString>

#include "velarun/ui/plots/PlotInputs.h"

namespace velarun {

// The document's side of its plots: what they draw from, and the signals by which a plot tells
// the others and the window what the person changed. The window owns the session, the settings
// and the plot state; it connects these signals to its own refresh and analysis.
class PlotHub : public QObject {
    Q_OBJECT
public:
    PlotHub(Session& session, AppSettings& app, PlotSettings& plots, QObject* parent = nullptr)
        : QObject(parent), session_(session), app_(app), plots_(plots) {}

    Session& session() { return session_; }
    AppSettings& app() { return app_; }
    PlotSettings& plots() { return plots_; }
    PlotInputs inputs() const { return {session_, app_, plots_}; }

    // Something the cached layers show changed: every plot rebuilds them.
    void rebuild() { emit backgroundChanged(); }
    // The analysis ran again: diagrams prepare their data again and the plots rebuild.
    void analysisDone() {
        emit analysed();
        emit backgroundChanged();
    }
    // Only the overlay changed (highlight, satellites, "Dop.", "Acc").
    void repaint() { emit overlayChanged(); }

    // N and B: the highlighted point one step on or back; refused past either end of the array
    // or outside the speed plot's time range.
    bool stepHighlight(int delta);
    // The highlighted point becomes `index` (a click in the speed plot): the marked list is that
    // one point.
    void highlightOnly(int index);

    // O, K and L: the line style and the two colours step on; every plot rebuilds.
    void nextLineStyle();
    void nextBackgroundColour();
    void nextLineColour();

    void showStatus(const QString& text) { emit statusText(text); }

signals:
    void analysed();
    void backgroundChanged();
    void overlayChanged();
    void highlightChanged(int index);
    void statusText(const QString& text);
    // Two Shift-clicks in the speed plot set the limits: the analysis must run again.
    void timeLimitsSet();
    // Ctrl+F in a plot: the window registers (or unregisters) the background picture with the
    // track plot's current placement.
    void registerImageRequested();
    // Z, U, "<" and ">" in any plot zoom the background picture of the track plot.
    void imageZoomRequested(bool zoomIn);
    // The settings changed (line style, colours): the window stores them.
    void settingsChanged();

private:
    Session& session_;
    AppSettings& app_;
    PlotSettings& plots_;
};

}  // namespace velarun
