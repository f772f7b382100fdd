// The consistency of a zip archive's layout, checked the way spreadsheet programs read archives:
// the central directory rules, and each entry's local header must agree with it in what
// matters for finding and reading the data (signature, name, compression method, where the
// data ends). Fields that readers ignore may differ: version, flags, times, extra fields, and
// checksum and sizes left zero because a data descriptor follows the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkora {

// Reads byte ranges of an archive held in memory or in a file.
class ArchiveReader {
  public:
    virtual ~ArchiveReader() = default;
    virtual std::uint64_t size() const = 0;
    // The bytes from offset on, at most count of them: fewer at the end of the archive.
    virtual std::string read(std::uint64_t offset, std::size_t count) const = 0;
};

// Throws std::runtime_error saying what is damaged. entryNames are the names libzip found in the
// central directory (as stored, in its order); a directory of other entries is damage too.
void checkZipLayout(const ArchiveReader& archive, const std::vector<std::string>& entryNames);

}  // namespace velkora
