#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace velarun {

// A track file opened for reading, buffered. Reads never go past the end: a short read
// reports false and leaves the position at the end of what was there. Pipes and devices open
// as streams (never waiting for a writer): only reading forward works on them, position, seek
// and size do not.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // False for a pipe, a device or a socket.
    bool isRegular() const { return regular_; }

    // Reads exactly `size` bytes; false when fewer were available.
    bool read(void* destination, std::size_t size);
    // Reads up to `size` bytes; returns how many were read.
    std::size_t readSome(void* destination, std::size_t size);
    // Next byte (0..255) or -1 at the end of the file.
    int readByte();
    // One text line as fgets reads it: at most capacity-1 characters, newline kept; false at end.
    bool readLine(char* buffer, int capacity);

    std::int64_t position();
    bool seek(std::int64_t offset);
    // Passes over `count` bytes (fewer at the end), also on a stream.
    void skip(std::int64_t count);
    std::int64_t size();
    bool atEnd();

private:
    std::FILE* file_ = nullptr;
    char* buffer_ = nullptr;
    bool regular_ = false;
};

}  // namespace velarun
