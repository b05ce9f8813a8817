#pragma once
// The files under packaging/ and the programs' own answers, for the packaging tests.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace velarun::testing {

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string packagingFile(const std::string& name) { return readText(std::string(VELARUN_PACKAGING_DIR) + "/" + name); }

// The standard output of one of the programs, which must end with exit code 0.
inline std::string programOutput(const std::string& program, const std::vector<std::string>& arguments) {
    const ProgramResult result = runProgram(program, arguments);
    std::string call = program;
    for (const std::string& argument : arguments) call += " " + argument;
    EXPECT_EQ(result.exitCode, 0) << call << "\n" << result.err;
    return result.out;
}

}  // namespace velarun::testing
