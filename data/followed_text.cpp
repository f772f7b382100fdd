/*
 * Polls a growing file by comparing its size, device and inode with those remembered at
 * construction. The offset moves only past complete lines, so an unfinished tail is read again by
 * a later look. A Restart leaves the remembered position and identity unchanged; following the
 * replacement takes a new object.
 */
#include "data/followed_text.h"

#include <sys/stat.h>

#include <fstream>

namespace velkora {

namespace {

struct FileState {
    bool exists = false;
    std::uint64_t size = 0, device = 0, inode = 0;
};

FileState stateOf(const std::string& path) {
    struct stat info {};
    // A failed stat gives zeros throughout, so a path missing at construction starts at offset 0
    // with no real identity.
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<std::uint64_t>(info.st_size), static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino)};
}

std::string withoutCr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

FollowedText::FollowedText(std::string path) : path_(std::move(path)) {
    const FileState state = stateOf(path_);
    offset_ = state.size;
    device_ = state.device;
    inode_ = state.inode;
    if (state.size > 0) {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(state.size - 1));
        const int last = in.get();
        lineOpen_ = last != '\n' && last != '\r';
    }
}

FollowedText::Growth FollowedText::look() {
    const FileState state = stateOf(path_);
    if (!state.exists) return {};  // being replaced: look again later
    if (state.device != device_ || state.inode != inode_ || state.size < offset_)
        return {Change::Restart, {}, {}};
    if (state.size == offset_) return {};
    std::ifstream in(path_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string added(static_cast<std::size_t>(state.size - offset_), '\0');
    in.read(added.data(), static_cast<std::streamsize>(added.size()));
    // Keeps only the bytes actually read, which may be fewer than the size promised.
    added.resize(static_cast<std::size_t>(in.gcount()));
    // Only what ends in a line feed is whole (a CR LF may still be waiting for its LF).
    const std::size_t lastBreak = added.rfind('\n');
    if (lastBreak == std::string::npos) return {};
    Growth growth{Change::Appended, {}, {}};
    std::size_t begin = 0;
    if (lineOpen_) {
        const std::size_t end = added.find('\n');
        growth.continued = withoutCr(added.substr(0, end));
        begin = end + 1;
    }
    // Runs zero times when the only line feed found was the one ending the open line.
    while (begin <= lastBreak) {
        const std::size_t end = added.find('\n', begin);
        growth.lines.push_back(withoutCr(added.substr(begin, end - begin)));
        begin = end + 1;
    }
    // With offset 10 and "ab\ncd" added, lastBreak is 2: the offset becomes 13 and "cd" waits.
    offset_ += lastBreak + 1;
    lineOpen_ = false;
    return growth;
}

}  // namespace velkora
