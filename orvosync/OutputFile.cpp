/*
 * Small file helpers for the outputs. RemoveFile clears a name before it is written, WriteFile and
 * WriteTextFile hand the bytes to velarun::OutputFile, which writes and then commits, and ReadFile
 * loads a file in bounded chunks.
 */
#include "orvosync/OutputFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "libs/returncodes/ReturnCode.h"
#include "libs/text/OutputFile.h"

namespace orvosync {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool RemoveFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status examines a link itself rather than its target, so a dangling link still
    // counts as present and is removed. The error_code overloads keep failures from throwing.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    // Only files are ours to replace: an output named /dev/null must not cost the system its device.
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(path, ec);
    // Checked again after the removal: a folder, device or pipe of that name, or a remove that
    // failed, gives false.
    return !fs::exists(fs::symlink_status(path, ec));
}

int WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Written whole or not at all: a failed write leaves the old file.
    velarun::OutputFile file;
    if (!file.open(path, velarun::OutputFile::Mode::Binary)) return ERROR_CREATE_FILE_FAILED;
    return file.write(bytes) && file.commit() ? CMD_SUCCESS : ERROR_FILE_OPEN;
}

int WriteTextFile(const std::string& path, std::string_view text) {
    return WriteFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                         text.size()));
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t maxBytes) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // Each call reads at most 64 KiB, and the total never exceeds maxBytes. A short read ends the
    // loop with what was read, whether it came from end of file or an error. FilePtr closes the
    // file on every return.
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const std::size_t n = std::fread(chunk, 1, want, file.get());
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < want) break;
    }
    return bytes;
}

}  // namespace orvosync
