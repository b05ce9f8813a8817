/*
 * Hands out lines in place: next looks in the unread span from begin_ to end_ for a newline within
 * kMaxLine characters. When it finds neither a newline nor a full piece, it calls refill to
 * compact and top up the buffer. It then writes a NUL after the line and saves the character it
 * covered, which the next call puts back.
 */
#include "libs/input/TextLineReader.h"

#include <algorithm>
#include <cstring>

namespace velarun {

bool TextLineReader::refill() {
    if (atEnd_) return false;
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // One byte stays free so that the NUL after a line ending exactly at end_ still fits inside
    // the buffer.
    const std::size_t room = buffer_.size() - 1 - end_;
    const std::size_t got = file_.readSome(buffer_.data() + end_, room);
    if (got == 0) atEnd_ = true;
    end_ += got;
    return got > 0;
}

const char* TextLineReader::next() {
    if (hasPatch_) {
        buffer_[patched_] = patchedChar_;
        hasPatch_ = false;
    }
    for (;;) {
        const std::size_t available = end_ - begin_;
        const std::size_t window = std::min(available, kMaxLine);
        char* start = buffer_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', window));
        std::size_t length = 0;
        if (newline != nullptr)
            length = static_cast<std::size_t>(newline - start) + 1;
        else if (available >= kMaxLine)
            length = kMaxLine;
        else if (refill())
            continue;
        else if (available > 0)
            length = available;
        else
            return nullptr;
        patched_ = begin_ + length;
        patchedChar_ = buffer_[patched_];
        hasPatch_ = true;
        buffer_[patched_] = '\0';
        begin_ += length;
        return start;
    }
}

}  // namespace velarun
