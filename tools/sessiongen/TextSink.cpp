#include "sessiongen/TextSink.h"

namespace velarun::sessiongen {

namespace {
constexpr std::size_t kFileBufferBytes = std::size_t{1} << 20;
}

FileSink::FileSink(std::FILE* file) : file_(file), buffer_(kFileBufferBytes) {
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

void FileSink::write(const char* data, std::size_t size) {
    if (!failed_ && std::fwrite(data, 1, size, file_) != size) failed_ = true;
}

bool FileSink::finish() {
    if (std::fflush(file_) != 0) failed_ = true;
    // The buffer belongs to this object: the stream must not use it any more.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return !failed_ && !std::ferror(file_);
}

}  // namespace velarun::sessiongen
