#include "velarun/readers/XmlFile.h"

#include <cstdio>
#include <new>

#include "velarun/model/Session.h"

namespace velarun {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<FileBytes> readFileBytes(const std::string& path) {
    // FileCloser closes the file on every return path. When fopen fails, the pointer is null and
    // no close happens.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    FileBytes bytes;
    bytes.size = static_cast<std::size_t>(size);
    // The extra byte holds a terminating NUL, so the buffer can be parsed as a C string. With
    // nothrow, a failed allocation for a huge file returns nullopt instead of throwing.
    bytes.data.reset(new (std::nothrow) char[bytes.size + 1]);
    if (!bytes.data) return std::nullopt;
    // The size is reset to the bytes fread actually read, so after a short read the NUL still sits
    // right after the real data.
    bytes.size = std::fread(bytes.data.get(), 1, bytes.size, file.get());
    bytes.data[bytes.size] = '\0';
    return bytes;
}

std::string cutName(std::string_view text) {
    if (text.size() <= kMaxNameLength) return std::string(text);
    std::size_t length = kMaxNameLength;
    // Do not keep the first bytes of a UTF-8 sequence without its last.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text.substr(0, length));
}

}  // namespace velarun
