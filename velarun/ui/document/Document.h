#pragma once

#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "velarun/devices/DownloadCommands.h"
#include "velarun/load/SegmentSelection.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/session/OpenAndAnalyse.h"
#include "velarun/system/SystemClock.h"
#include "velarun/ui/document/DisplaySwitches.h"

class QWidget;

namespace velarun::ui {

class QtUserInterface;

// One open document: its Session and the view state that belongs to the data (the file tree's
// check states). Every change to the data goes through here, runs on a worker thread behind a
// progress dialog and ends with changed(), after which views read the session again.
//
// Features that add commands use this API: read session(), change settings on mutableSession()
// and call reanalyse() (or reload() for settings that act while reading).
class Document : public QObject {
    Q_OBJECT
public:
    Document(AppSettings& app, QtUserInterface& ui, QObject* parent = nullptr);

    // The window the progress dialog and messages belong to.
    void setWindow(QWidget* window) { window_ = window; }

    // Loads the files and analyses them. The document keeps its data unless this returns Opened.
    OpenOutcome open(const std::vector<std::string>& files);
    // Fills this new document from a logger: the port dialog, then the console tool's file
    // loaded or the device's session completed and analysed (on a worker thread). The document
    // keeps its data unless this returns true.
    bool downloadTracks(const TrackPortDialog& portDialog);
    // Loads the document's own files again (a setting that acts while reading changed).
    OpenOutcome reload();
    // Runs the analysis again with the current settings, and the gate analysis while gates are
    // set (after every switch, the selection, time limits, deleted points, the filter dialog).
    void reanalyse();
    // The analysis again without the gate analysis ("Altitude" and "Constrain" leave the gate
    // results as they were).
    void reanalyseWithoutGates();
    // Only the gate analysis (after a gate command, or when the gates category is chosen).
    void analyseGates();
    // Gates were placed, moved or widened in the plot: the analysis again when it is confined to
    // the gate corridor, else only the gate analysis.
    void gatesEdited();

    const Session& session() const { return session_; }
    // For settings changes; call reanalyse() or reload() afterwards.
    Session& mutableSession() { return session_; }
    AppSettings& app() { return app_; }
    const AppSettings& app() const { return app_; }
    QtUserInterface& ui() { return ui_; }

    SegmentTreeChecks& treeChecks() { return checks_; }
    // A check box of the file tree changed: the selection follows and the analysis runs again.
    void changeTreeCheck(const TreeChange& change, bool checked);

    // What the view draws and which optional list columns it shows.
    DisplaySwitches& display() { return display_; }
    const DisplaySwitches& display() const { return display_; }

    // The window title: the first file's name.
    QString title() const;

signals:
    // The data or the results changed: views read the session again.
    void changed();

private:
    void afterLoad();
    void runAnalysis(bool withGates);

    AppSettings& app_;
    QtUserInterface& ui_;
    QWidget* window_ = nullptr;
    SystemClock clock_;
    Session session_;
    SegmentTreeChecks checks_;
    DisplaySwitches display_;
};

}  // namespace velarun::ui
