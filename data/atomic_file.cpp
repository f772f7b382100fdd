#include "data/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 20;
constexpr int kMaxLinkHops = 40;  // as the kernel allows before ELOOP

// The file a path names once every symbolic link on its last component is followed; the links
// themselves are left in place. A dangling link gives the path it points at.
fs::path followLinks(fs::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(path, error)) return path;
        const fs::path to = fs::read_symlink(path, error);
        if (error) return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    errno = ELOOP;
    return {};
}

std::string randomSuffix() {
    static constexpr char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kChars[pick(random)];
    return suffix;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // some file systems cannot sync a folder; the rename itself has succeeded
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : name_(fs::path(path).filename().string()) {
    const fs::path target = followLinks(path);
    if (target.empty()) fail(errno);
    target_ = target.string();

    // Created with 0666 so that a new file gets the umask's mode, as any other program's would.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    if (!replacing && (errno == ENOENT || errno == ENOTDIR)) requireFolder(folder);
    if (!replacing && errno != ENOENT) fail(errno);
    if (replacing) {
        if (S_ISDIR(old.st_mode)) fail(EISDIR);
        if (!S_ISREG(old.st_mode))
            throw std::runtime_error("Cannot write \"" + name_ + "\": it is not a regular file.");
        // Also refused when the user could rename over it: a read-only file is kept as it is.
        if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS))
            throw std::runtime_error("Cannot write \"" + name_ + "\": it is read-only.");
    }

    const std::string stem = target.filename().string().substr(0, 200);  // within NAME_MAX
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = (folder / (stem + ".unfinished-" + randomSuffix() + ".tmp")).string();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporary_.clear();
            fail(error);
        }
    }
    if (replacing) {
        // Owner and group first: changing them clears the set-id bits that fchmod restores.
        // Only root may give a file away; others keep at least the group when they are in it.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) (void)::fchown(fd_, -1, old.st_gid);
        if (::fchmod(fd_, old.st_mode & 07777) != 0) fail(errno);
    }
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void AtomicFile::write(std::string_view text) {
    if (buffer_.size() + text.size() > kBufferSize) flush();
    if (text.size() >= kBufferSize) {
        if (!writeAll(fd_, text.data(), text.size())) fail(errno);
    } else {
        buffer_.append(text);
    }
}

void AtomicFile::writeAt(std::uint64_t offset, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::pwrite(fd_, text.data(), text.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(errno);
        text.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
}

void AtomicFile::startWriteBack() const {
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);  // a hint: commit() syncs anyway
}

void AtomicFile::flush() {
    if (!writeAll(fd_, buffer_.data(), buffer_.size())) fail(errno);
    buffer_.clear();
}

void AtomicFile::commit() {
    flush();
    if (::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;
    syncFolder(fs::path(temporary_).parent_path());
}

void AtomicFile::requireFolder(const std::filesystem::path& folder) const {
    struct stat status {};
    const bool exists = ::stat(folder.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) return;
    throw std::runtime_error("Cannot write \"" + name_ + "\": the folder \"" + folder.string() +
                             (exists ? "\" is not a folder." : "\" does not exist."));
}

void AtomicFile::fail(int error) const {
    throw std::runtime_error("Cannot write \"" + name_ + "\": " + std::strerror(error) + ".");
}

void writeTextFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    file.write(content);
    file.commit();
}

}  // namespace velkora
