/*
 * Sets an arbitrary baud rate through termios2: both speed fields get BOTHER in place of a rate
 * constant. The rate is then read back, and false is returned when the driver holds another output
 * rate.
 */
#include "libs/serial/CustomBaud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial {

bool SetCustomBaud(int fd, unsigned baudRate) {
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0) return false;
    settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = baudRate;
    settings.c_ospeed = baudRate;
    if (::ioctl(fd, TCSETS2, &settings) != 0) return false;
    struct termios2 check {};
    return ::ioctl(fd, TCGETS2, &check) == 0 && check.c_ospeed == baudRate;
}

}  // namespace serial
