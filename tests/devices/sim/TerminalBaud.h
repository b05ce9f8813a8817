#pragma once
// Kept apart: the kernel's terminal header that tells any baud rate clashes with <termios.h>.

namespace velarun::sim {

// The output baud rate set on a terminal, 0 when it cannot be read.
unsigned TerminalBaud(int fd);

}  // namespace velarun::sim
