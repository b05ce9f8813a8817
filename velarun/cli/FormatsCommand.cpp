#include <cstdio>
#include <string>

#include "velarun/cli/Commands.h"
#include "velarun/load/ReadableFormats.h"

namespace velarun::cli {

namespace {

std::string carried(const ReadableFormat& format) {
    std::string text;
    const auto add = [&](bool has, const char* what) {
        if (has) text += (text.empty() ? "" : ", ") + std::string(what);
    };
    add(format.deviceSpeeds, "device speeds");
    add(format.speedErrors, "speed errors");
    add(format.satellites, "satellites");
    return text.empty() ? "positions and times only" : text;
}

std::string joined(const std::vector<std::string>& extensions) {
    std::string text;
    for (const std::string& extension : extensions) text += (text.empty() ? "" : " ") + extension;
    return text;
}

}  // namespace

void addFormatsCommand(CLI::App& app, int&) {
    CLI::App* command = app.add_subcommand(
        "formats", "list the formats the program reads: extensions, name, what the files carry beyond positions");
    command->callback([] {
        for (const ReadableFormat& format : readableFormats())
            std::printf("%-11s %-42s %s\n", joined(format.extensions).c_str(), format.name.c_str(),
                        carried(format).c_str());
    });
}

}  // namespace velarun::cli
