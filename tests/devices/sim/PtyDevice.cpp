/*
 * Opens a pseudo-terminal; the program opens its slave path like a serial port, while the device
 * talks through the non-blocking master. Start runs the derived class's Serve on a thread of its
 * own. ReadSome, WriteAll and Sleep all check stop_, so Vanish can end that thread promptly and
 * then close both descriptors.
 */
#include "PtyDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

#include "TerminalBaud.h"

namespace velarun::sim {

PtyDevice::PtyDevice() {
    char name[256] = {};
    // Throws if no terminal can be opened. The slave's path is taken from `name` and becomes
    // DevicePath().
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    path_ = name;
    // The device's end never echoes or edits. Keeping the slave open here keeps the terminal
    // alive between two opens by the program.
    ::termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    // With a non-blocking master, WriteAll can wait with poll and keep checking stop_ instead of
    // blocking while the program is not reading.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyDevice::~PtyDevice() { Vanish(); }

void PtyDevice::Start() { thread_ = std::thread([this] { Serve(); }); }

void PtyDevice::StopThread() {
    stop_ = true;
    // Joining from the device thread itself would deadlock, so in that case only the flag is set;
    // this happens when SendMemory calls Vanish.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void PtyDevice::Vanish() {
    StopThread();
    std::lock_guard lock(closeMutex_);
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    // Resetting both descriptors to -1 under the lock means a second Vanish, such as the base
    // destructor after a derived one, closes nothing twice.
    master_ = slave_ = -1;
}

unsigned PtyDevice::ConfiguredBaud() const {
    return slave_ < 0 ? 0 : TerminalBaud(slave_);
}

std::string PtyDevice::ReadSome(std::chrono::milliseconds wait) {
    pollfd pfd{master_, POLLIN, 0};
    // A timeout, a poll error or an event without POLLIN all give an empty string.
    if (::poll(&pfd, 1, static_cast<int>(wait.count())) <= 0 || (pfd.revents & POLLIN) == 0) return {};
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

void PtyDevice::WriteAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && !stop_) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // Any error other than a full buffer or an interrupt ends the write, leaving the rest
        // unsent.
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        // The program has not read what was sent before: wait until there is room.
        pollfd pfd{master_, POLLOUT, 0};
        ::poll(&pfd, 1, 20);
    }
}

void PtyDevice::Sleep(std::chrono::milliseconds duration) const {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        // Sleeps in steps of at most 5 ms, never past the end time, so stop_ is seen within about
        // 5 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(5), end - std::chrono::steady_clock::now()));
    }
}

}  // namespace velarun::sim
