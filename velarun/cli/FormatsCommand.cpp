/*
 * Adds the formats subcommand. It prints one line for each reader in the table: its extensions,
 * its name and what its files carry beyond positions.
 */
#include <cstdio>
#include <string>

#include "velarun/cli/Commands.h"
#include "velarun/load/ReaderTable.h"

namespace velarun::cli {

namespace {

std::string carried(const ReaderRow& format) {
    std::string text;
    // Joins the names of the set flags with commas. For example, device speeds and satellites give
    // "device speeds, satellites".
    const auto add = [&](bool has, const char* what) {
        if (has) text += (text.empty() ? "" : ", ") + std::string(what);
    };
    add(format.deviceSpeeds, "device speeds");
    add(format.speedErrors, "speed errors");
    add(format.satellites, "satellites");
    return text.empty() ? "positions and times only" : text;
}

// ".txt .nmea"
std::string listed(const ReaderRow& format) {
    std::string text;
    // A dot comes before the first extension and " ." before each later one.
    for (std::string_view extension : extensionsOf(format))
        text += (text.empty() ? "." : " .") + std::string(extension);
    return text;
}

}  // namespace

void addFormatsCommand(CLI::App& app, int&) {
    CLI::App* command = app.add_subcommand(
        "formats", "list the formats the program reads: extensions, name, what the files carry beyond positions");
    command->callback([] {
        for (const ReaderRow& format : readerTable())
            std::printf("%-11s %-42s %s\n", listed(format).c_str(), format.name, carried(format).c_str());
    });
}

}  // namespace velarun::cli
