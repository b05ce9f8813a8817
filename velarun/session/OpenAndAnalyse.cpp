/*
 * Opens documents the way the front end does: files load into a fresh Session, the request's
 * prepare, adjust and analysis hooks run around and inside LoadFiles, and only a complete,
 * uncancelled load moves into the caller's document. Reopening builds such a request from a
 * document's own files and settings, then moves the old picture across. Reanalyse runs only the
 * analysis, on the document in place.
 */
#include "velarun/session/OpenAndAnalyse.h"

#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/session/CancellableUserInterface.h"

namespace velarun {

namespace {

OpenOutcome openInto(Session& document, Session& fresh, const OpenRequest& request, OpenServices& services) {
    // Every hook below talks to this wrapper, so after a cancel their messages are dropped and
    // their questions are answered No.
    CancellableUserInterface ui(services.ui, services.cancelled);
    AnalysisServices analysis{ui, services.clock, request.runSearch, request.rankEveryFile,
                              request.rankedCategoryOnly};
    const AppSettings& app = services.app;
    LoadServices load{ui, app, {}, {}};
    if (request.analyse) {
        // These hooks capture locals by reference, which is valid because LoadFiles calls them
        // before this function returns. Adjust runs first so that the analysis sees its overrides.
        load.analyse = [&](Session& loaded) {
            if (request.adjust) request.adjust(loaded);
            if (!ui.cancelRequested()) DetermineMaxSpeed(loaded, app, app.maxRows, analysis);
        };
        if (request.images != nullptr)
            load.matchBackgroundImage = [&](Session& loaded) {
                if (!ui.cancelRequested()) MatchBackgroundImage(loaded, *request.images);
            };
    } else if (request.adjust) {
        load.analyse = request.adjust;
    }
    if (request.prepare) request.prepare(fresh);
    const bool loaded = LoadFiles(fresh, request.files, load);
    // Sent to the real interface, past the wrapper, so it also happens after a cancel.
    services.ui.showProgress(0, 0);
    // Cancel is checked before the load result, so a cancelled load that also failed reports
    // Cancelled.
    if (ui.cancelRequested()) return OpenOutcome::Cancelled;
    if (!loaded) return OpenOutcome::Failed;
    document = std::move(fresh);
    return OpenOutcome::Opened;
}

}  // namespace

OpenOutcome OpenAndAnalyse(Session& document, const OpenRequest& request, OpenServices& services) {
    Session fresh;
    return openInto(document, fresh, request, services);
}

OpenRequest ReopenRequest(const Session& document, RunSearch* runSearch) {
    OpenRequest request;
    request.files = document.filePaths;
    request.runSearch = runSearch;
    // The load then sets its automatic settings again, as a load into the same document did.
    request.prepare = [&document](Session& fresh) { CopyDocumentSettings(document, fresh); };
    return request;
}

OpenOutcome ReopenAndAnalyse(Session& document, OpenServices& services, RunSearch* runSearch) {
    Session reloaded;
    const OpenOutcome outcome = OpenAndAnalyse(reloaded, ReopenRequest(document, runSearch), services);
    if (outcome != OpenOutcome::Opened) return outcome;
    // The picture is the document's own (not copied): it moves into the new one.
    reloaded.background = std::move(document.background);
    document = std::move(reloaded);
    return outcome;
}

void Reanalyse(Session& document, UserInterface& ui, Clock& clock, const AppSettings& app, RunSearch* runSearch) {
    // No cancel wrapper here: messages and questions go straight to ui.
    AnalysisServices analysis{ui, clock, runSearch};
    DetermineMaxSpeed(document, app, app.maxRows, analysis);
}

void CopyDocumentSettings(const Session& from, Session& to) {
    to.filePaths = from.filePaths;
    to.identity = from.identity;
    to.startLimit = from.startLimit;
    to.stopLimit = from.stopLimit;
    to.timeLimitText = from.timeLimitText;
    to.splitHours = from.splitHours;
    to.minSpeedKnots = from.minSpeedKnots;
    to.analysis = from.analysis;
    to.gates = from.gates;
    to.view = from.view;
    to.plotGrid = from.plotGrid;
    to.waypoints = from.waypoints;
}

}  // namespace velarun
