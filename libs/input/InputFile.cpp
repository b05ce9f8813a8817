/*
 * Wraps a stdio stream around a descriptor that is opened without waiting and then switched back
 * to blocking reads, with a large buffer of its own. open records once whether the file is
 * regular, and skip uses that to choose between seeking and reading. position, seek and size rely
 * on the stream's own offsets. open closes any earlier file itself.
 */
#include "libs/input/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace velarun {

namespace {
constexpr std::size_t kBufferSize = 1 << 18;
}

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path) {
    close();
    // Opened without waiting, so that a pipe nobody writes into never holds the program: it
    // then reads as empty.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A directory is refused even though the descriptor to it opened.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    regular_ = S_ISREG(info.st_mode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) {
        ::close(fd);
        return false;
    }
    buffer_ = static_cast<char*>(std::malloc(kBufferSize));
    // When the allocation fails, the stream keeps stdio's own buffering.
    if (buffer_ != nullptr) std::setvbuf(file_, buffer_, _IOFBF, kBufferSize);
    return true;
}

void InputFile::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    // Freed only after fclose, because the stream uses the buffer until it is closed.
    std::free(buffer_);
    buffer_ = nullptr;
}

bool InputFile::read(void* destination, std::size_t size) {
    return std::fread(destination, 1, size, file_) == size;
}

std::size_t InputFile::readSome(void* destination, std::size_t size) {
    return std::fread(destination, 1, size, file_);
}

int InputFile::readByte() {
    const int c = std::getc(file_);
    return c == EOF ? -1 : c;
}

bool InputFile::readLine(char* buffer, int capacity) {
    return std::fgets(buffer, capacity, file_) != nullptr;
}

std::int64_t InputFile::position() { return static_cast<std::int64_t>(std::ftell(file_)); }

void InputFile::skip(std::int64_t count) {
    if (count <= 0) return;
    if (regular_) {
        // Only a regular file can seek; other streams read the bytes below and drop them.
        std::fseek(file_, static_cast<long>(count), SEEK_CUR);
        return;
    }
    char discarded[4096];
    while (count > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof discarded));
        const std::size_t got = std::fread(discarded, 1, want, file_);
        // Zero bytes read means end or error, so the skip stops short.
        if (got == 0) return;
        count -= static_cast<std::int64_t>(got);
    }
}

bool InputFile::seek(std::int64_t offset) { return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0; }

std::int64_t InputFile::size() {
    const long here = std::ftell(file_);
    // Seeks to the end to read its offset, then returns to where reading was.
    std::fseek(file_, 0, SEEK_END);
    const long end = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return static_cast<std::int64_t>(end);
}

bool InputFile::atEnd() {
    // Peeks one byte and pushes it back, so the next read still sees it.
    const int c = std::getc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

}  // namespace velarun
