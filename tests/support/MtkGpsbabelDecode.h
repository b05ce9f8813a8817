#pragma once
// gpsbabel's decode of real MTK loggers' memory (its CSV of every record), compared with the
// points of a session. The memory dumps live outside the repository: VELARUN_REAL_DATA names the
// folder that holds babel/mtk.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/model/UtcTime.h"

namespace velarun::testing {

inline std::optional<std::filesystem::path> realMtkData() {
    const char* root = std::getenv("VELARUN_REAL_DATA");
    if (root == nullptr) return std::nullopt;
    const std::filesystem::path mtk = std::filesystem::path(root) / "babel/mtk";
    if (!std::filesystem::exists(mtk)) return std::nullopt;
    return mtk;
}

// Same count, same UTC times to the millisecond, positions to the printed six decimals, height
// and speed to the printed three.
inline void expectGpsbabelsPoints(const Session& session, const std::filesystem::path& csvPath) {
    std::ifstream csv(csvPath);
    ASSERT_TRUE(csv) << csvPath;
    std::string line;
    std::getline(csv, line);  // captions
    std::size_t index = 0;
    while (std::getline(csv, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string item; std::getline(fields, item, ',');) f.push_back(item);
        ASSERT_LT(index, session.pointCount()) << csvPath;
        ASSERT_GE(f.size(), 11u);
        const TrackPoint& p = session.points[index];
        int year, month, day, hour, minute, second, ms;
        ASSERT_EQ(std::sscanf((f[2] + " " + f[3]).c_str(), "%d/%d/%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute,
                              &second, &ms),
                  7);
        EXPECT_EQ(p.timeMs, utcSeconds(year, month, day, hour, minute, second) * 1000 + ms) << index;
        EXPECT_NEAR(p.latitude * (f[6] == "S" ? -1 : 1), std::stod(f[5]), 0.5e-6) << index;
        EXPECT_NEAR(p.longitude * (f[8] == "W" ? -1 : 1), std::stod(f[7]), 0.5e-6) << index;
        EXPECT_NEAR(p.altitude, std::stod(f[9]), 0.5e-3) << index;
        EXPECT_NEAR(p.groundSpeed, std::stod(f[10]), 0.5e-3) << index;
        ++index;
    }
    EXPECT_EQ(index, session.pointCount()) << csvPath;
}

}  // namespace velarun::testing
