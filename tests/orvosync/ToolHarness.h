#pragma once
// Running orvosync in the test process (or as a program) and reading what it left behind.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "orvosync/Environment.h"

namespace orvotest {

using Bytes = std::vector<std::uint8_t>;

// Waits and time-outs at a tenth of the real ones; the retry tests go lower.
inline constexpr double kFastTiming = 0.1;
inline constexpr double kFasterTiming = 0.02;
// The clock of the upload tests: 2024-05-17 09:30:15 UTC.
inline constexpr std::time_t kUploadTime = 1715938215;

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

struct RunOptions {
    double timeScale = kFastTiming;
    std::string gpsbabel = "gpsbabel";
    orvosync::AccessCodes accessCodes = orvosync::DefaultAccessCodes();
};

ToolRun RunOrvosync(const std::vector<std::string>& args, const RunOptions& options = {});
// The built program, run as a child with ORVOSYNC_TIME_SCALE set.
ToolRun RunProgram(const std::vector<std::string>& args);
// The code in the last result line of the output, -1 when there is none.
int PrintedCode(const std::string& out);

// A fresh folder for one test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

std::string ReadText(const std::string& path);
Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);
void WriteText(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
std::string DataFile(const std::string& name);

}  // namespace orvotest
