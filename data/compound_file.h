// The streams of an OLE2 compound file (the container of .xls workbooks), found through its
// header, sector allocation tables and directory. Every chain of sectors is followed with a
// record of the sectors seen, so a loop, a sector beyond the file or a directory whose entries
// refer to each other in a loop is reported instead of being read; nothing is allocated by a
// count the file declares, only by what the file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// A run of bytes made of pieces of a buffer that outlives it, in order: a stream of a compound
// file as its sectors lie in the file, or a whole buffer. Nothing is copied to build it.
class PiecedBytes {
  public:
    PiecedBytes() = default;
    explicit PiecedBytes(std::string_view whole) { append(whole); }

    // Adds a piece at the end (joined to the last one when it follows it in the buffer).
    void append(std::string_view piece);
    // Adds the n bytes of from at offset, which must lie within from.size().
    void appendRange(const PiecedBytes& from, std::uint64_t offset, std::uint64_t n);
    std::uint64_t size() const { return size_; }
    // The n bytes from offset, which must lie within size(): a view of the buffer when they lie
    // in one piece, else copied into scratch.
    std::string_view read(std::uint64_t offset, std::size_t n, std::string& scratch) const;
    // The piece that holds the byte at offset (below size()), and where it starts in the run.
    std::string_view pieceAround(std::uint64_t offset, std::uint64_t& start) const;

  private:
    std::size_t pieceAt(std::uint64_t offset) const;

    std::vector<std::string_view> pieces_;
    std::vector<std::uint64_t> starts_;  // where each piece starts in the run
    std::uint64_t size_ = 0;
};

struct CompoundStream {
    PiecedBytes bytes;           // what its chain of sectors holds, up to its declared size
    std::uint64_t declaredSize;  // as the directory gives it: more than bytes.size() when the
                                 // chain ends early or the file ends within the stream
};

class CompoundFile {
  public:
    // Reads the header, the sector allocation tables and the directory of the file held in
    // bytes, which must outlive this object. Throws std::runtime_error describing the damage.
    explicit CompoundFile(std::string_view bytes);

    // The stream of the root storage with that name (ASCII letters compared without regard to
    // case), or nothing. Throws std::runtime_error when its chain is damaged.
    std::optional<CompoundStream> rootStream(std::string_view name) const;

  private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    std::string_view sector(std::uint32_t index) const;
    std::vector<std::uint32_t> chain(std::uint32_t start, std::uint64_t bytesWanted,
                                     const std::string& what) const;
    PiecedBytes chainBytes(std::uint32_t start, std::uint64_t size, const std::string& what) const;
    void readFat(std::uint32_t fatSectors, std::uint32_t difatStart, std::uint32_t difatSectors);
    void readDirectory(std::uint32_t start);
    void readRootChildren();
    void readMiniStream(std::uint32_t miniFatStart);

    std::string_view bytes_;
    unsigned sectorShift_ = 9;
    std::uint32_t sectorCount_ = 0;  // sectors the file holds, a partial last one included
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    PiecedBytes miniStream_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> rootChildren_;  // the root storage's entries, by index
};

}  // namespace velkora
