// velarun-gen: writes a synthetic session from a scenario file and prints its true results.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "sessiongen/GenMessages.h"
#include "sessiongen/GpxWriter.h"
#include "sessiongen/NmeaWriter.h"
#include "sessiongen/SbpWriter.h"
#include "sessiongen/ScenarioParser.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextFormat.h"
#include "sessiongen/TextSink.h"
#include "sessiongen/Truth.h"
#include "sessiongen/UbxWriter.h"

namespace sg = velarun::sessiongen;

namespace {

// Unreadable or invalid input of any kind, including a generation error, exits with 1. Output that
// cannot be opened or completed exits with 2.
enum ExitCode { kOk = 0, kBadScenario = 1, kCannotWrite = 2 };

// The file is read in binary so its bytes reach the parser unchanged. An empty file gives empty
// text and success.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

void report(const std::string& message) { std::fprintf(stderr, sg::messages::kReport, message.c_str()); }

// How the session is written.
struct Output {
    std::string format = "nmea";
    sg::GpxChildren gpxChildren;
};

// makeWriter falls back to NMEA for any other name, so only the check in main against this list
// rejects an unknown format.
constexpr const char* kFormats[] = {"nmea", "gpx", "sbp", "ubx"};

bool isKnownFormat(const std::string& format) {
    return std::find(std::begin(kFormats), std::end(kFormats), format) != std::end(kFormats);
}

std::unique_ptr<sg::FixWriter> makeWriter(const Output& output, const sg::Scenario& scenario, sg::TextSink& sink) {
    if (output.format == "gpx") return std::make_unique<sg::GpxWriter>(sink, output.gpxChildren);
    // SBP and NMEA both build their sky from the scenario seed, so the same seed gives the same
    // satellites.
    if (output.format == "sbp")
        return std::make_unique<sg::SbpWriter>(sink, sg::Sky::fromSeed(scenario.seed), scenario.periodMs);
    if (output.format == "ubx") return std::make_unique<sg::UbxWriter>(sink);
    return std::make_unique<sg::NmeaWriter>(sink, scenario.sentences, sg::Sky::fromSeed(scenario.seed));
}

int writeSession(const sg::Scenario& scenario, const Output& output, const std::string& path) {
    const bool toStdout = path == "-";
    // "-" selects standard output, which is never closed or removed.
    std::FILE* file = toStdout ? stdout : std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        report(sg::textf(sg::messages::kCannotWrite, path.c_str()));
        return kCannotWrite;
    }
    sg::FileSink sink(file);
    const std::unique_ptr<sg::FixWriter> writer = makeWriter(output, scenario, sink);
    std::int64_t fixes = 0;
    std::string error;
    const bool generated = sg::generateSession(scenario, *writer, fixes, error);
    // The sink is finished before the file is closed so that its buffered bytes reach the file.
    // Both steps must succeed.
    const bool written = sink.finish() && (toStdout || std::fclose(file) == 0);
    // A file left by a failed generation or write is deleted, so no truncated session remains.
    // Standard output cannot be taken back.
    if (!toStdout && !(generated && written)) std::remove(path.c_str());
    // A generation error is reported in preference to a write error.
    if (!generated) {
        report(error);
        return kBadScenario;
    }
    if (!written) {
        report(sg::textf(sg::messages::kCannotWrite, path.c_str()));
        return kCannotWrite;
    }
    // The fix count goes to standard error, so it never mixes with a session written to standard
    // output.
    if (!toStdout) std::fprintf(stderr, sg::messages::kWritten, static_cast<long long>(fixes), path.c_str());
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes a synthetic GPS session from a scenario file and prints its true best runs."};
    std::string scenarioPath;
    std::string outputPath;
    Output output;
    std::string gpxChildren;
    std::string sentences;
    bool printTruth = false;
    std::optional<std::uint64_t> seed;
    std::optional<double> durationS;
    sg::TruthSettings truthSettings;
    app.add_option("scenario", scenarioPath, "scenario file (grammar in tools/README.md)")->required();
    app.add_option("-o,--output", outputPath, "session file to write (\"-\" for standard output)");
    app.add_option("--format", output.format, "output format: nmea, gpx, sbp or ubx (NAV-PVT)");
    app.add_option("--gpx-children", gpxChildren, "optional GPX point children, e.g. sdop,hdop,sat");
    app.add_option("--sentences", sentences, "NMEA sentences, e.g. rmc,gga,gsa,gsv (overrides the scenario)");
    app.add_option("--seed", seed, "random seed (overrides the scenario)");
    app.add_option("--duration", durationS, "cut the session after this many seconds (overrides the scenario)");
    app.add_flag("--truth", printTruth, "print the true best run of every category");
    app.add_option("--alpha-radius", truthSettings.alphaRadiusM, "alpha radius in metres for --truth")
        ->capture_default_str();
    app.add_option("--user-length", truthSettings.userLengthM, "length of category 6 in metres for --truth")
        ->capture_default_str();
    app.add_option("--user-duration", truthSettings.userDurationS, "duration of category 13 in seconds for --truth")
        ->capture_default_str();
    // A parse error or a help request returns from main here.
    CLI11_PARSE(app, argc, argv);

    std::string text;
    if (!readFile(scenarioPath, text)) {
        report(sg::textf(sg::messages::kCannotRead, scenarioPath.c_str()));
        return kBadScenario;
    }
    sg::Scenario scenario;
    std::string error;
    if (!sg::parseScenario(text, scenario, error)) {
        report(sg::textf(sg::messages::kInFile, scenarioPath.c_str(), error.c_str()));
        return kBadScenario;
    }
    // Command-line overrides are applied after parsing, so they take precedence over the scenario
    // file.
    if (seed) scenario.seed = *seed;
    if (durationS) scenario.durationS = *durationS;
    // An empty option keeps the scenario's own sentence list.
    if (!sentences.empty() && !sg::parseSentenceList(sentences, scenario.sentences)) {
        report(sg::messages::kBadSentences);
        return kBadScenario;
    }
    if (!isKnownFormat(output.format)) {
        report(sg::textf(sg::messages::kUnknownFormat, output.format.c_str()));
        return kBadScenario;
    }
    // The children are validated for every format, although only the GPX writer uses them.
    if (!sg::parseGpxChildren(gpxChildren, output.gpxChildren)) {
        report(sg::messages::kBadGpxChildren);
        return kBadScenario;
    }

    // The session is written when -o is given or when --truth is absent. So --truth alone prints
    // only the table, and no options at all sends the session to standard output.
    if (!outputPath.empty() || !printTruth) {
        const int result = writeSession(scenario, output, outputPath.empty() ? "-" : outputPath);
        if (result != kOk) return result;
    }
    if (printTruth) {
        std::vector<sg::TruthRow> rows;
        // The session is generated a second time in memory, so the truth reflects the same
        // overridden seed and duration as the written file.
        if (!sg::computeTruth(scenario, truthSettings, rows, error)) {
            report(error);
            return kBadScenario;
        }
        std::fputs(sg::truthTable(rows, truthSettings).c_str(), stdout);
    }
    return kOk;
}
