#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/Session.h"

namespace velarun::testing {

// A test that writes one file and reads it through the whole reading core.
class FileLoadTest : public ::testing::Test {
protected:
    bool load(const std::string& name, const std::string& contents) {
        path = dir.write(name, contents);
        return ReadGPSFiles(session, {path}, ui);
    }

    TempDir dir;
    ScriptedUserInterface ui;
    Session session;
    std::string path;  // of the file last written
};

}  // namespace velarun::testing
