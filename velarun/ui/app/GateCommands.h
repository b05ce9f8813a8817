#pragma once

#include <functional>
#include <memory>
#include <span>

#include <QObject>

#include "velarun/platform/HttpClient.h"
#include "velarun/platform/SettingsStore.h"
#include "velarun/ui/dialogs/GateTexts.h"

class QAction;
class QMenu;
class QWidget;

namespace velarun::ui {

class Document;
class MainWindow;

// The gate commands of the Extras menu and the view's context menu: track length and gate width,
// entry gate and several gates, delete, load, save and the buoy positions. Each gate change runs
// the gate analysis where the program does; saving a start and finish pair also hands it to the
// gate register (which sends only when the user switched it on).
class GateCommands : public QObject {
    Q_OBJECT
public:
    GateCommands(MainWindow& window, std::unique_ptr<SettingsStore> settings, std::unique_ptr<HttpClient> http);
    ~GateCommands() override;

private:
    void addCommands();
    QMenu* valueMenu(const char* title, std::span<const gate_texts::MenuValue> items, double (*value)(const Document&),
                     void (GateCommands::*set)(double));
    QAction* add(const char* text, void (GateCommands::*slot)(), std::function<bool(const Document&)> enabled,
                 std::function<bool(const Document&)> checked = {});

    void setTrackLength(double metres);
    void setGateWidth(double metres);
    void setEntryGate();
    void setMultipleGates();
    void deleteGates();
    void loadGates();
    void saveGates();
    void showBuoyPositions();
    // The gates category is shown, its results computed again.
    void showGates(Document& document);

    MainWindow& window_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<HttpClient> http_;
};

// After waypoints were loaded (from a file or a device): the "Waypoints - Select Gates" dialog,
// when there are at least two. A start and finish chosen there become the gates, whose results
// are then shown. True when gates were set.
bool chooseGatesFromWaypoints(Document& document, QWidget* parent);

}  // namespace velarun::ui
