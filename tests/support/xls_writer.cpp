#include "tests/support/xls_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace velkora::xls {
namespace {

constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatMark = 0xFFFFFFFD,
                        kDifatMark = 0xFFFFFFFC;
constexpr std::size_t kSector = 512, kMini = 64, kMiniCutoff = 4096;

std::u16string utf16Of(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

bool fitsInEightBits(std::u16string_view units) {
    return std::all_of(units.begin(), units.end(), [](char16_t c) { return c < 0x100; });
}

std::string characters(std::u16string_view units, bool wide) {
    std::string out;
    for (const char16_t c : units) out += wide ? le16(c) : std::string(1, static_cast<char>(c));
    return out;
}

std::string u8(std::size_t value) { return std::string(1, static_cast<char>(value)); }

}  // namespace

std::string le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string le32(std::uint32_t value) {
    return le16(static_cast<std::uint16_t>(value)) + le16(static_cast<std::uint16_t>(value >> 16));
}

std::string le64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
}

std::string record(std::uint16_t id, std::string_view body) {
    return le16(id) + le16(static_cast<std::uint16_t>(body.size())) + std::string(body);
}

std::string Biff::unicodeString(std::string_view utf8) {
    const std::u16string units = utf16Of(utf8);
    const bool wide = !fitsInEightBits(units);
    return le16(static_cast<std::uint16_t>(units.size())) + u8(wide ? 1 : 0) +
           characters(units, wide);
}

std::string Biff::bof(std::uint16_t kind) const {
    switch (version) {
        case 2:
            return record(0x0009, le16(2) + le16(kind));
        case 3:
            return record(0x0209, le16(0) + le16(kind) + le16(0));
        case 4:
            return record(0x0409, le16(0) + le16(kind) + le16(0));
        case 5:
            return record(0x0809, le16(0x0500) + le16(kind) + le16(0x0DBB) + le16(1996));
        default:
            return record(
                0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(1996) + le32(0) + le32(6));
    }
}

std::string Biff::eof() const { return record(0x000A, ""); }
std::string Biff::codePage(std::uint16_t codePage) const { return record(0x0042, le16(codePage)); }
std::string Biff::dateMode1904() const { return record(0x0022, le16(1)); }

std::string Biff::filePass() const {
    return record(0x002F, version == 8 ? le16(1) + le16(1) + le16(1) + std::string(48, '\x55')
                                       : le16(0x1234) + le16(0x5678));
}

std::string Biff::format(std::uint16_t id, std::string_view code) const {
    const std::string bytes = u8(code.size()) + std::string(code);
    switch (version) {
        case 2:
        case 3:
            return record(0x001E, bytes);
        case 4:
            return record(0x041E, le16(0) + bytes);
        case 5:
            return record(0x041E, le16(id) + bytes);
        default:
            return record(0x041E, le16(id) + unicodeString(code));
    }
}

std::string Biff::xf(std::uint16_t formatId) const {
    switch (version) {
        case 2:
            return record(0x0043, u8(0) + u8(0) + u8(formatId & 0x3F) + u8(0));
        case 3:
            return record(0x0243, u8(0) + u8(formatId) + std::string(10, '\0'));
        case 4:
            return record(0x0443, u8(0) + u8(formatId) + std::string(10, '\0'));
        case 5:
            return record(0x00E0, le16(0) + le16(formatId) + std::string(12, '\0'));
        default:
            return record(0x00E0, le16(0) + le16(formatId) + std::string(16, '\0'));
    }
}

std::string Biff::dimensions(std::uint16_t rows, std::uint16_t columns) const {
    if (version == 2) return record(0x0000, le16(0) + le16(rows) + le16(0) + le16(columns));
    if (version < 8)
        return record(0x0200, le16(0) + le16(rows) + le16(0) + le16(columns) + le16(0));
    return record(0x0200, le32(0) + le32(rows) + le16(0) + le16(columns) + le16(0));
}

namespace {

// Row, column and the cell's format: BIFF2's three attribute bytes, or an XF index.
std::string cellStart(int version, std::uint16_t row, std::uint16_t column, std::uint16_t xf) {
    if (version == 2) return le16(row) + le16(column) + u8(0) + u8(xf & 0x3F) + u8(0);
    return le16(row) + le16(column) + le16(xf);
}

std::string byteString(int version, std::string_view bytes, bool shortCount) {
    return (shortCount || version == 2 ? u8(bytes.size())
                                       : le16(static_cast<std::uint16_t>(bytes.size()))) +
           std::string(bytes);
}

}  // namespace

std::string Biff::number(std::uint16_t row, std::uint16_t column, double value,
                         std::uint16_t xf) const {
    return record(version == 2 ? 0x0003 : 0x0203,
                  cellStart(version, row, column, xf) + le64(value));
}

std::string Biff::integer(std::uint16_t row, std::uint16_t column, std::uint16_t value) const {
    return record(0x0002, cellStart(2, row, column, 0) + le16(value));
}

std::string Biff::rk(std::uint16_t row, std::uint16_t column, std::uint32_t rk,
                     std::uint16_t xf) const {
    return record(0x027E, cellStart(version, row, column, xf) + le32(rk));
}

std::string Biff::mulRk(std::uint16_t row, std::uint16_t firstColumn,
                        const std::vector<std::uint32_t>& rks) const {
    std::string body = le16(row) + le16(firstColumn);
    for (const std::uint32_t value : rks) body += le16(0) + le32(value);
    return record(0x00BD, body + le16(static_cast<std::uint16_t>(firstColumn + rks.size() - 1)));
}

std::string Biff::label(std::uint16_t row, std::uint16_t column, std::string_view text) const {
    const std::string start = cellStart(version, row, column, 0);
    if (version == 8) return record(0x0204, start + unicodeString(text));
    return record(version == 2 ? 0x0004 : 0x0204, start + byteString(version, text, false));
}

std::string Biff::rString(std::uint16_t row, std::uint16_t column, std::string_view text) const {
    // One formatting run after the text: from character 0, font 1.
    const std::string start = cellStart(version, row, column, 0);
    if (version == 8)
        return record(0x00D6, start + unicodeString(text) + le16(1) + le16(0) + le16(1));
    return record(0x00D6, start + byteString(version, text, false) + u8(1) + u8(0) + u8(1));
}

std::string Biff::labelSst(std::uint16_t row, std::uint16_t column, std::uint32_t index) const {
    return record(0x00FD, cellStart(version, row, column, 0) + le32(index));
}

std::string Biff::boolErr(std::uint16_t row, std::uint16_t column, std::uint8_t value,
                          bool error) const {
    return record(version == 2 ? 0x0005 : 0x0205,
                  cellStart(version, row, column, 0) + u8(value) + u8(error ? 1 : 0));
}

std::string Biff::blank(std::uint16_t row, std::uint16_t column, std::uint16_t xf) const {
    return record(version == 2 ? 0x0001 : 0x0201, cellStart(version, row, column, xf));
}

std::string Biff::mulBlank(std::uint16_t row, std::uint16_t firstColumn,
                           std::uint16_t count) const {
    std::string body = le16(row) + le16(firstColumn);
    for (std::uint16_t i = 0; i < count; ++i) body += le16(15);
    return record(0x00BE, body + le16(static_cast<std::uint16_t>(firstColumn + count - 1)));
}

namespace {

// A FORMULA record around its eight result bytes, with an empty token list.
std::string formulaRecord(int version, std::uint16_t row, std::uint16_t column,
                          const std::string& result) {
    const std::string start = cellStart(version, row, column, 0) + result;
    switch (version) {
        case 2:
            return record(0x0006, start + u8(0) + u8(0));
        case 3:
            return record(0x0206, start + le16(0) + le16(0));
        case 4:
            return record(0x0406, start + le16(0) + le16(0));
        default:
            return record(0x0006, start + le16(0) + le32(0) + le16(0));
    }
}

}  // namespace

std::string Biff::formula(std::uint16_t row, std::uint16_t column, double result) const {
    return formulaRecord(version, row, column, le64(result));
}

std::string Biff::formula(std::uint16_t row, std::uint16_t column, std::uint8_t kind,
                          std::uint8_t value) const {
    return formulaRecord(version, row, column,
                         u8(kind) + u8(0) + u8(value) + std::string(3, '\0') + "\xFF\xFF");
}

std::string Biff::string(std::string_view text) const {
    if (version == 8) return record(0x0207, unicodeString(text));
    return record(version == 2 ? 0x0007 : 0x0207, byteString(version, text, false));
}

std::string Biff::mergedCells(const std::vector<std::array<std::uint16_t, 4>>& areas) const {
    std::string body = le16(static_cast<std::uint16_t>(areas.size()));
    for (const auto& area : areas)
        for (const std::uint16_t value : area) body += le16(value);
    return record(0x00E5, body);
}

std::string Biff::wsBoolDialog() const { return record(0x0081, u8(0x11) + u8(0x04)); }

std::string sharedStrings(const std::vector<std::string>& utf8, std::size_t maxBody,
                          std::uint16_t runs) {
    if (maxBody < 8) throw std::invalid_argument("records of at least 8 bytes");
    std::string out, body = le32(static_cast<std::uint32_t>(utf8.size())) +
                            le32(static_cast<std::uint32_t>(utf8.size()));
    bool first = true;
    auto flush = [&] {
        out += record(first ? 0x00FC : 0x003C, body);
        body.clear();
        first = false;
    };
    // How many of units fit in room bytes, compressed when those characters allow it.
    auto fit = [](std::u16string_view units, std::size_t room, bool& wide) {
        const std::size_t n = std::min(units.size(), room);
        wide = !fitsInEightBits(units.substr(0, n));
        return wide ? std::min(units.size(), room / 2) : n;
    };
    for (const std::string& text : utf8) {
        const std::u16string all = utf16Of(text);
        std::u16string_view units = all;
        if (body.size() + 3 + (runs > 0 ? 2 : 0) > maxBody) flush();
        const std::size_t optionsAt = body.size() + 2;
        body += le16(static_cast<std::uint16_t>(units.size())) + u8(0);
        if (runs > 0) body += le16(runs);
        bool wide = false;
        std::size_t n = fit(units, maxBody - body.size(), wide);
        body[optionsAt] = static_cast<char>((wide ? 0x01 : 0) | (runs > 0 ? 0x08 : 0));
        for (;;) {
            body += characters(units.substr(0, n), wide);
            units.remove_prefix(n);
            if (units.empty()) break;
            flush();
            n = fit(units, maxBody - 1, wide);
            body += u8(wide ? 1 : 0);
        }
        for (std::size_t i = 0; i < runs * 4u; ++i) {
            if (body.size() == maxBody) flush();
            body += static_cast<char>(i % 4 == 2 ? 1 : 0);
        }
    }
    flush();
    return out;
}

std::string workbookStream(int version, const std::string& globals,
                           const std::vector<Sheet>& sheets) {
    std::vector<std::string> substreams;
    for (const Sheet& sheet : sheets) {
        Biff biff{version};
        substreams.push_back(biff.bof(sheet.kind) + sheet.records + biff.eof());
    }
    const Biff biff{version};
    if (version <= 4) {
        const std::string& only = substreams.at(0);
        // The globals go after the sheet's BOF record.
        const std::size_t afterBof = 4 + static_cast<std::uint8_t>(only[2]);
        return only.substr(0, afterBof) + globals + only.substr(afterBof);
    }
    auto sheetList = [&](const std::vector<std::uint32_t>& offsets) {
        std::string list;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const std::string name = "Sheet" + std::to_string(i + 1);
            const std::string nameBytes =
                version == 8 ? u8(name.size()) + u8(0) + name : u8(name.size()) + name;
            list += record(0x0085, le32(offsets[i]) + u8(0) + u8(sheets[i].listedAs) + nameBytes);
        }
        return list;
    };
    std::vector<std::uint32_t> offsets(sheets.size());
    std::size_t at =
        biff.bof(kGlobals).size() + globals.size() + sheetList(offsets).size() + biff.eof().size();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        offsets[i] = static_cast<std::uint32_t>(at);
        at += substreams[i].size();
    }
    std::string out = biff.bof(kGlobals) + globals + sheetList(offsets) + biff.eof();
    for (const std::string& substream : substreams) out += substream;
    return out;
}

namespace {

std::size_t sectorsFor(std::size_t bytes, std::size_t size) { return (bytes + size - 1) / size; }

void putLe32(std::string& file, std::size_t at, std::uint32_t value) {
    file.replace(at, 4, le32(value));
}

}  // namespace

std::string compoundFile(const std::vector<std::pair<std::string, std::string>>& streams,
                         CompoundLayout* layout) {
    // The mini stream holds the small streams, each from a whole mini sector.
    std::string miniStream;
    std::vector<std::uint32_t> miniFat;
    std::vector<std::size_t> start(streams.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& bytes = streams[i].second;
        if (bytes.size() >= kMiniCutoff) continue;
        start[i] = miniStream.size() / kMini;
        const std::size_t count = sectorsFor(bytes.size(), kMini);
        for (std::size_t k = 0; k < count; ++k)
            miniFat.push_back(k + 1 < count ? static_cast<std::uint32_t>(start[i] + k + 1) : kEnd);
        miniStream += bytes;
        miniStream.resize(sectorsFor(miniStream.size(), kMini) * kMini, '\0');
    }
    const std::size_t entries = streams.size() + 1;
    const std::size_t directorySectors = sectorsFor(entries * 128, kSector);
    const std::size_t miniFatSectors = sectorsFor(miniFat.size() * 4, kSector);
    const std::size_t miniStreamSectors = sectorsFor(miniStream.size(), kSector);
    std::size_t dataSectors = directorySectors + miniFatSectors + miniStreamSectors;
    for (const auto& [name, bytes] : streams)
        if (bytes.size() >= kMiniCutoff) dataSectors += sectorsFor(bytes.size(), kSector);
    // The table's own sectors and those of its index count in the table too.
    std::size_t fatSectors = 1, difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > 109 ? sectorsFor(fatSectors - 109, 127) : 0;
        const std::size_t needed = sectorsFor(dataSectors + fatSectors + difatSectors, 128);
        if (needed <= fatSectors) break;
        fatSectors = needed;
    }
    const std::size_t total = fatSectors + difatSectors + dataSectors;
    std::vector<std::uint32_t> fat(fatSectors * 128, kFree);
    std::size_t next = 0;
    CompoundLayout info;
    for (std::size_t k = 0; k < fatSectors; ++k) {
        info.fatSectors.push_back(static_cast<std::uint32_t>(next));
        fat[next++] = kFatMark;
    }
    const std::size_t firstDifat = next;
    for (std::size_t k = 0; k < difatSectors; ++k) fat[next++] = kDifatMark;
    // Consecutive sectors chained one to the next; the first one, or the end mark for none.
    auto chainOf = [&](std::size_t count) {
        if (count == 0) return kEnd;
        const std::size_t first = next;
        for (std::size_t k = 0; k < count; ++k, ++next)
            fat[next] = k + 1 < count ? static_cast<std::uint32_t>(next + 1) : kEnd;
        return static_cast<std::uint32_t>(first);
    };
    info.directorySector = chainOf(directorySectors);
    const std::uint32_t miniFatStart = chainOf(miniFatSectors);
    info.miniFatSector = miniFatStart;
    const std::uint32_t miniStreamStart = chainOf(miniStreamSectors);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& bytes = streams[i].second;
        if (bytes.size() >= kMiniCutoff) start[i] = chainOf(sectorsFor(bytes.size(), kSector));
        info.firstSector[streams[i].first] = static_cast<std::uint32_t>(start[i]);
        info.entry[streams[i].first] = static_cast<std::uint32_t>(i + 1);
    }

    std::string file(kSector * (total + 1), '\0');
    auto sectorAt = [](std::size_t sector) { return (sector + 1) * kSector; };
    // Header
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    file.replace(24, 12, le16(0x3E) + le16(3) + le16(0xFFFE) + le16(9) + le16(6) + le16(0));
    putLe32(file, 44, static_cast<std::uint32_t>(fatSectors));
    putLe32(file, 48, info.directorySector);
    putLe32(file, 56, kMiniCutoff);
    putLe32(file, 60, miniFatStart);
    putLe32(file, 64, static_cast<std::uint32_t>(miniFatSectors));
    putLe32(file, 68, difatSectors > 0 ? static_cast<std::uint32_t>(firstDifat) : kEnd);
    putLe32(file, 72, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t k = 0; k < 109; ++k)
        putLe32(file, 76 + 4 * k, k < fatSectors ? info.fatSectors[k] : kFree);
    // The index of the table's further sectors, 127 to a sector and the next one's number.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        const std::size_t at = sectorAt(firstDifat + d);
        for (std::size_t k = 0; k < 127; ++k) {
            const std::size_t fatIndex = 109 + d * 127 + k;
            putLe32(file, at + 4 * k, fatIndex < fatSectors ? info.fatSectors[fatIndex] : kFree);
        }
        putLe32(file, at + 508,
                d + 1 < difatSectors ? static_cast<std::uint32_t>(firstDifat + d + 1) : kEnd);
    }
    for (std::size_t k = 0; k < fat.size(); ++k)
        putLe32(file, sectorAt(info.fatSectors[k / 128]) + 4 * (k % 128), fat[k]);
    // Directory: the root, then the streams as a chain of right siblings.
    auto writeEntry = [&](std::size_t index, std::string_view name, std::uint8_t type,
                          std::uint32_t right, std::uint32_t child, std::uint32_t first,
                          std::uint64_t size) {
        const std::size_t at = sectorAt(info.directorySector) + index * 128;
        std::string utf16;
        for (const char c : name) utf16 += le16(static_cast<unsigned char>(c));
        file.replace(at, utf16.size(), utf16);
        file.replace(at + 64, 4,
                     le16(static_cast<std::uint16_t>(utf16.size() + 2)) + u8(type) + u8(1));
        putLe32(file, at + 68, kFree);
        putLe32(file, at + 72, right);
        putLe32(file, at + 76, child);
        putLe32(file, at + 116, first);
        putLe32(file, at + 120, static_cast<std::uint32_t>(size));
    };
    writeEntry(0, "Root Entry", 5, kFree, streams.empty() ? kFree : 1, miniStreamStart,
               miniStream.size());
    for (std::size_t i = 0; i < streams.size(); ++i)
        writeEntry(i + 1, streams[i].first, 2,
                   i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree, kFree,
                   static_cast<std::uint32_t>(start[i]), streams[i].second.size());
    for (std::size_t i = entries; i < directorySectors * 4; ++i) {
        const std::size_t at = sectorAt(info.directorySector) + i * 128;
        for (std::size_t field : {68, 72, 76}) putLe32(file, at + field, kFree);
    }
    for (std::size_t k = 0; k < miniFat.size(); ++k)
        putLe32(file, sectorAt(miniFatStart) + 4 * k, miniFat[k]);
    for (std::size_t k = miniFat.size(); k < miniFatSectors * 128; ++k)
        putLe32(file, sectorAt(miniFatStart) + 4 * k, kFree);
    if (!miniStream.empty()) file.replace(sectorAt(miniStreamStart), miniStream.size(), miniStream);
    for (std::size_t i = 0; i < streams.size(); ++i)
        if (streams[i].second.size() >= kMiniCutoff)
            file.replace(sectorAt(start[i]), streams[i].second.size(), streams[i].second);
    if (layout != nullptr) *layout = info;
    return file;
}

void setFatEntry(std::string& file, const CompoundLayout& layout, std::uint32_t sector,
                 std::uint32_t value) {
    putLe32(file, (layout.fatSectors.at(sector / 128) + 1) * kSector + 4 * (sector % 128), value);
}

void setMiniFatEntry(std::string& file, const CompoundLayout& layout, std::uint32_t sector,
                     std::uint32_t value) {
    putLe32(file, (layout.miniFatSector + 1) * kSector + 4 * sector, value);
}

void setDirectoryField(std::string& file, const CompoundLayout& layout, std::uint32_t entry,
                       std::size_t offset, std::uint32_t value) {
    putLe32(file, (layout.directorySector + entry / 4 + 1) * kSector + (entry % 4) * 128 + offset,
            value);
}

}  // namespace velkora::xls
