#pragma once

#include <functional>

#include "velarun/cli/AnalysisOptions.h"
#include "velarun/cli/LoadOptions.h"
#include "velarun/cli/TerminalUserInterface.h"
#include "velarun/model/Session.h"

namespace velarun::cli {

// The program settings the user saved (defaults where none are stored).
AppSettings loadProgramSettings();

// Loads the command's files into the session the way the program's open command does.
bool loadSession(const LoadOptions& options, Session& session, TerminalUserInterface& ui);

// Options of a command that loads and analyses files.
struct AnalysedLoadOptions {
    LoadOptions load;
    AnalysisOptions analysis;
    // Enter the shown category's runs into the ranking also for one file (not an option).
    bool rankEveryFile = false;
    // Search only the shown category (rank keeps nothing else of a file).
    bool rankedCategoryOnly = false;

    void addTo(CLI::App& command);
};

// Loads the files and runs the analysis with the command's settings, as opening the files in
// the program and setting the options there would.
bool loadAndAnalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui);

// The same for the given files under program settings read before (the options' own changes
// to them are made here): safe to run for several sessions at once.
bool loadAndAnalyseFiles(const AnalysedLoadOptions& options, const std::vector<std::string>& files,
                         const AppSettings& saved, Session& session, TerminalUserInterface& ui);

// Runs the whole analysis of the loaded session again with the command's settings, as a
// setting changed on the program's view does.
void reanalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui);

// The program settings of a command: the saved ones with the command's overrides.
AppSettings commandProgramSettings(const AnalysisOptions& options);

// True, after saying so, when `target` is one of the files to be read (compared as files, so
// links and relative paths count): a command must not write over its own input.
bool writesOverInput(const std::string& target, const LoadOptions& options);

// What a command does with the analysed session; false when it failed.
using SessionWork = std::function<bool(Session& session, TerminalUserInterface& ui)>;

// Loads and analyses the files, then runs the work on the session; the exit code becomes 1 when
// either fails.
void runOnAnalysedSession(const AnalysedLoadOptions& options, int& exitCode, const SessionWork& work);

}  // namespace velarun::cli
