#pragma once
// Runs the outside converter gpsbabel, found on PATH, with an argument vector (no shell) and waits for
// it to end, so that an intermediate file is only removed once gpsbabel has read it. Its console output
// is discarded: the tool prints nothing but its result line. A missing program only means the files
// it would have made are not there.

#include <string>
#include <vector>

namespace orvosync {

class Gpsbabel {
public:
    explicit Gpsbabel(std::string program);

    // Track, waypoint or route mode ("-t", "-w", "-r"), input format and file, an optional filter,
    // output format and file.
    bool Convert(const std::string& mode, const std::string& inputFormat, const std::string& input,
                 const std::string& filter, const std::string& outputFormat, const std::string& output) const;

private:
    std::string program_;
};

// Starts a program found on PATH and waits for it; true when it ran and ended with exit code 0.
bool RunProgram(const std::vector<std::string>& arguments);

}  // namespace orvosync
