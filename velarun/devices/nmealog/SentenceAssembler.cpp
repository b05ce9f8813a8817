#include "velarun/devices/nmealog/SentenceAssembler.h"

namespace velarun {

std::optional<std::string> SentenceAssembler::add(char byte) {
    if (buffer_.empty() && byte != '$') return std::nullopt;
    buffer_.push_back(byte);
    const bool ended = buffer_.size() > 8 && buffer_.ends_with("\r\n");
    if (!ended && buffer_.size() < kCapacity) return std::nullopt;
    // The last two bytes go: CR LF, or the last two of a sentence that never ended.
    std::string sentence = buffer_.substr(0, buffer_.size() - 2);
    buffer_.clear();
    return sentence;
}

}  // namespace velarun
