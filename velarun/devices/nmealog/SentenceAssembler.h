#pragma once
// Assembles NMEA sentences from a byte stream as the live logger receives it: bytes before a
// "$" are dropped, a sentence ends with CR LF once it is longer than 8 bytes, and one that never
// ends is cut when 299 bytes are stored.

#include <optional>
#include <string>

namespace velarun {

class SentenceAssembler {
public:
    static constexpr std::size_t kCapacity = 299;

    // Takes one byte; a complete sentence (without CR LF) when this byte ended one.
    std::optional<std::string> add(char byte);
    // Forgets a sentence begun but not ended.
    void clear() { buffer_.clear(); }

private:
    std::string buffer_;
};

}  // namespace velarun
