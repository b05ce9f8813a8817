#pragma once

#include <CLI/CLI.hpp>

namespace velarun::cli {

// Each command registers itself as a subcommand and runs when chosen.
void addInfoCommand(CLI::App& app, int& exitCode);
void addPointsCommand(CLI::App& app, int& exitCode);
void addReportCommand(CLI::App& app, int& exitCode);
void addExportCommand(CLI::App& app, int& exitCode);
void addKmlCommand(CLI::App& app, int& exitCode);
void addWaypointsCommand(CLI::App& app, int& exitCode);
void addUploadCommand(CLI::App& app, int& exitCode);
void addLoginCommand(CLI::App& app, int& exitCode);
void addFormatsCommand(CLI::App& app, int& exitCode);
void addRankCommand(CLI::App& app, int& exitCode);

}  // namespace velarun::cli
