// The one-line notes velarun-cli gives on stderr where a run gives less than was asked.

#include <gtest/gtest.h>

#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

namespace {

// `count` fixes `step` seconds apart from 10:00:00 at a steady speed.
std::string ride(int count, double step, double knots) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        const double t = k * step;
        const int whole = static_cast<int>(t);
        // Splits t into whole seconds for the minute and second, then adds the fraction back. For
        // example, k = 1499 at step 0.2 gives t = 299.8, minute 4, second 59.8. The hour stays 10,
        // so count × step must stay under 3600 s.
        text += rmc(10, whole / 60, whole % 60 + (t - whole), knots);
    }
    return text;
}

TEST(CliNotes, SaidWhereTheRunGivesLessThanAsked) {
    TempDir dir;
    const std::string oneHertz = dir.write("a.nmea", ride(300, 1.0, 20));
    const std::string sameRate = dir.write("b.nmea", ride(300, 1.0, 21));
    // 1500 fixes 0.2 s apart span the same 300 s as the 1 Hz files, so only the rate differs.
    const std::string fiveHertz = dir.write("c.nmea", ride(1500, 0.2, 20));
    // 0.5 knots is below the minimums of the analysis, so two such files give no results.
    const std::string slowA = dir.write("slow-a.nmea", ride(300, 1.0, 0.5));
    const std::string slowB = dir.write("slow-b.nmea", ride(300, 1.0, 0.5));
    struct Case {
        std::vector<std::string> args;
        std::string note;  // "" for none
    };
    const std::vector<Case> cases = {
        {{"report", "--average", oneHertz, sameRate}, ""},
        {{"report", "--average", oneHertz, fiveHertz},
         "--average ignored: the files were logged at different rates (1000 ms and 200 ms)\n"},
        {{"report", "--average", oneHertz}, "--average ignored: it needs exactly two files\n"},
        {{"info", "--average", oneHertz, sameRate, fiveHertz}, "--average ignored: it needs exactly two files\n"},
        {{"report", slowA, slowB}, "no results: nothing in the loaded points reached the minimums of the analysis\n"},
        {{"rank", slowA, slowB}, "no results: nothing in the loaded points reached the minimums of the analysis\n"},
        {{"rank", oneHertz, sameRate}, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ProgramResult result = runProgram("velarun-cli", c.args);
        // Every case exits 0, because a note only reports a reduced run, and stderr must be
        // exactly the note.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, c.note);
    }
}

}  // namespace
