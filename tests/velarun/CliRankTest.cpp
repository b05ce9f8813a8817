// Results as data (report --json) and rankings of many files (rank): the JSON's numbers are the
// text report's, and rank, report FILE... and the merge of per-file documents rank alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "sessiongen/ScenarioParser.h"
#include "support/GeneratedSession.h"
#include "support/RoundTrip.h"
#include "support/RunProgram.h"

using namespace velarun::testing;
using json = nlohmann::ordered_json;

namespace {

template <typename... Values>
std::string printed(const char* pattern, Values... values) {
    char text[256];
    // snprintf writes into 256 bytes and cuts longer text; the pattern must match the types of the
    // values.
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// The report's section of a category as the JSON gives it, printed with the report's formats.
std::string sectionFromJson(const json& category, const json& document) {
    const std::string unit = document.at("unit").get<std::string>();
    // "kmh" is labelled [km/h], and any other unit name is bracketed as given.
    const std::string label = unit == "kmh" ? "[km/h]" : "[" + unit + "]";
    std::string text = "\n" + category.at("name").get<std::string>() + ":\n  time        " +
                       category.at("lengthUnit").get<std::string>() + "   " + label + "\n";
    // Device speeds in the JSON are in km/h, and dividing by unitFactor turns them into the
    // report's unit.
    const double factor = document.at("unitFactor").get<double>();
    for (const json& row : category.at("rows")) {
        const std::string end = row.at("end").get<std::string>();
        // end holds the date, one separator and then hh:mm:ss, so the hour, minute and second
        // start at offsets 11, 14 and 17.
        const int hour = std::stoi(end.substr(11, 2)), minute = std::stoi(end.substr(14, 2)),
                  second = std::stoi(end.substr(17, 2));
        const double length = row.at("length").get<double>();
        // With two devices a row shows the combined speed and then each device's speed. A null
        // error picks the formats without the +/- columns.
        if (document.at("twoDevices").get<bool>()) {
            const json& d1 = row.at("device1");
            const json& d2 = row.at("device2");
            text += row.at("error").is_null()
                        ? printed("%02d:%02d:%02d  %6.1f  %6.3f  %6.3f  %6.3f\n", hour, minute, second, length,
                                  row.at("speed").get<double>(), d1.at("speedKmh").get<double>() / factor,
                                  d2.at("speedKmh").get<double>() / factor)
                        : printed("%02d:%02d:%02d  %6.1f  %6.3f+/-%5.3f %6.3f+/-%5.3f  %6.3f+/-%5.3f\n", hour, minute,
                                  second, length, row.at("speed").get<double>(), row.at("error").get<double>(),
                                  d1.at("speedKmh").get<double>() / factor, d1.at("errorKmh").get<double>() / factor,
                                  d2.at("speedKmh").get<double>() / factor, d2.at("errorKmh").get<double>() / factor);
        } else {
            text += row.at("error").is_null()
                        ? printed("%02d:%02d:%02d  %6.1f  %6.3f\n", hour, minute, second, length,
                                  row.at("speed").get<double>())
                        : printed("%02d:%02d:%02d  %6.1f  %6.3f+/-%5.3f\n", hour, minute, second, length,
                                  row.at("speed").get<double>(), row.at("error").get<double>());
        }
    }
    // The averages over 2, 3 and 5 runs are printed in km/h and knots, whatever unit was chosen.
    for (const char* n : {"2", "3", "5"}) {
        const json& a = category.at("averages").at(n);
        text += printed("average[%s]:  %6.3fkm/h  %6.3fknots\n", n, a.at("kmh").get<double>(),
                        a.at("knots").get<double>());
    }
    return text;
}

// The report printed again from the JSON's categories: everything after the header lines.
std::string sectionsFromJson(const json& document) {
    std::string text;
    for (const json& category : document.at("categories")) text += sectionFromJson(category, document);
    return text;
}

// Reaches and jibes at 5 Hz with noise and speed errors; riders differ by speed and seed.
const char* kRide = R"(rate 5
seed %d
noise 0.3 speednoise 0.1 sdop 0.3
run speed 6 to %d heading 80 for 10
repeat 3
  run speed %d for 20
  turn radius 15 angle 180 speed 7
  run speed 7 to 14 for 8
end
)";

std::string riderFile(TempDir& dir, int rider, bool gpx) {
    velarun::sessiongen::Scenario scenario;
    std::string error;
    // Fills the slots with the seed and twice with the speed 12 + rider; rider 2 gives seed 2 and
    // speed 14.
    const std::string text = printed(kRide, rider, 12 + rider, 12 + rider);
    // An unparsable scenario gives an empty path, which callers treat as a failure.
    if (!velarun::sessiongen::parseScenario(text, scenario, error)) return "";
    const std::string name = "rider" + std::to_string(rider);
    // Returns the path of rider<N>.gpx or rider<N>.nmea, written into dir.
    return gpx ? generatedGpx(scenario, dir, name + ".gpx") : generateSession(scenario, dir, name + ".nmea").path;
}

// Parses without exceptions: invalid output gives a discarded value, which the tests check with
// is_discarded.
json parsed(const ProgramResult& result) { return json::parse(result.out, nullptr, false); }

TEST(CliReportJson, NumbersAreThoseOfTheTextReport) {
    TempDir dir;
    const std::string one = riderFile(dir, 1, true);
    const std::string two = riderFile(dir, 2, true);
    ASSERT_FALSE(one.empty());
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"one file with speed errors", {"--request", "all", one}},
        {"one file, positional speeds in km/h", {"--no-doppler", "--unit", "kmh", "--interpolate", one}},
        {"two devices", {"--average", "--request", "all", one, two}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> text{"report"};
        text.insert(text.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> asJson = text;
        // --json goes right after the command name, and the other arguments stay the same, so both
        // runs analyse alike.
        asJson.insert(asJson.begin() + 1, "--json");
        const ProgramResult report = runProgram("velarun-cli", text);
        const ProgramResult data = runProgram("velarun-cli", asJson);
        ASSERT_EQ(data.exitCode, 0) << data.err;
        const json document = parsed(data);
        ASSERT_FALSE(document.is_discarded()) << data.out;
        const std::string sections = sectionsFromJson(document);
        ASSERT_GT(document.at("categories").size(), 5u);
        EXPECT_NE(document.at("categories").at(0).at("rows").size(), 0u);
        ASSERT_GE(report.out.size(), sections.size());
        // The reprinted sections must equal the end of the text report exactly, which ties every
        // JSON number to its printed value.
        EXPECT_EQ(report.out.substr(report.out.size() - sections.size()), sections);
        const json& totals = document.at("totals");
        EXPECT_NE(report.out.find(printed("total time: %dmin, total length: %.3fkm\n", totals.at("timeMinutes").get<int>(),
                                          totals.at("lengthKm").get<double>())),
                  std::string::npos);
        // The facts of the points of the best run.
        const json& facts = document.at("categories").at(0).at("rows").at(0).at("pointFacts");
        const json& best = document.at("categories").at(0).at("rows").at(0);
        EXPECT_GE(facts.at("points").get<int>(), 1);
        EXPECT_LE(facts.at("speedMinKmh").get<double>(), facts.at("speedMaxKmh").get<double>());
        EXPECT_GT(facts.at("satellitesMean").get<double>(), 0.0);
        // The 1e-9 allows for rounding between the best run's speed and the highest speed among
        // its points.
        EXPECT_GE(facts.at("speedMaxKmh").get<double>(), best.at("speedKmh").get<double>() - 1e-9);
    }
}

// A failed run compares as its stderr, so a mismatch shows the failure message.
std::string rankingOf(const ProgramResult& result) { return result.exitCode == 0 ? result.out : "failed: " + result.err; }

TEST(CliRank, RanksAsTheReportOfAllFilesAndMergesPerFileDocuments) {
    TempDir dir;
    std::vector<std::string> files;
    for (int rider = 1; rider <= 4; ++rider) files.push_back(riderFile(dir, rider, false));
    const auto with = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), files.begin(), files.end());
        return arguments;
    };
    for (const char* category : {"8", "1", "14"}) {  // 14 is not searched unless ranked
        SCOPED_TRACE(category);
        const std::string report =
            rankingOf(runProgram("velarun-cli", with({"report", "--category", category, "--ranking-averages", "3"})));
        // All four riders must be ranked, so a row starting with rank 4 must appear.
        EXPECT_NE(report.find("  4  rider"), std::string::npos) << report;
        // With one job or three, rank must print exactly the joint report's output, so running
        // files in parallel cannot change the order or the text.
        for (const char* jobs : {"1", "3"})
            EXPECT_EQ(rankingOf(runProgram("velarun-cli", with({"rank", "--jobs", jobs, "--category", category,
                                                                "--ranking-averages", "3"}))),
                      report);

        // The JSON of the joint report ranks the same files in the same places.
        const json joint = parsed(runProgram(
            "velarun-cli", with({"report", "--json", "--category", category, "--ranking-averages", "3"})));
        ASSERT_FALSE(joint.is_discarded());
        ASSERT_EQ(joint.at("ranking").at("entries").size(), 4u);
        for (const json& entry : joint.at("ranking").at("entries")) {
            const std::string name = entry.at("file").get<std::string>();
            // Rebuilds the start of a ranking row: the rank in three columns, two spaces, then the
            // file name without its extension.
            const std::string row = printed("%3d  %s", entry.at("rank").get<int>(), name.substr(0, name.rfind('.')).c_str());
            EXPECT_NE(report.find("\n" + row), std::string::npos) << row;
        }

        // Each file's document, merged.
        const std::string folder = dir.path(std::string("documents") + category);
        std::filesystem::create_directories(folder);
        for (std::size_t k = 0; k < files.size(); ++k) {
            const ProgramResult one = runProgram(
                "velarun-cli", {"report", "--json", "--category", category, "--ranking-averages", "3", files[k]});
            ASSERT_EQ(one.exitCode, 0) << one.err;
            dir.write("documents" + std::string(category) + "/" + std::to_string(k) + ".json", one.out);
        }
        // Merging the single-file documents must rank exactly as analysing all the files together
        // does.
        EXPECT_EQ(rankingOf(runProgram("velarun-cli", {"rank", "--from-json", folder})), report);
    }
}

TEST(CliRank, FilesThatCannotBeReadAreListedAndDoNotStopTheBatch) {
    TempDir dir;
    const std::string good = riderFile(dir, 1, false);
    const std::string other = riderFile(dir, 2, false);
    const std::string empty = dir.write("empty.nmea", "");
    const std::string missing = dir.path("missing.sbp");
    const ProgramResult result = runProgram("velarun-cli", {"rank", good, empty, other, missing});
    // Exit code 2 means some files failed. The ranking still equals the report of the two readable
    // files.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, runProgram("velarun-cli", {"report", good, other}).out);
    // Each failure goes to stderr prefixed by its path, in argument order.
    EXPECT_EQ(result.err, empty + ": no trackpoints found !\n" + missing + ": cannot open '" + missing + "'!\n");

    const ProgramResult data = runProgram("velarun-cli", {"rank", "--json", good, missing});
    const json document = parsed(data);
    ASSERT_FALSE(document.is_discarded()) << data.out;
    EXPECT_EQ(document.at("failed").at(0).at("file"), missing);
    EXPECT_EQ(document.at("ranking").at("entries").size(), 1u);
    // The ranking entries name a file by its base name, while failed keeps the path as given.
    EXPECT_EQ(document.at("ranking").at("entries").at(0).at("file"), "rider1.nmea");

    // With no readable input the exit code is 1, both for files and for --from-json given a plain
    // empty file.
    EXPECT_EQ(runProgram("velarun-cli", {"rank", empty, missing}).exitCode, 1);
    EXPECT_EQ(runProgram("velarun-cli", {"rank", "--from-json", empty}).exitCode, 1);
}

}  // namespace
