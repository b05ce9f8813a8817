/*
 * Reads the output speed through the termios2 ioctl, which reports any baud number.
 */
#include "TerminalBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace velarun::sim {

unsigned TerminalBaud(int fd) {
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0) return 0;
    return settings.c_ospeed;
}

}  // namespace velarun::sim
