/*
 * Builds the gate commands into the Extras menu and the view's context menu, and carries them out
 * on the active document. add and valueMenu create each QAction, connect it to a member slot and
 * register an enable rule with the window. MainWindow::updateCommands evaluates those rules
 * against the active document, while the value menus set their check marks just before they open.
 * Each slot edits the session's GateSetup and then either reruns the gate analysis through the
 * document or emits its changed signal, so that the rules are evaluated again.
 * chooseGatesFromWaypoints turns a start and finish picked among the session's waypoints into the
 * first gate pair.
 */
#include "velarun/ui/app/GateCommands.h"

#include <algorithm>
#include <chrono>
#include <span>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/gatefiles/GateFileCommands.h"
#include "velarun/analysis/gates/GateCorners.h"
#include "velarun/export/Waypoints.h"
#include "velarun/export/upload/GateRegister.h"
#include "velarun/export/upload/UploadTarget.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/dialogs/GateTexts.h"
#include "velarun/ui/dialogs/WaypointGatesDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/platform/QtUserInterface.h"
#include "velarun/ui/view/FormView.h"

namespace velarun::ui {

namespace texts = gate_texts;

namespace {

QString commandText(const char* text) { return QString::fromUtf8(text); }

// The enable rule of the value menus and of the entry and multiple gate commands is a track with
// at least one point.
bool loaded(const Document& d) { return d.session().pointCount() > 0; }
int gatePoints(const Document& d) { return d.session().gates.gatePointCount; }

double trackLengthOf(const Document& d) { return d.session().gates.trackLength; }
double gateWidthOf(const Document& d) { return d.session().gates.gateWidth; }

}  // namespace

// Takes ownership of the settings store and the HTTP client, which only saveGates uses. It is
// parented to the window, so Qt deletes it with the window. The commands are added at once, so the
// window must already have its Extras menu.
GateCommands::GateCommands(MainWindow& window, std::unique_ptr<SettingsStore> settings,
                           std::unique_ptr<HttpClient> http)
    : QObject(&window), window_(window), settings_(std::move(settings)), http_(std::move(http)) {
    addCommands();
}

GateCommands::~GateCommands() = default;

// Each action is one QAction shared by the Extras menu and the context menu, so a single rule
// enables both. With a checked function, the rule also sets the check mark, which is refreshed at
// every updateCommands. Both functions are captured by value, since the parameters end with this
// call.
QAction* GateCommands::add(const char* text, void (GateCommands::*slot)(), std::function<bool(const Document&)> enabled,
                           std::function<bool(const Document&)> checked) {
    QMenu* extras = window_.menu(MainWindow::Menu::Extras);
    QAction* action = extras->addAction(commandText(text));
    action->setObjectName(commandText(text));
    connect(action, &QAction::triggered, this, slot);
    window_.addToContextMenu(action);
    if (checked) {
        action->setCheckable(true);
        // The check mark follows the document whenever the commands are brought up to date.
        window_.addRule(action, [action, enabled, checked](const Document& d) {
            action->setChecked(checked(d));
            return enabled(d);
        });
    } else {
        window_.addRule(action, std::move(enabled));
    }
    return action;
}

// Adds one checkable action per item, and choosing one calls the setter with that item's value in
// metres. The submenu as a whole follows the loaded rule; its items have no rule of their own.
QMenu* GateCommands::valueMenu(const char* title, std::span<const gate_texts::MenuValue> items,
                               double (*value)(const Document&), void (GateCommands::*set)(double)) {
    QMenu* extras = window_.menu(MainWindow::Menu::Extras);
    QMenu* menu = extras->addMenu(commandText(title));
    menu->menuAction()->setObjectName(commandText(title));
    window_.addToContextMenu(menu->menuAction());
    window_.addRule(menu->menuAction(), loaded);
    for (const texts::MenuValue& item : items) {
        QAction* action = menu->addAction(commandText(item.text));
        action->setObjectName(QString("%1 %2").arg(commandText(title), commandText(item.text)));
        action->setCheckable(true);
        const double metres = item.value;
        connect(action, &QAction::triggered, this, [this, set, metres] { (this->*set)(metres); });
    }
    // A check at the current value, in the menu bar and in the context menu alike.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, value, items] {
        const Document* document = window_.activeDocument();
        const QList<QAction*> actions = menu->actions();
        for (std::size_t k = 0; k < items.size() && k < static_cast<std::size_t>(actions.size()); ++k)
            actions[static_cast<qsizetype>(k)]->setChecked(document != nullptr && value(*document) == items[k].value);
    });
    return menu;
}

// The calls run in the order of the entries, after a separator. The final updateCommands applies
// the new rules at once rather than waiting for the next document change.
void GateCommands::addCommands() {
    window_.menu(MainWindow::Menu::Extras)->addSeparator();
    valueMenu(texts::kTrackLengthMenu, texts::kTrackLengths, trackLengthOf, &GateCommands::setTrackLength);
    valueMenu(texts::kGateWidthMenu, texts::kGateWidths, gateWidthOf, &GateCommands::setGateWidth);
    add(texts::kSetEntryGate, &GateCommands::setEntryGate, loaded,
        [](const Document& d) { return d.session().gates.entryGate; });
    add(texts::kSetMultipleGates, &GateCommands::setMultipleGates, loaded,
        [](const Document& d) { return d.session().gates.multipleGates; });
    // Deleting needs one gate point, while saving and the buoy positions need two, a full start
    // and finish pair. Loading is refused while averageTwoUnits is set.
    add(texts::kDeleteGates, &GateCommands::deleteGates, [](const Document& d) { return gatePoints(d) >= 1; })
        ->setShortcut(QKeySequence(Qt::Key_D));
    add(texts::kLoadGates, &GateCommands::loadGates, [](const Document& d) { return !d.session().averageTwoUnits; })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    add(texts::kSaveGates, &GateCommands::saveGates, [](const Document& d) { return gatePoints(d) >= 2; })
        ->setShortcut(QKeySequence(Qt::Key_G));
    add(texts::kShowBuoyPositions, &GateCommands::showBuoyPositions, [](const Document& d) { return gatePoints(d) >= 2; });
    window_.updateCommands();
}

// The gate analysis reruns only with a full pair of gate points. With fewer, the value is only
// stored for a later analysis and no changed signal is emitted.
void GateCommands::setTrackLength(double metres) {
    Document* document = window_.activeDocument();
    if (document == nullptr) return;
    document->mutableSession().gates.trackLength = metres;
    if (gatePoints(*document) >= 2) document->analyseGates();
}

// Follows the same rule as setTrackLength, for the gate width.
void GateCommands::setGateWidth(double metres) {
    Document* document = window_.activeDocument();
    if (document == nullptr) return;
    document->mutableSession().gates.gateWidth = metres;
    if (gatePoints(*document) >= 2) document->analyseGates();
}

void GateCommands::showGates(Document& document) {
    document.mutableSession().analysis.currentCategory = kCategoryGates;
    document.analyseGates();
}

// Works as a toggle. Example: with the entry gate on and 4 gate points, the count drops to 2 and,
// unless averageTwoUnits is set, the gates are analysed and shown; with 1 point the count stays 1
// and only changed is emitted. Turning it on switches multiple gates off, as the two modes exclude
// each other.
void GateCommands::setEntryGate() {
    Document* document = window_.activeDocument();
    if (document == nullptr) return;
    GateSetup& gates = document->mutableSession().gates;
    if (gates.entryGate) {
        // Set or only armed: the entry gate goes, the start and finish stay.
        gates.entryGate = false;
        gates.gatePointCount = std::min(gates.gatePointCount, 2);
        if (gates.gatePointCount >= 2 && !document->session().averageTwoUnits) {
            showGates(*document);
            return;
        }
    } else {
        // Its two points are placed on the plot next.
        gates.entryGate = true;
        gates.multipleGates = false;
    }
    emit document->changed();
}

// Works as a toggle as well. Turning it off with 6 gate points cuts the count to 2 and reruns the
// analysis. With exactly 2 points nothing was cut, so changed alone refreshes the menus.
void GateCommands::setMultipleGates() {
    Document* document = window_.activeDocument();
    if (document == nullptr) return;
    GateSetup& gates = document->mutableSession().gates;
    if (!gates.multipleGates) {
        // Further gates are placed on the plot next.
        gates.multipleGates = true;
        gates.entryGate = false;
        emit document->changed();
        return;
    }
    gates.multipleGates = false;
    const bool cut = gates.gatePointCount > 2;
    gates.gatePointCount = std::min(gates.gatePointCount, 2);
    // The results of the course just removed must not stay on show.
    if (cut && gates.gatePointCount >= 2)
        document->analyseGates();
    else
        emit document->changed();
}

// Removes all gate points, and with them the limit of the analysis to the gates. If the gates
// category is on show, the view moves to the 10 s category: results that were limited to the gates
// are recomputed for the whole track with that category requested; otherwise only the view's mode
// switches. Outside the gates category, a reanalysis runs only when the results had been limited.
void GateCommands::deleteGates() {
    Document* document = window_.activeDocument();
    if (document == nullptr) return;
    Session& session = document->mutableSession();
    session.gates.gatePointCount = 0;
    const bool constrained = session.analysis.constrainToGates;
    session.analysis.constrainToGates = false;
    FormView* view = window_.activeView();
    if (session.analysis.currentCategory == kCategoryGates && view != nullptr) {
        if (constrained) {
            session.analysis.currentCategory = kCategory10s;
            session.analysis.categoryRequested[kCategory10s] = true;
            document->reanalyse();
        } else {
            view->selectResultMode(kCategory10s);
            emit document->changed();  // the menus follow the gates that are gone
        }
        return;
    }
    if (constrained)
        document->reanalyse();
    else
        emit document->changed();
}

// The slot checks averageTwoUnits itself, in addition to the enable rule. When LoadGates returns
// true the gate analysis runs; when it returns false, changed refreshes the commands.
void GateCommands::loadGates() {
    Document* document = window_.activeDocument();
    if (document == nullptr || document->session().averageTwoUnits) return;
    if (LoadGates(document->mutableSession().gates, window_.userInterface()))
        document->analyseGates();
    else
        emit document->changed();  // the previous gates are gone when the file could not be read
}

// The upload configuration is read from the settings at every save, so a change takes effect on
// the next save. The register hook receives the session, that configuration and the HTTP client.
void GateCommands::saveGates() {
    Document* document = window_.activeDocument();
    if (document == nullptr || gatePoints(*document) < 2) return;
    const UploadConfig config = ReadUploadConfig(*settings_);
    SaveGates(document->session().gates, window_.userInterface(),
              gateRegisterHook(document->session(), config, *http_));
}

void GateCommands::showBuoyPositions() {
    Document* document = window_.activeDocument();
    // Requires a start and finish pair, the same test as the enable rule.
    if (document == nullptr || gatePoints(*document) < 2) return;
    // The text carries its degree signs as Latin-1 bytes; the message box reads UTF-8.
    const std::string text = buoyPositionsText(document->session().gates, CCruncher());
    window_.userInterface().showMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).toStdString());
}

// The waypoints are copied so the dialog and its save callback work on a list that edits to the
// session cannot change. The callback captures by reference, which holds because the dialog ends
// within this function. It saves the list stamped with the current time in whole seconds since the
// epoch.
bool chooseGatesFromWaypoints(Document& document, QWidget* parent) {
    const std::vector<Waypoint> waypoints = document.session().waypoints;
    if (waypoints.size() < 2) return false;
    QtUserInterface& ui = document.ui();
    WaypointGatesDialog dialog(
        waypoints,
        [&] {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::system_clock::now().time_since_epoch());
            SaveWaypoints(waypoints, ui, now.count());
        },
        parent);
    // Cancelling, or leaving the start or finish unset, leaves the session untouched.
    if (dialog.exec() != QDialog::Accepted || !dialog.start() || !dialog.finish()) return false;
    Session& session = document.mutableSession();
    const Waypoint& start = waypoints[static_cast<std::size_t>(*dialog.start())];
    const Waypoint& finish = waypoints[static_cast<std::size_t>(*dialog.finish())];
    // The start becomes gate point 0 and the finish gate point 1. Setting the count to 2 drops any
    // further gates, and the gates category is selected before the analysis runs.
    session.gates.latitude[0] = start.latitude;
    session.gates.longitude[0] = start.longitude;
    session.gates.latitude[1] = finish.latitude;
    session.gates.longitude[1] = finish.longitude;
    session.gates.gatePointCount = 2;
    session.analysis.currentCategory = kCategoryGates;
    document.analyseGates();
    return true;
}

}  // namespace velarun::ui
