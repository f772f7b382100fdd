// The parts of a zip archive (libzip), read with bounds: what the parts expand to is counted
// while it is read, never taken from the sizes the archive declares.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/xml_stream.h"

namespace velkora {

class ZipPackage {
  public:
    // The most that all parts read from one archive may expand to.
    static constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{1} << 30;
    // A part may expand to at most this many times its compressed size (after its first MiB):
    // deflate cannot exceed about 1032, so more is a crafted archive.
    static constexpr std::uint64_t kMaxExpansionRatio = 1100;

    // Open the archive held in bytes (which must outlive the package) or in the file at path
    // (read as its parts are read, never whole). Throw std::runtime_error describing the
    // problem when it is not a readable zip archive.
    static ZipPackage fromBytes(std::string_view bytes);
    static ZipPackage fromFile(const std::string& path);
    ~ZipPackage();
    ZipPackage(ZipPackage&&) noexcept;
    ZipPackage& operator=(ZipPackage&&) = delete;

    std::uint64_t archiveSize() const;
    // Whether the archive holds the part (names compared without regard to case).
    bool has(const std::string& name) const;
    // Streams the part through an XML parser into handler. Throws std::runtime_error naming the
    // part when it is missing, damaged, encrypted, beyond the bounds or not well-formed XML.
    void parseXml(const std::string& name, XmlHandler& handler);

    struct Archive;  // libzip's archive and a reader of its bytes

  private:
    explicit ZipPackage(std::unique_ptr<Archive> archive);
    std::unique_ptr<Archive> archive_;
    std::uint64_t expandedBytes_ = 0;
    std::uint64_t compressedRead_ = 0;  // of the parts read whole, for the progress
};

// A problem found in a part, its message naming the part.
std::runtime_error partError(const std::string& part, const std::string& problem);

// The part a relationship target names, resolved against the folder of the part that holds
// the relationship ("xl/workbook.xml" + "worksheets/sheet1.xml" = "xl/worksheets/sheet1.xml").
std::string resolvePartName(const std::string& sourcePart, std::string_view target);

}  // namespace velkora
