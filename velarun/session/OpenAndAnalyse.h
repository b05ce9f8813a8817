#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velarun/analysis/runsearch/RunSearch.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/Clock.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// What to open: the files, and what the front end sets at the two moments it may: before the
// files are read, and after the load chose its automatic settings (just before the analysis).
struct OpenRequest {
    std::vector<std::string> files;
    // Settings of the new document that act while reading (minimum read speed, split hours).
    std::function<void(Session&)> prepare;
    // Settings that override the automatic ones of the load (units, switches, limits).
    std::function<void(Session&)> adjust;
    // False: load only (no analysis, no background picture).
    bool analyse = true;
    // The search of candidate runs; the fast one when null.
    RunSearch* runSearch = nullptr;
    // Enter the shown category's runs into the ranking also when one file is loaded.
    bool rankEveryFile = false;
    // Search only the shown category: what a batch that keeps nothing but the ranking needs.
    bool rankedCategoryOnly = false;
    // Services for matching a recent background picture after loading; no match when null.
    ImageServices* images = nullptr;
};

// What opening needs beyond the request. `cancelled` is asked between files, read blocks and
// analysed categories (never when empty); progress goes to ui.showProgress: bytes read while
// loading, categories while analysing.
struct OpenServices {
    UserInterface& ui;
    Clock& clock;
    const AppSettings& app;
    std::function<bool()> cancelled;
};

enum class OpenOutcome { Opened, Failed, Cancelled };

// Opens the files the way the program's open command does: loads them into a new document,
// sets the automatic limits and requested categories, analyses it and matches a background
// picture. `document` is replaced only when this returns Opened; failed or cancelled work leaves
// it as it was. Messages of work that was cancelled are not shown.
OpenOutcome OpenAndAnalyse(Session& document, const OpenRequest& request, OpenServices& services);

// The request that reads the document's own files again into a new document keeping the
// document's settings, as a load into the same document would (after a setting that acts while
// reading changed). It reads `document` while it runs; the background picture is not copied.
OpenRequest ReopenRequest(const Session& document, RunSearch* runSearch = nullptr);

// Runs the reopen request; `document` is replaced only on success and keeps its picture.
OpenOutcome ReopenAndAnalyse(Session& document, OpenServices& services, RunSearch* runSearch = nullptr);

// The analysis again with the document's current settings (after a switch changed).
void Reanalyse(Session& document, UserInterface& ui, Clock& clock, const AppSettings& app,
               RunSearch* runSearch = nullptr);

// Everything of a document that is not read from its files: settings, switches, limits,
// waypoints. What a reload keeps, together with the background picture (which moves).
void CopyDocumentSettings(const Session& from, Session& to);

}  // namespace velarun
