#pragma once
// A simulated serial device on a pseudo-terminal: the program under test opens DevicePath()
// like a real port, the device's side runs Serve() on a thread of its own. The destructor (or
// Vanish) ends that thread and closes the terminal; a derived device calls Vanish in its own
// destructor, so that its thread never runs on a half-destroyed object.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace velarun::sim {

class PtyDevice {
public:
    PtyDevice();
    virtual ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    const std::string& DevicePath() const { return path_; }
    // The baud rate the program set on its side of the line (0 when unknown).
    unsigned ConfiguredBaud() const;
    // Unplugs the device: the thread ends and the terminal goes away under the program.
    void Vanish();

protected:
    // Starts the device's thread; derived classes call it at the end of their constructor.
    void Start();
    // Runs on the device's thread until Stopping(): read with ReadSome, answer with WriteAll.
    virtual void Serve() = 0;
    bool Stopping() const { return stop_; }
    // Bytes from the program, waiting at most `wait`; empty when none came.
    std::string ReadSome(std::chrono::milliseconds wait);
    void WriteAll(const std::string& bytes);
    // Sleeps in small steps, returning early when the device is stopping.
    void Sleep(std::chrono::milliseconds duration) const;
    void StopThread();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex closeMutex_;
};

}  // namespace velarun::sim
