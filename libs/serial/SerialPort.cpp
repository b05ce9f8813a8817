#include "libs/serial/SerialPort.h"

#include "libs/serial/CustomBaud.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

namespace {

constexpr int kWriteStallMs = 2000;

bool BaudConstant(unsigned baudRate, speed_t& speed) {
    struct Entry {
        unsigned rate;
        speed_t code;
    };
    static constexpr Entry kRates[] = {
        {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
        {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const Entry& e : kRates) {
        if (e.rate == baudRate) {
            speed = e.code;
            return true;
        }
    }
    return false;
}

// Rates some receivers offer that termios names no constant for; they are set through the
// kernel's arbitrary-rate interface. Other odd numbers are refused, as typing errors.
bool CustomRate(unsigned baudRate) { return baudRate == 14400 || baudRate == 28800; }

}  // namespace

struct SerialPort::State {
    int fd = -1;
    bool haveSavedSettings = false;
    termios savedSettings{};
    std::string path;
};

SerialPort::SerialPort() : state_(std::make_unique<State>()) {}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& devicePath) {
    Close();
    // Non-blocking, so that neither a missing carrier nor a stalled device can hang us: reads and
    // writes wait with poll for a bounded time.
    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // Another program already holding the port must not share it with us, and nobody may share it later.
    // The terminal's exclusive mode does not bind privileged users, the advisory lock binds everyone
    // who asks for it too.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    state_->fd = fd;
    state_->path = devicePath;
    state_->haveSavedSettings = ::tcgetattr(fd, &state_->savedSettings) == 0;
    return true;
}

bool SerialPort::Configure(unsigned baudRate) { return ConfigureLine(baudRate) == ConfigureStatus::Ok; }

ConfigureStatus SerialPort::ConfigureLine(unsigned baudRate) {
    termios settings{};
    if (!IsOpen() || ::tcgetattr(state_->fd, &settings) != 0) return ConfigureStatus::ReadSettingsFailed;
    speed_t speed = B9600;
    const bool standardRate = BaudConstant(baudRate, speed);
    if (!standardRate && !CustomRate(baudRate)) return ConfigureStatus::WriteSettingsFailed;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads never block in the driver: Read waits with poll so that its time-out is ours.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(state_->fd, TCSANOW, &settings) != 0) {
        return ConfigureStatus::WriteSettingsFailed;
    }
    // A rate without a constant (14400, for one) is set on top of the raw line.
    if (!standardRate && !SetCustomBaud(state_->fd, baudRate)) return ConfigureStatus::WriteSettingsFailed;
    return ConfigureStatus::Ok;
}

long SerialPort::Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) {
    if (!IsOpen()) return -1;
    if (buffer.empty()) return 0;
    pollfd pfd{state_->fd, POLLIN, 0};
    int waitMs = static_cast<int>(timeout.count() < 0 ? 0 : timeout.count());
    int ready = ::poll(&pfd, 1, waitMs);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if ((pfd.revents & POLLIN) == 0) return -1;
    ssize_t n = ::read(state_->fd, buffer.data(), buffer.size());
    if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return static_cast<long>(n);
}

bool SerialPort::ReadByte(std::uint8_t& byte, std::chrono::milliseconds timeout) {
    byte = 0;
    std::uint8_t received = 0;
    if (Read(std::span<std::uint8_t>(&received, 1), timeout) != 1) return false;
    byte = received;
    return true;
}

bool SerialPort::Write(std::span<const std::uint8_t> data) {
    if (!IsOpen()) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(state_->fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) return false;
            pollfd pfd{state_->fd, POLLOUT, 0};
            if (::poll(&pfd, 1, kWriteStallMs) <= 0) return false;  // the device takes nothing more
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void SerialPort::PurgeInput() {
    if (IsOpen()) ::tcflush(state_->fd, TCIFLUSH);
}

void SerialPort::Close() {
    if (!IsOpen()) return;
    if (state_->haveSavedSettings) ::tcsetattr(state_->fd, TCSANOW, &state_->savedSettings);
    // The claim outlives our descriptor when someone else still holds the tty open.
    ::ioctl(state_->fd, TIOCNXCL);
    ::close(state_->fd);
    state_->fd = -1;
    state_->haveSavedSettings = false;
    state_->path.clear();
}

bool SerialPort::IsOpen() const { return state_->fd >= 0; }

const std::string& SerialPort::DevicePath() const { return state_->path; }

}  // namespace serial
