/*
 * Registers the "waypoints" subcommand. Its callback checks that the file opens, reads it through
 * readWaypointFile with a type picked from its extension, and lists the waypoints on stdout. With
 * --to-gpx it also saves them through SaveWaypoints. Each failure sets the shared exit code to 1,
 * and the callback runs only after CLI11 has parsed the command line into the options.
 */
#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>

#include "libs/input/InputFile.h"
#include "libs/text/OutputFile.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/WriteFailure.h"
#include "velarun/cli/TerminalUserInterface.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/PathNames.h"
#include "velarun/export/Waypoints.h"
#include "velarun/model/Format.h"
#include "velarun/model/SourceFormat.h"
#include "velarun/platform/ProgramFolders.h"
#include "velarun/system/SpawnProcessRunner.h"

namespace velarun::cli {

namespace {

struct WaypointsOptions {
    std::string file;
    std::string gpxOutput;
};

// Case-insensitive on the path's side only: "Track.GPX" matches "gpx", so `wanted` must be passed
// in lower case.
bool extensionIs(const std::string& path, std::string_view wanted) {
    const std::string_view extension = extensionOf(path);
    if (extension.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(extension[i])) != wanted[i]) return false;
    }
    return true;
}

// GPX and OV70/90 dumps by their extensions; everything else as the dialog's "All Files" entry
// reads it, as an OziExplorer file.
WaypointFileType typeOf(const std::string& path) {
    if (extensionIs(path, "gpx")) return WaypointFileType::Gpx;
    if (extensionIs(path, "bin")) return WaypointFileType::OrvoDump;
    return WaypointFileType::AllFiles;
}

// One line per waypoint, numbered from 1, with latitude and longitude to eight decimals and the
// name in single quotes.
void printWaypoints(const std::vector<Waypoint>& waypoints) {
    int number = 0;
    for (const Waypoint& w : waypoints)
        std::printf("%3d %13.8f %14.8f %8.1f '%s'\n", ++number, w.latitude, w.longitude, w.altitude, w.name.c_str());
}

}  // namespace

void addWaypointsCommand(CLI::App& app, int& exitCode) {
    // Shared so the options outlive this function: CLI11 writes the parsed values into them and
    // the callback reads them later; exitCode must likewise outlive the parse.
    auto options = std::make_shared<WaypointsOptions>();
    CLI::App* command = app.add_subcommand(
        "waypoints", "read a waypoint file (GPX, OV70/90 dump .bin, else OziExplorer) and list its waypoints");
    command->add_option("FILE", options->file, "waypoint file")->required();
    command->add_option("--to-gpx", options->gpxOutput, "also write the waypoints as GPX into this file");
    command->callback([options, &exitCode] {
        TerminalUserInterface ui;
        InputFile probe;
        if (!probe.open(options->file)) {
            // The command itself opens the file silently.
            ui.showMessage(format(export_texts::kCannotOpen, options->file.c_str()));
            exitCode = 1;
            return;
        }
        probe.close();
        SpawnProcessRunner runner;
        // An unknown program folder becomes the empty string, and no data folder is given.
        const ConsoleToolSetup consoleTool{programFolder().value_or(""), runner, {}};
        Session session;
        std::string converted;
        readWaypointFile(session, options->file, typeOf(options->file), ui, consoleTool, &converted);
        // The program names the file itself when it had to pick another name than the dump's.
        if (!converted.empty() && withoutExtension(converted) == withoutExtension(options->file))
            ui.showMessage(format(export_texts::kConvertedWaypoints, converted.c_str()));
        // An empty list, whether the read failed or the file held none, ends the run with 1 before
        // anything is printed.
        if (session.waypoints.empty()) {
            exitCode = 1;
            return;
        }
        printWaypoints(session.waypoints);
        if (options->gpxOutput.empty()) return;
        ui.presetFile(options->gpxOutput, "*.gpx");
        int error = 0;
        // The current time in seconds goes to the save; a failure is reported with the errno it
        // left in `error`, or EIO's text when that stayed 0.
        if (!SaveWaypoints(session.waypoints, ui, static_cast<std::int64_t>(std::time(nullptr)), &error)) {
            ui.showMessage(cannotWriteText(options->gpxOutput, error));
            exitCode = 1;
        }
    });
}

}  // namespace velarun::cli
