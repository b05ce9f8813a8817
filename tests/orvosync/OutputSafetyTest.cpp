// The tool's output files: a write that fails leaves what was there, and names nothing can be
// written under are refused before anything happens.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "ToolHarness.h"
#include "orvosync/OutputFile.h"
#include "support/FileSizeLimit.h"

namespace orvotest {
namespace {

using velarun::testing::FileSizeLimit;


// Checks two promises about the tool's output files, using the library writers and full runs
// through RunOrvosync. The first test puts known text in a target inside a fresh TempDir and
// lowers the file size limit so each writer is expected to fail. It then checks that the old text
// survives and no temporary file is left, and finally that a run without the limit replaces the
// text. The second test passes output names that cannot be used and expects the refusal code, with
// nothing created in either folder. NamesIn sorts a folder's entry names, so listings taken at
// different times compare equal whatever order the directory yields.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputSafety, AFailedWriteLeavesTheOldFile) {
    struct Case {
        std::string name;
        std::string target;  // in the test's folder
        std::function<int(const std::string& folder)> write;
        // Exit code the write must return while the size limit is in force; all three cases expect
        // 140.
        int failure;
    };
    const std::vector<Case> cases = {
        {"binary file", "block.bin",
         [](const std::string& folder) { return orvosync::WriteFile(folder + "/block.bin", Bytes(4096, 0x5A)); },
         140},
        {"text file", "info.txt",
         [](const std::string& folder) {
             return orvosync::WriteTextFile(folder + "/info.txt", std::string(4096, 't'));
         },
         140},
        // The parts of a split log are written under their own names, with no removal first.
        {"split part", "out_0001.sbp",
         [](const std::string& folder) {
             return RunOrvosync({"-F", "SBPX", DataFile("sbp_split.sbp"), folder + "/out"}).code;
         },
         140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.Path("");
        const std::string target = dir.Path(c.target);
        // Known starting contents: the checks after the failed write only hold if these are left
        // untouched.
        WriteText(target, "kept");
        {
            // 40 bytes is far below the 4096 each writer produces, so the write fails partway; the
            // limit ends with this scope, before the old contents are read back.
            const FileSizeLimit limit(40);
            EXPECT_EQ(c.write(folder), c.failure);
        }
        EXPECT_EQ(ReadText(target), "kept");
        // Catches a temporary file left behind by the failed attempt.
        for (const std::string& name : NamesIn(folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        // With the limit gone the same write succeeds, so the earlier failure came from the limit
        // and not from the target or the folder.
        EXPECT_EQ(c.write(folder), 0);
        EXPECT_NE(ReadText(target), "kept");
    }
}

TEST(OutputSafety, OutputNamesNothingCanBeWrittenUnderAreRefused) {
    TempDir dir;
    const std::vector<std::vector<std::string>> commands = {
        {"-F", "W", DataFile("waypoints_dump.bin"), ""},
        {"-FP", "T", DataFile("track_dump.bin"), ""},
        {"-F", "SBPX", DataFile("sbp_split.sbp"), ""},
        {"-F", "W", DataFile("waypoints_dump.bin"), dir.Path("missing/out")},
        // Refused before the port is opened: no logger is needed to see it.
        {"-C", dir.Path("no-port"), "-B", ""},
        {"-C", dir.Path("no-port"), "-L", ""},
        {"-C", dir.Path("no-port"), "-I", ""},
        {"-C", dir.Path("no-port"), "-R", "W", ""},
        {"-C", dir.Path("no-port"), "-Y", "code", "0", "10", ""},
    };
    // Listing of the current folder, compared at the end to show that no refused run created
    // anything there.
    const auto before = NamesIn(".");
    for (const auto& command : commands) {
        std::string line;
        // Each argument is quoted so that empty ones show up in the trace.
        for (const std::string& argument : command) line += "'" + argument + "' ";
        SCOPED_TRACE(line);
        const ToolRun run = RunOrvosync(command);
        // The code is checked both as returned and as printed in the closing status line that
        // PrintedCode parses.
        EXPECT_EQ(run.code, 130);
        EXPECT_EQ(PrintedCode(run.out), 130);
    }
    EXPECT_EQ(NamesIn("."), before);
    EXPECT_TRUE(NamesIn(dir.Path("")).empty());
}

}  // namespace
}  // namespace orvotest
