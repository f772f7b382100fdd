#include "data/zip_layout.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "data/little_endian.h"

namespace velkora {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kMaxCommentSize = 0xFFFF;
constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Deflate expands at most about 1032 times; the margin covers a part's first, small blocks.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateMargin = 1024;

[[noreturn]] void damaged(const std::string& problem) {
    throw std::runtime_error("its zip archive is damaged (" + problem + ")");
}

// Little-endian fields of a record; reading past its end yields zeros and marks it short.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}
    std::uint16_t u16(std::size_t at) { return get<std::uint16_t>(at); }
    std::uint32_t u32(std::size_t at) { return get<std::uint32_t>(at); }
    std::uint64_t u64(std::size_t at) { return get<std::uint64_t>(at); }
    std::string_view text(std::size_t at, std::size_t size) {
        if (at + size > bytes_.size()) {
            complete_ = false;
            return {};
        }
        return bytes_.substr(at, size);
    }
    bool complete() const { return complete_; }

  private:
    template <typename T>
    T get(std::size_t at) {
        if (at + sizeof(T) > bytes_.size()) {
            complete_ = false;
            return 0;
        }
        return littleEndian<T>(bytes_, at);
    }

    std::string_view bytes_;
    bool complete_ = true;
};

struct Directory {
    std::uint64_t offset = 0;  // of the central directory, where the entries' data must end
    std::uint64_t size = 0;
};

struct CentralEntry {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t localHeader = 0;
    std::string name;
};

// The central directory as the end record at `end` describes it (through its zip64 record when
// it has one); nothing when the record does not describe a directory inside the archive.
std::optional<Directory> directoryAt(const ArchiveReader& archive, const std::string& tail,
                                     std::uint64_t tailOffset, std::size_t end) {
    Fields record(std::string_view(tail).substr(end));
    Directory directory{record.u32(16), record.u32(12)};
    if (!record.complete()) return std::nullopt;
    if (end >= kEnd64LocatorSize) {
        Fields locator(std::string_view(tail).substr(end - kEnd64LocatorSize));
        if (locator.u32(0) == kEnd64LocatorSignature) {
            const std::uint64_t at = locator.u64(8);
            const std::string end64Bytes = archive.read(at, kEnd64Size);
            Fields end64(end64Bytes);
            if (end64.u32(0) != kEnd64Signature) return std::nullopt;
            directory = {end64.u64(48), end64.u64(40)};
            if (!end64.complete()) return std::nullopt;
            if (directory.size > at || directory.offset > at - directory.size) return std::nullopt;
            return directory;
        }
    }
    if (directory.offset + directory.size > tailOffset + end) return std::nullopt;
    return directory;
}

// The entries of the directory, or nothing when its records do not fill it exactly.
std::optional<std::vector<CentralEntry>> readEntries(const ArchiveReader& archive,
                                                     const Directory& directory) {
    const std::string bytes = archive.read(directory.offset, directory.size);
    if (bytes.size() != directory.size) return std::nullopt;
    std::vector<CentralEntry> entries;
    std::size_t at = 0;
    while (at < bytes.size()) {
        Fields header(std::string_view(bytes).substr(at));
        if (header.u32(0) != kCentralSignature) return std::nullopt;
        CentralEntry entry;
        entry.flags = header.u16(8);
        entry.method = header.u16(10);
        entry.crc = header.u32(16);
        entry.compressedSize = header.u32(20);
        entry.size = header.u32(24);
        entry.localHeader = header.u32(42);
        const std::size_t nameSize = header.u16(28), extraSize = header.u16(30),
                          commentSize = header.u16(32);
        entry.name = header.text(kCentralHeaderSize, nameSize);
        // Sizes and offset too large for their field are in the zip64 extra field, in this order.
        Fields extra(header.text(kCentralHeaderSize + nameSize, extraSize));
        for (std::size_t field = 0; field + 4 <= extraSize;) {
            const std::uint16_t id = extra.u16(field), length = extra.u16(field + 2);
            if (id == kZip64ExtraId) {
                std::size_t value = field + 4;
                for (std::uint64_t* target :
                     {&entry.size, &entry.compressedSize, &entry.localHeader})
                    if (*target == kZip64Marker && value + 8 <= field + 4 + length) {
                        *target = extra.u64(value);
                        value += 8;
                    }
            }
            field += 4 + length;
        }
        if (!header.complete() || !extra.complete()) return std::nullopt;
        entries.push_back(std::move(entry));
        at += kCentralHeaderSize + nameSize + extraSize + commentSize;
    }
    if (at != bytes.size()) return std::nullopt;
    return entries;
}

// The central directory that libzip read: the first end record in the archive's last 64 KiB
// whose directory holds the entries libzip names. Another end record there that describes a
// directory of its own means two archives joined into one file, which are refused as
// ambiguous.
std::pair<Directory, std::vector<CentralEntry>> findDirectory(
    const ArchiveReader& archive, const std::vector<std::string>& entryNames) {
    const std::uint64_t size = archive.size();
    const std::uint64_t tailSize =
        std::min<std::uint64_t>(size, kMaxCommentSize + kEndSize + kEnd64LocatorSize);
    const std::uint64_t tailOffset = size - tailSize;
    const std::string tail = archive.read(tailOffset, static_cast<std::size_t>(tailSize));
    const std::string_view signature("PK\x05\x06", 4);
    std::optional<std::pair<Directory, std::vector<CentralEntry>>> found;
    std::size_t directories = 0;
    for (std::size_t end = tail.find(signature); end != std::string::npos;
         end = tail.find(signature, end + 1)) {
        if (end + kEndSize > tail.size()) break;
        const auto directory = directoryAt(archive, tail, tailOffset, end);
        if (!directory) continue;
        auto entries = readEntries(archive, *directory);
        if (!entries || entries->empty()) continue;
        ++directories;
        if (found || entries->size() != entryNames.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < entries->size() && same; ++i)
            same = (*entries)[i].name == entryNames[i];
        if (same) found.emplace(*directory, std::move(*entries));
    }
    if (!found) damaged("its central directory cannot be read");
    if (directories > 1)
        throw std::runtime_error("it holds two archives one after the other, which is ambiguous");
    return std::move(*found);
}

// Part names are compared without regard to case, so two entries that differ only in case
// are as ambiguous as two of one name.
void checkNamesUnique(const std::vector<CentralEntry>& entries) {
    auto lower = [](std::string name) {
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return name;
    };
    std::vector<std::pair<std::string, const std::string*>> names;
    for (const CentralEntry& entry : entries) names.emplace_back(lower(entry.name), &entry.name);
    std::sort(names.begin(), names.end());
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i].first == names[i - 1].first)
            throw std::runtime_error("its zip archive holds two entries named \"" +
                                     *names[i].second + "\", which is ambiguous");
}

// A local field agrees when it equals the central one, or is left zero because a data
// descriptor follows, or only marks that the zip64 extra field holds the value.
bool agrees(std::uint64_t local, std::uint64_t central, bool deferred, bool zip64Marker) {
    return local == central || (deferred && local == 0) || (zip64Marker && local == kZip64Marker);
}

void checkLocalHeader(const ArchiveReader& archive, const Directory& directory,
                      const CentralEntry& entry) {
    const std::string quoted = "\"" + entry.name + "\"";
    const std::string header =
        archive.read(entry.localHeader, kLocalHeaderSize + entry.name.size());
    Fields local(header);
    if (local.u32(0) != kLocalSignature || !local.complete())
        damaged("the entry " + quoted + " has no local header");
    const std::uint16_t flags = local.u16(6);
    const std::size_t nameSize = local.u16(26), extraSize = local.u16(28);
    if (nameSize != entry.name.size() || local.text(kLocalHeaderSize, nameSize) != entry.name)
        damaged("the local header of " + quoted + " names another entry");
    if (local.u16(8) != entry.method)
        damaged("the local header of " + quoted + " gives another compression method");
    const bool deferred = ((flags | entry.flags) & kDataDescriptorFlag) != 0;
    if (!agrees(local.u32(14), entry.crc, deferred, false) ||
        !agrees(local.u32(18), entry.compressedSize, deferred, true) ||
        !agrees(local.u32(22), entry.size, deferred, true))
        damaged("the local header of " + quoted + " gives another checksum or size");
    // The header was read, so its offset lies inside the archive and the sum cannot overflow.
    const std::uint64_t dataBegin = entry.localHeader + kLocalHeaderSize + nameSize + extraSize;
    if (dataBegin > directory.offset || entry.compressedSize > directory.offset - dataBegin)
        damaged("the data of " + quoted + " runs past the entries into the central directory");
    // A size its data cannot hold: stored data is as long as it is, deflated data expands at
    // most kMaxDeflateRatio times (the product cannot overflow: the data lies inside). What
    // other methods expand to is bounded as the part is read.
    bool sizeFits = true;
    if (entry.method == kStored) sizeFits = entry.size == entry.compressedSize;
    if (entry.method == kDeflated)
        sizeFits = entry.size <= entry.compressedSize * kMaxDeflateRatio + kDeflateMargin;
    if (!sizeFits)
        damaged("the entry " + quoted + " gives a size of " + std::to_string(entry.size) +
                " bytes, which its " + std::to_string(entry.compressedSize) +
                " bytes of data cannot hold");
}

}  // namespace

void checkZipLayout(const ArchiveReader& archive, const std::vector<std::string>& entryNames) {
    const auto [directory, entries] = findDirectory(archive, entryNames);
    checkNamesUnique(entries);
    for (const CentralEntry& entry : entries) checkLocalHeader(archive, directory, entry);
}

}  // namespace velkora
