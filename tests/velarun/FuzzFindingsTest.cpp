/*
 * Replays each kept fuzz input of each listed reader target through LoadedSession, copied to a
 * temporary file named input with the target's extension. It checks that the points counted per
 * segment add up to the session's point count, whether or not the load succeeds. Targets without a
 * directory are skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/LoadHelpers.h"

using namespace velarun::testing;

// Inputs that once crashed a reader's fuzz target: each must now load (or fail) cleanly.
TEST(FuzzFindings, ReadCleanly) {
    const struct {
        const char* target;
        const char* extension;
    } targets[] = {{"nmea", ".nmea"}};
    const std::filesystem::path root = std::filesystem::path(VELARUN_TEST_DATA) / "fuzz";
    for (const auto& t : targets) {
        if (!std::filesystem::exists(root / t.target)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(root / t.target)) {
            TempDir dir;
            std::filesystem::copy_file(entry.path(), dir.path(std::string("input") + t.extension));
            LoadedSession loaded({dir.path(std::string("input") + t.extension)}, 0, 1);
            int counted = 0;
            for (const auto& segment : loaded.session.segments) counted += segment.pointCount;
            // Segment counts must agree with the session even after a failed or partial load.
            EXPECT_EQ(static_cast<std::size_t>(counted), loaded.session.pointCount()) << entry.path();
        }
    }
}
