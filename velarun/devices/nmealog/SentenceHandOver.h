#pragma once
// Hands each sentence from the reader thread to the thread that shows it, and lets the reader
// wait until it was handled, so that sentences are handled one at a time and in order. A stop
// request frees a waiting reader at once, so the side that stops the reader can never wait for a
// reader that waits for it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace velarun {

class SentenceHandOver {
public:
    // Called on the reader thread whenever a sentence is waiting (the user interface posts
    // itself a call of handlePending).
    void setNotify(std::function<void()> notify);

    // Reader side: hands the sentence over and waits until it was handled or until stop().
    void deliver(std::string sentence);
    // Handling side: handles the waiting sentence, if any; true when there was one.
    bool handlePending(const std::function<void(const std::string&)>& handler);
    // Handling side: waits at most `timeout` for a sentence and handles it.
    bool waitAndHandle(std::chrono::milliseconds timeout, const std::function<void(const std::string&)>& handler);

    // Frees a waiting reader and refuses sentences until restart().
    void stop();
    void restart();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> notify_;
    std::optional<std::string> pending_;
    bool stopped_ = false;
};

}  // namespace velarun
