#pragma once

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace velarun::testing {

// A pseudo-terminal for the serial tests and the simulated devices: the program under test opens
// `path`, the test or the simulator speaks on `master`. The slave end stays open here, which keeps
// the terminal alive between two opens by the program; both ends close with the object.
struct PseudoTerminal {
    // As opened, or as a device's end: raw (no echo, no line editing) with a master that never
    // blocks.
    enum class Mode { AsOpened, RawDevice };

    int master = -1;
    int slave = -1;
    std::string path;

    explicit PseudoTerminal(Mode mode = Mode::AsOpened) {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
        path = name;
        if (mode == Mode::RawDevice) {
            termios raw{};
            tcgetattr(slave, &raw);
            cfmakeraw(&raw);
            tcsetattr(slave, TCSANOW, &raw);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PseudoTerminal() {
        close(master);
        close(slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
};

}  // namespace velarun::testing
