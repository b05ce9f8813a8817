/*
 * Holds the open session and replaces it only on the GUI thread. A load fills a separate Session
 * on a worker through runInBackground and is moved in only on success. An analysis runs on
 * session_ itself while the window's input and repainting are held back. Every successful change
 * ends in changed(), and after a load, afterLoad first resets the tree checks to all checked.
 */
#include "velarun/ui/document/Document.h"

#include <QFileInfo>

#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/ui/document/BackgroundWork.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun::ui {

Document::Document(AppSettings& app, QtUserInterface& ui, QObject* parent) : QObject(parent), app_(app), ui_(ui) {}

OpenOutcome Document::open(const std::vector<std::string>& files) {
    OpenOutcome outcome = OpenOutcome::Failed;
    // The worker fills its own document; this one changes only on the GUI thread, so a view
    // painting meanwhile reads consistent data.
    Session loaded;
    OpenRequest request;
    request.files = files;
    request.prepare = [this](Session& fresh) { fresh.minSpeedKnots = app_.minReadSpeedKnots; };
    // The worker gets a copy of the settings, so it reads a fixed snapshot rather than app_
    // itself.
    const AppSettings app = app_;
    runInBackground(window_, ui_, tr("Loading..."), true, [&] {
        OpenServices services{ui_, clock_, app, {}};
        outcome = OpenAndAnalyse(loaded, request, services);
    });
    if (outcome == OpenOutcome::Opened) {
        session_ = std::move(loaded);
        afterLoad();
    }
    return outcome;
}

bool Document::downloadTracks(const TrackPortDialog& portDialog) {
    // As open(): the download fills a session of its own, which becomes this one's on success.
    Session downloaded;
    downloaded.minSpeedKnots = app_.minReadSpeedKnots;
    // A failed preparation or a cancelled port dialog returns here without touching the current
    // session.
    if (!PrepareTrackDownload(downloaded, ui_)) return false;
    const std::optional<PortDialogResult> result = portDialog(downloaded);
    if (!result) return false;
    bool complete = false;
    const AppSettings app = app_;
    // Passing false here gives the progress dialog no Cancel button.
    runInBackground(window_, ui_, tr("Loading..."), false, [&] {
        AnalysisServices analysis{ui_, clock_, nullptr};
        const auto analyse = [&](Session& session) { DetermineMaxSpeed(session, app, app.maxRows, analysis); };
        LoadServices load{ui_, app, analyse, {}};
        TrackDownloadServices services{ui_, load, analyse};
        complete = FinishTrackDownload(downloaded, result, services);
    });
    if (!complete) return false;
    session_ = std::move(downloaded);
    afterLoad();
    return true;
}

OpenOutcome Document::reload() {
    OpenOutcome outcome = OpenOutcome::Failed;
    // As open(): the worker reads this document's settings but writes only its own.
    Session reloaded;
    const OpenRequest request = ReopenRequest(session_);
    const AppSettings app = app_;
    runInBackground(window_, ui_, tr("Loading..."), true, [&] {
        OpenServices services{ui_, clock_, app, {}};
        outcome = OpenAndAnalyse(reloaded, request, services);
    });
    if (outcome == OpenOutcome::Opened) {
        // The old session's background is carried into the reloaded one before the old session is
        // replaced.
        reloaded.background = std::move(session_.background);
        session_ = std::move(reloaded);
        // The gates survive the reload; their passes are searched in the new data.
        if (session_.gates.gatePointCount >= 2) AnalyseGates(session_, app_, app_.maxRows, ui_, false);
        afterLoad();
    }
    return outcome;
}

void Document::reanalyse() { runAnalysis(true); }

void Document::reanalyseWithoutGates() { runAnalysis(false); }

void Document::runAnalysis(bool withGates) {
    const AppSettings app = app_;
    runInBackground(window_, ui_, tr("Analysing..."), false, [&] {
        Reanalyse(session_, ui_, clock_, app);
        if (withGates && session_.gates.gatePointCount >= 2) AnalyseGates(session_, app, app.maxRows, ui_, false);
    });
    emit changed();
}

void Document::analyseGates() {
    AnalyseGates(session_, app_, app_.maxRows, ui_, false);
    emit changed();
}

void Document::gatesEdited() {
    // A constrained analysis depends on the gates, so it runs in full; otherwise only the gate
    // passes are searched again.
    if (session_.analysis.constrainToGates)
        reanalyse();
    else
        analyseGates();
}

void Document::afterLoad() {
    checks_ = SegmentTreeChecks::allChecked(session_);
    emit changed();
}

void Document::changeTreeCheck(const TreeChange& change, bool checked) {
    switch (change.item) {
    case TreeChange::Item::Root:
        checks_.root = checked;
        break;
    case TreeChange::Item::File:
        // change.index must be a valid position in files or in segments; it is used as it comes.
        checks_.files[static_cast<std::size_t>(change.index)] = checked;
        break;
    case TreeChange::Item::Segment:
        checks_.segments[static_cast<std::size_t>(change.index)] = checked;
        break;
    }
    SyncSegmentSelection(session_, checks_, change);
    if (!selectionActive(session_, checks_)) {
        // Nothing checked: the analysis sees an empty selection.
        const std::vector<int> files = session_.selectedFiles;
        session_.selectedFiles.clear();
        reanalyse();
        session_.selectedFiles = files;
        return;
    }
    reanalyse();
}

QString Document::title() const {
    // An empty file list gives "untitled"; otherwise the title is the first path's file name
    // without its directories.
    if (session_.filePaths.empty()) return tr("untitled");
    return QFileInfo(QString::fromStdString(session_.filePaths.front())).fileName();
}

}  // namespace velarun::ui
