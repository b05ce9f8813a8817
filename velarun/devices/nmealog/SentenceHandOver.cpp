/*
 * Passes one sentence at a time from the reader thread to the handling thread under one mutex and
 * condition variable. deliver stores the sentence in pending_ and blocks; handlePending runs the
 * handler, then clears pending_, which wakes the reader. stop sets stopped_, which both sides
 * check, so neither side stays blocked.
 */
#include "velarun/devices/nmealog/SentenceHandOver.h"

namespace velarun {

void SentenceHandOver::setNotify(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

void SentenceHandOver::deliver(std::string sentence) {
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        pending_ = std::move(sentence);
        notify = notify_;
    }
    changed_.notify_all();
    // The notify callback runs outside the lock so that it may itself call into this object.
    if (notify) notify();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !pending_ || stopped_; });
    // This also drops a sentence left unhandled when stop freed the reader.
    pending_.reset();
}

bool SentenceHandOver::handlePending(const std::function<void(const std::string&)>& handler) {
    std::string sentence;
    {
        std::lock_guard lock(mutex_);
        if (!pending_ || stopped_) return false;
        sentence = *pending_;
    }
    // The reader still waits: the sentence is handled while nothing else comes in.
    handler(sentence);
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
    }
    changed_.notify_all();
    return true;
}

bool SentenceHandOver::waitAndHandle(std::chrono::milliseconds timeout,
                                     const std::function<void(const std::string&)>& handler) {
    {
        std::unique_lock lock(mutex_);
        // A wake-up by stop also ends the wait, and handlePending then returns false.
        if (!changed_.wait_for(lock, timeout, [this] { return pending_.has_value() || stopped_; })) return false;
    }
    return handlePending(handler);
}

void SentenceHandOver::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

void SentenceHandOver::restart() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
    pending_.reset();
}

}  // namespace velarun
