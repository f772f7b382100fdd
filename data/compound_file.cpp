#include "data/compound_file.h"

#include <algorithm>
#include <stdexcept>

#include "data/little_endian.h"

namespace velkora {
namespace {

constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint64_t kWholeChain = ~std::uint64_t{0};

constexpr std::uint64_t kMiniStreamCutoff = 4096;  // smaller streams lie in the mini stream

enum EntryType : std::uint8_t { kStream = 2, kRoot = 5 };

std::runtime_error damaged(const std::string& what, const std::string& detail) {
    return std::runtime_error("its " + what + " is damaged: " + detail);
}

std::string asciiName(const std::u16string& name) {
    std::string out;
    for (const char16_t c : name) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

bool sameName(const std::u16string& entry, std::string_view name) {
    if (entry.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t a = entry[i];
        const char b = name[i];
        const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; };
        if (upper(a) != upper(static_cast<char16_t>(static_cast<unsigned char>(b)))) return false;
    }
    return true;
}

}  // namespace

void PiecedBytes::append(std::string_view piece) {
    if (piece.empty()) return;
    if (!pieces_.empty() && pieces_.back().data() + pieces_.back().size() == piece.data()) {
        pieces_.back() =
            std::string_view(pieces_.back().data(), pieces_.back().size() + piece.size());
    } else {
        pieces_.push_back(piece);
        starts_.push_back(size_);
    }
    size_ += piece.size();
}

void PiecedBytes::appendRange(const PiecedBytes& from, std::uint64_t offset, std::uint64_t n) {
    std::size_t k = from.pieceAt(offset);
    std::uint64_t at = offset - from.starts_[k];
    for (; n > 0; ++k, at = 0) {
        const std::string_view part = from.pieces_[k].substr(static_cast<std::size_t>(at), n);
        append(part);
        n -= part.size();
    }
}

std::size_t PiecedBytes::pieceAt(std::uint64_t offset) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin() - 1);
}

std::string_view PiecedBytes::read(std::uint64_t offset, std::size_t n,
                                   std::string& scratch) const {
    if (n == 0) return {};
    std::size_t k = pieceAt(offset);
    std::size_t at = static_cast<std::size_t>(offset - starts_[k]);
    if (at + n <= pieces_[k].size()) return pieces_[k].substr(at, n);
    scratch.clear();
    while (scratch.size() < n) {
        const std::string_view part = pieces_[k].substr(at, n - scratch.size());
        scratch.append(part);
        ++k;
        at = 0;
    }
    return scratch;
}

std::string_view PiecedBytes::pieceAround(std::uint64_t offset, std::uint64_t& start) const {
    const std::size_t k = pieceAt(offset);
    start = starts_[k];
    return pieces_[k];
}

CompoundFile::CompoundFile(std::string_view bytes) : bytes_(bytes) {
    if (bytes.size() < kHeaderSize) throw std::runtime_error("it is too short for a compound file");
    const std::uint16_t majorVersion = le16(bytes, 26);
    sectorShift_ = le16(bytes, 30);
    if (le16(bytes, 28) != 0xFFFE || (sectorShift_ != 9 && sectorShift_ != 12) ||
        le16(bytes, 32) != 6)
        throw damaged("compound-file header", "its byte order or sector sizes are not valid");
    if (majorVersion != 3 && majorVersion != 4)
        throw damaged("compound-file header", "version " + std::to_string(majorVersion) +
                                                  " is not a compound-file version");
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    if (bytes.size() > sectorSize)
        sectorCount_ = static_cast<std::uint32_t>(
            std::min<std::uint64_t>((bytes.size() - 1) / sectorSize, kLastRegularSector));
    readFat(le32(bytes, 44), le32(bytes, 68), le32(bytes, 72));
    readDirectory(le32(bytes, 48));
    readRootChildren();
    readMiniStream(le32(bytes, 60));
}

std::string_view CompoundFile::sector(std::uint32_t index) const {
    const std::size_t size = std::size_t{1} << sectorShift_;
    return bytes_.substr((static_cast<std::size_t>(index) + 1) * size, size);
}

void CompoundFile::readFat(std::uint32_t fatSectors, std::uint32_t difatStart,
                           std::uint32_t difatSectors) {
    const std::string what = "sector allocation table";
    if (fatSectors > sectorCount_)
        throw damaged(what, "the header gives it " + std::to_string(fatSectors) +
                                " sectors, more than the file holds");
    std::vector<std::uint32_t> fatIds;
    for (std::size_t i = 0; i < kHeaderFatEntries && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(le32(bytes_, 76 + 4 * i));
    // Further sectors of the table are listed in a chain of index sectors, each ending with the
    // number of the next.
    std::vector<bool> seen(sectorCount_);
    const std::size_t perSector = (std::size_t{1} << sectorShift_) / 4 - 1;
    std::uint32_t next = difatStart;
    for (std::uint32_t k = 0; fatIds.size() < fatSectors && k < difatSectors; ++k) {
        if (next >= sectorCount_)
            throw damaged(what, "its index refers to sector " + std::to_string(next) +
                                    ", beyond the end of the file");
        if (seen[next]) throw damaged(what, "the chain of its index loops back on itself");
        seen[next] = true;
        const std::string_view index = sector(next);
        if (index.size() < (perSector + 1) * 4)
            throw damaged(what, "its index runs beyond the end of the file");
        for (std::size_t i = 0; i < perSector && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(le32(index, 4 * i));
        next = le32(index, 4 * perSector);
    }
    if (fatIds.size() < fatSectors)
        throw damaged(what, "its index lists " + std::to_string(fatIds.size()) + " of its " +
                                std::to_string(fatSectors) + " sectors");
    fat_.reserve(fatIds.size() << (sectorShift_ - 2));
    for (const std::uint32_t id : fatIds) {
        if (id >= sectorCount_)
            throw damaged(
                what, "it lies in sector " + std::to_string(id) + ", beyond the end of the file");
        const std::string_view table = sector(id);
        for (std::size_t at = 0; at + 4 <= table.size(); at += 4) fat_.push_back(le32(table, at));
    }
}

std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start, std::uint64_t bytesWanted,
                                               const std::string& what) const {
    const std::uint64_t sectorSize = std::uint64_t{1} << sectorShift_;
    const std::uint64_t wanted =
        bytesWanted == kWholeChain ? kWholeChain : (bytesWanted + sectorSize - 1) / sectorSize;
    std::vector<std::uint32_t> sectors;
    std::vector<bool> seen(sectorCount_);
    // A free or special sector number ends the chain as its end mark does; a chain that ends
    // before its stream does is told by the stream's size.
    for (std::uint32_t at = start; sectors.size() < wanted && at <= kLastRegularSector;
         at = fat_[at]) {
        if (at >= sectorCount_ || at >= fat_.size())
            throw damaged(what, "its chain of sectors refers to sector " + std::to_string(at) +
                                    ", beyond the end of the file");
        if (seen[at]) throw damaged(what, "its chain of sectors loops back on itself");
        seen[at] = true;
        sectors.push_back(at);
    }
    return sectors;
}

PiecedBytes CompoundFile::chainBytes(std::uint32_t start, std::uint64_t size,
                                     const std::string& what) const {
    PiecedBytes out;
    for (const std::uint32_t index : chain(start, size, what)) {
        const std::string_view bytes = sector(index);
        out.append(bytes.substr(
            0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), size - out.size()))));
        if (bytes.size() < (std::size_t{1} << sectorShift_)) break;  // the file ends here
    }
    return out;
}

void CompoundFile::readDirectory(std::uint32_t start) {
    std::string scratch;
    const PiecedBytes directory = chainBytes(start, kWholeChain, "directory");
    const std::uint64_t count = directory.size() / kEntrySize;
    if (count == 0) throw damaged("directory", "it holds no entries");
    entries_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string_view raw = directory.read(i * kEntrySize, kEntrySize, scratch);
        Entry entry;
        const std::size_t nameBytes = std::min<std::size_t>(le16(raw, 64), 64);
        for (std::size_t at = 0; at + 1 < nameBytes; at += 2) {
            const char16_t c = le16(raw, at);
            if (c == 0) break;
            entry.name += c;
        }
        entry.type = static_cast<std::uint8_t>(raw[66]);
        entry.left = le32(raw, 68);
        entry.right = le32(raw, 72);
        entry.child = le32(raw, 76);
        entry.start = le32(raw, 116);
        // Version 3 files may leave garbage in the size's high half.
        entry.size = le32(raw, 120);
        if (sectorShift_ == 12) entry.size |= static_cast<std::uint64_t>(le32(raw, 124)) << 32;
        entries_.push_back(std::move(entry));
    }
    if (entries_.front().type != kRoot) throw damaged("directory", "it has no root entry");
}

void CompoundFile::readRootChildren() {
    // The root storage's entries form a tree through their left and right links.
    std::vector<bool> seen(entries_.size());
    seen[0] = true;
    std::vector<std::uint32_t> pending{entries_.front().child};
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == kNoEntry) continue;
        if (id >= entries_.size())
            throw damaged("directory",
                          "it refers to entry " + std::to_string(id) + ", which it does not hold");
        if (seen[id]) throw damaged("directory", "its entries refer to each other in a loop");
        seen[id] = true;
        rootChildren_.push_back(id);
        pending.push_back(entries_[id].right);
        pending.push_back(entries_[id].left);
    }
}

void CompoundFile::readMiniStream(std::uint32_t miniFatStart) {
    const Entry& root = entries_.front();
    if (root.size > bytes_.size())
        throw damaged("mini stream", "the directory gives it " + std::to_string(root.size) +
                                         " bytes, more than the file holds");
    miniStream_ = chainBytes(root.start, root.size, "mini stream");
    if (miniFatStart > kLastRegularSector) return;
    std::string scratch;
    const PiecedBytes table = chainBytes(miniFatStart, kWholeChain, "mini-stream allocation table");
    miniFat_.reserve(static_cast<std::size_t>(table.size() / 4));
    for (std::uint64_t at = 0; at + 4 <= table.size(); at += 4)
        miniFat_.push_back(le32(table.read(at, 4, scratch), 0));
}

std::optional<CompoundStream> CompoundFile::rootStream(std::string_view name) const {
    const Entry* found = nullptr;
    for (const std::uint32_t id : rootChildren_)
        if (entries_[id].type == kStream && sameName(entries_[id].name, name)) {
            found = &entries_[id];
            break;
        }
    if (found == nullptr) return std::nullopt;
    const std::string what = asciiName(found->name) + " stream";
    if (found->size > bytes_.size())
        throw damaged(what, "the directory gives it " + std::to_string(found->size) +
                                " bytes, more than the file holds (it may be cut short)");
    CompoundStream stream{{}, found->size};
    if (found->size >= kMiniStreamCutoff) {
        stream.bytes = chainBytes(found->start, found->size, what);
        return stream;
    }
    // A small stream lies in the mini stream, in sectors of 64 bytes chained by the mini table.
    std::vector<bool> seen(miniFat_.size());
    for (std::uint32_t at = found->start;
         stream.bytes.size() < found->size && at <= kLastRegularSector; at = miniFat_[at]) {
        const std::uint64_t offset = std::uint64_t{at} * kMiniSectorSize;
        if (at >= miniFat_.size() || offset >= miniStream_.size())
            throw damaged(what, "its chain of sectors refers to mini sector " + std::to_string(at) +
                                    ", beyond the end of the mini stream");
        if (seen[at]) throw damaged(what, "its chain of sectors loops back on itself");
        seen[at] = true;
        stream.bytes.appendRange(
            miniStream_, offset,
            std::min<std::uint64_t>(
                {kMiniSectorSize, miniStream_.size() - offset, found->size - stream.bytes.size()}));
    }
    return stream;
}

}  // namespace velkora
