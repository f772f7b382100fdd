// The parts of a zip archive held in memory (libzip), read with bounds: what the parts expand to
// is counted while it is read, never taken from the sizes the archive declares.
#pragma once

#include <cstdint>
#include <memory>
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

    // Opens the archive in bytes, which must outlive the package. Throws std::runtime_error
    // describing the problem when it is not a readable zip archive.
    explicit ZipPackage(std::string_view bytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Whether the archive holds the part (names compared without regard to case).
    bool has(const std::string& name) const;
    // Streams the part through an XML parser into handler. Throws std::runtime_error naming the
    // part when it is missing, damaged, encrypted, beyond the bounds or not well-formed XML.
    void parseXml(const std::string& name, XmlHandler& handler);

  private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::uint64_t expandedBytes_ = 0;
};

// The part a relationship target names, resolved against the folder of the part that holds
// the relationship ("xl/workbook.xml" + "worksheets/sheet1.xml" = "xl/worksheets/sheet1.xml").
std::string resolvePartName(const std::string& sourcePart, std::string_view target);

}  // namespace velkora
