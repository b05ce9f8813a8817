/*
 * Reads files whole into NUL-ended buffers for in-place parsing, and cuts identity strings at a
 * UTF-8 character boundary.
 */
#include "velarun/readers/xml/XmlFile.h"

#include <new>

#include "velarun/model/Session.h"

namespace velarun {

std::optional<FileBytes> readFileBytes(InputFile& file) {
    const std::int64_t size = file.size();
    if (size < 0 || !file.seek(0)) return std::nullopt;
    FileBytes bytes;
    bytes.size = static_cast<std::size_t>(size);
    // nothrow turns a file too large for memory into nullopt. The extra byte holds the NUL, and a
    // short read shrinks size to what arrived.
    bytes.data.reset(new (std::nothrow) char[bytes.size + 1]);
    if (!bytes.data) return std::nullopt;
    bytes.size = file.readSome(bytes.data.get(), bytes.size);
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
