#pragma once

#include <cstddef>
#include <vector>

#include "libs/input/InputFile.h"

namespace velarun {

inline constexpr int kLineBufferSize = 1024;

// Splits a text file into lines the way fgets with a 1024-character buffer does (a longer line
// comes in pieces of 1023 characters, the newline stays with its line), without copying each
// line: the returned text lives in the reader's buffer until the next call.
class TextLineReader {
public:
    explicit TextLineReader(InputFile& file) : file_(file), buffer_(kChunk + kLineBufferSize + 1) {}

    // The next line, terminated by NUL; nullptr at the end of the file.
    const char* next();

private:
    static constexpr std::size_t kChunk = 1 << 18;
    static constexpr std::size_t kMaxLine = kLineBufferSize - 1;

    bool refill();

    InputFile& file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    // The character the previous line's terminating NUL replaced.
    std::size_t patched_ = 0;
    char patchedChar_ = 0;
    bool hasPatch_ = false;
};

}  // namespace velarun
