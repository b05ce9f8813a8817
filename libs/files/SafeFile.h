#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velarun::files {

// A file written whole or not at all. The bytes go into a temporary file beside the target,
// which replaces the target only once every byte is written and on disk; until then, and after
// any failure, the old file (or none) stays and the temporary file is removed. A target that
// exists and is not a regular file (a device, a pipe) is written directly, as it cannot be
// replaced. A symbolic link is followed: the file it names is replaced, the link stays.
class SafeFile {
public:
    SafeFile() = default;
    ~SafeFile();  // discards what was not committed
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False (see error()) when the temporary file cannot be created or the target not opened.
    bool open(const std::string& path);
    // Opens the file itself to write at its end (created when missing): for a recording that
    // grows. commit() then only writes out and closes it.
    bool openToContinue(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // False once anything could not be written; later writes then do nothing.
    bool write(std::string_view bytes);
    bool write(std::span<const std::uint8_t> bytes);
    // Hands what is buffered to the system, so that a failure shows now; false once anything
    // failed.
    bool flush();
    // Writes out, syncs and puts the file in place. False when anything failed on the way; the
    // old file is then untouched.
    bool commit();
    // Drops what was written: the temporary file is removed.
    void discard();
    // The errno of the first failure, 0 when none.
    int error() const { return error_; }

private:
    bool flushBuffer();
    bool fail(int error);
    void closeDescriptor();

    int fd_ = -1;
    bool direct_ = false;  // written into the target itself
    std::string target_;   // the file to replace (links resolved)
    std::string temporary_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// Writes the bytes as a whole file; false (errno in `error` when given) when anything failed.
bool writeWholeFile(const std::string& path, std::string_view bytes, int* error = nullptr);

}  // namespace velarun::files
