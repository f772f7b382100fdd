#include "data/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "data/load_error.h"
#include "data/read_progress.h"

namespace velkora {
namespace {

// The file systems of the kernel's status files.
constexpr long kProcFileSystem = 0x9fa0;
constexpr long kSysFileSystem = 0x62656572;

LoadError cannotRead(const std::string& name, const std::string& why) {
    return LoadError("Cannot read \"" + name + "\": " + why + ".");
}

std::string bytesText(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = 1 << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MB"
                             : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string fileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (!S_ISREG(mode)) return "not a file";
    return {};
}

namespace {

// What keeps the opened file from being read as stored data; empty when nothing does.
std::string unreadableBecause(int fd, struct stat& status) {
    if (::fstat(fd, &status) != 0) return std::strerror(errno);
    if (const std::string kind = fileKind(status.st_mode); !kind.empty())
        return "it is " + kind + ", not a file";
    struct statfs system {};
    if (::fstatfs(fd, &system) == 0 &&
        (system.f_type == kProcFileSystem || system.f_type == kSysFileSystem))
        return "it is a status file of the system, not a file of stored data";
    // Reads wait for data again, as they do on a regular file anyway.
    if (::fcntl(fd, F_SETFL, O_RDONLY) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

RegularFile::RegularFile(const std::string& path, const std::string& fileName) : name_(fileName) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        // A socket cannot be opened at all: say what it is rather than why opening failed.
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
            throw cannotRead(name_, "it is " + fileKind(status.st_mode) + ", not a file");
        throw LoadError("Cannot open \"" + name_ + "\": " + std::strerror(error) + ".");
    }
    struct stat status {};
    const std::string problem = unreadableBecause(fd_, status);
    if (!problem.empty()) {
        ::close(fd_);
        throw cannotRead(name_, problem);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile() { ::close(fd_); }

std::size_t RegularFile::readAt(std::uint64_t offset, char* out, std::size_t count) const {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw cannotRead(name_, std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

std::size_t RegularFile::readWhole(char* out) const {
    const auto size = static_cast<std::size_t>(size_);
    // In pieces, so that the reading reports how far it is and can be stopped.
    constexpr std::size_t kPiece = std::size_t{16} << 20;
    std::size_t done = 0;
    while (done < size) {
        const std::size_t piece = std::min(kPiece, size - done);
        const std::size_t got = readAt(done, out + done, piece);
        done += got;
        readingAt(done, size);
        if (got < piece) break;  // the file ended sooner
    }
    return done;
}

std::string RegularFile::readAll(std::uint64_t maxBytes) const {
    if (size_ > maxBytes) throw cannotRead(name_, "it is larger than " + bytesText(maxBytes));
    std::string bytes(static_cast<std::size_t>(size_), '\0');
    bytes.resize(readWhole(bytes.data()));
    return bytes;
}

FileBytes RegularFile::readBytes() const {
    FileBytes bytes(static_cast<std::size_t>(size_) + 1);
    const std::size_t done = readWhole(bytes.data());
    bytes[done] = '\0';
    bytes.resize(done + 1);
    return bytes;
}

}  // namespace velkora
