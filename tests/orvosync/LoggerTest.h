#pragma once
// Base of the tests that run device commands against a simulated logger.

#include <gtest/gtest.h>

#include "SimulatedLogger.h"
#include "ToolHarness.h"

namespace orvotest {

class LoggerTest : public ::testing::Test {
protected:
    // "-C <logger> args...", checking that the printed code is the returned one.
    ToolRun Run(std::vector<std::string> args, double scale = kFastTiming) {
        args.insert(args.begin(), {"-C", logger_.DevicePath()});
        RunOptions options = options_;
        options.timeScale = scale;
        ToolRun run = RunOrvosync(args, options);
        EXPECT_EQ(PrintedCode(run.out), run.code);
        return run;
    }
    std::vector<orvosim::ReceivedPacket> Received(std::uint8_t type) const {
        std::vector<orvosim::ReceivedPacket> packets;
        for (const orvosim::ReceivedPacket& p : logger_.Received()) {
            if (p.type == type) packets.push_back(p);
        }
        return packets;
    }

    RunOptions options_;
    orvosim::SimulatedLogger logger_;
    TempDir dir_;
};

}  // namespace orvotest
