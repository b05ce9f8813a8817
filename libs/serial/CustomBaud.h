#pragma once
// Baud rates without a termios constant (14400 and the like), set through the kernel's
// arbitrary-rate interface. Kept apart because its headers clash with <termios.h>.

namespace serial {

// Sets input and output rate of an open terminal to `baudRate`; false when the driver refuses.
bool SetCustomBaud(int fd, unsigned baudRate);

}  // namespace serial
