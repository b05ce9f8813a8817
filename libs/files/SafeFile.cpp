#include "libs/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

namespace velarun::files {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferBytes = 1 << 16;
constexpr int kMostLinks = 40;  // as the system follows them
constexpr int kNameAttempts = 100;

// The file a path names once symbolic links are followed; a link to nothing gives the path it
// points to, where the file is then created.
fs::path resolvedTarget(const fs::path& path) {
    fs::path current = path;
    for (int k = 0; k < kMostLinks; ++k) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path next = fs::read_symlink(current, error);
        if (error) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

bool writeAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes sure the rename itself is on disk; a folder that cannot be synced is no failure of the
// file.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SafeFile::~SafeFile() { discard(); }

bool SafeFile::open(const std::string& path) {
    discard();
    error_ = 0;
    if (path.empty()) return fail(ENOENT);
    const fs::path target = resolvedTarget(path);
    target_ = target.string();
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    direct_ = exists && !S_ISREG(existing.st_mode);
    if (direct_) {
        // Never blocks: a pipe without a reader is refused at once instead of waiting.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return fail(errno);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return true;
    }
    const fs::path folder = target.parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        // Short enough for any file name to leave room for the rest of it.
        const std::string name =
            "." + target.filename().string().substr(0, 200) + "." + std::to_string(random() % 1000000000) + ".tmp";
        temporary_ = (folder / name).string();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        return fail(error);
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(fd_, existing.st_mode & 07777);
    return true;
}

bool SafeFile::openToContinue(const std::string& path) {
    discard();
    error_ = 0;
    if (path.empty()) return fail(ENOENT);
    target_ = path;
    direct_ = true;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) return fail(errno);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool SafeFile::write(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0) return false;
    if (buffer_.size() + bytes.size() > kBufferBytes) {
        if (!flushBuffer()) return false;
        if (bytes.size() > kBufferBytes) {
            int error = 0;
            return writeAll(fd_, bytes.data(), bytes.size(), error) || fail(error);
        }
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
}

bool SafeFile::write(std::span<const std::uint8_t> bytes) {
    return write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool SafeFile::flush() { return fd_ >= 0 && error_ == 0 && flushBuffer(); }

bool SafeFile::flushBuffer() {
    int error = 0;
    const bool written = writeAll(fd_, buffer_.data(), buffer_.size(), error);
    buffer_.clear();
    return written || fail(error);
}

bool SafeFile::commit() {
    if (fd_ < 0 || error_ != 0) {
        discard();
        return false;
    }
    if (!flushBuffer()) return false;
    if (!direct_ && ::fsync(fd_) != 0) return fail(errno);
    if (::close(std::exchange(fd_, -1)) != 0) return fail(errno);
    if (!direct_) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
        temporary_.clear();
        syncFolder(fs::path(target_).parent_path());
    }
    return true;
}

void SafeFile::discard() {
    closeDescriptor();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}

void SafeFile::closeDescriptor() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Keeps the first error and drops the file.
bool SafeFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    discard();
    return false;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, int* error) {
    SafeFile file;
    const bool written = file.open(path) && file.write(bytes) && file.commit();
    if (error != nullptr) *error = file.error();
    return written;
}

}  // namespace velarun::files
