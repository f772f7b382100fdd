// Opening a file to read its stored data. Only a regular file is read, and that is checked on
// the opened descriptor, so that a name swapped in between for a named pipe or a device cannot
// block the program or feed it endless bytes. The kernel's status files (/proc, /sys) are
// regular files whose size reads as 0; they are refused too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/samples.h"

namespace velkora {

// Bytes read from a file into memory that is not cleared before the reading overwrites it.
using FileBytes = std::vector<char, UnsetAllocator<char>>;

class RegularFile {
  public:
    // Throws LoadError naming fileName when the file cannot be opened or is not a regular file
    // of stored data, saying what it is ("it is a named pipe").
    RegularFile(const std::string& path, const std::string& fileName);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    int descriptor() const { return fd_; }
    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }

    // Reads up to count bytes at offset into out; fewer only at the end of the file. Throws
    // LoadError when the read fails.
    std::size_t readAt(std::uint64_t offset, char* out, std::size_t count) const;
    // The whole file; throws LoadError when it is larger than maxBytes (saying so) or the read
    // fails.
    std::string readAll(std::uint64_t maxBytes = UINT64_MAX) const;
    // The whole file followed by a NUL, as readAll reads it.
    FileBytes readBytes() const;

  private:
    // Reads the whole file into out, which holds size() bytes; returns the bytes read.
    std::size_t readWhole(char* out) const;

    std::string name_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// What a file of this mode (st_mode) is, for a message: "a folder", "a named pipe", "a device",
// "a socket"; empty for a regular file.
std::string fileKind(unsigned mode);

}  // namespace velkora
