// Archives written byte by byte, so that their local headers can differ from the central
// directory in the ways real writers make them differ: what spreadsheet programs read is read,
// what is really broken is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/load_error.h"
#include "data/workbook_reader.h"
#include "tests/core/xlsx_package.h"

namespace velkora {
namespace {

using test::putField;

std::uint32_t crc32(std::string_view data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The fields that a local header and the central directory both hold.
struct Header {
    std::uint16_t version = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;  // stored
    std::uint16_t time = 0x6000;
    std::uint16_t date = 0x5821;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::string name;
    std::string extra;
};

struct Entry {
    Header local, central;
    std::string data;
    std::string signature = "PK\x03\x04";
    bool descriptor = false;  // a data descriptor follows the data
};

void putCommon(std::string& out, const Header& h) {
    putField(out, h.flags, 2);
    putField(out, h.method, 2);
    putField(out, h.time, 2);
    putField(out, h.date, 2);
    putField(out, h.crc, 4);
    putField(out, h.compressedSize, 4);
    putField(out, h.size, 4);
    putField(out, h.name.size(), 2);
    putField(out, h.extra.size(), 2);
}

std::string archiveOf(const std::vector<Entry>& entries, const std::string& trailing) {
    std::string out, directory;
    for (const Entry& e : entries) {
        const std::size_t offset = out.size();
        out += e.signature;
        putField(out, e.local.version, 2);
        putCommon(out, e.local);
        out += e.local.name + e.local.extra + e.data;
        if (e.descriptor) {
            out += "PK\x07\x08";
            putField(out, e.central.crc, 4);
            putField(out, e.central.compressedSize, 4);
            putField(out, e.central.size, 4);
        }
        directory += "PK\x01\x02";
        putField(directory, 0x031E, 2);  // made by
        putField(directory, e.central.version, 2);
        putCommon(directory, e.central);
        directory.append(2 + 2 + 2 + 4, '\0');  // comment, disk, attributes
        putField(directory, offset, 4);
        directory += e.central.name + e.central.extra;
    }
    return out + directory + test::endRecord(entries.size(), directory.size(), out.size()) +
           trailing;
}

const std::string kSheet = "xl/s.xml";  // the last entry

// A workbook whose sheet holds 1 in A1, each entry changed by change.
std::string workbook(const std::function<void(Entry&)>& change, const std::string& trailing) {
    const std::string rels = test::kRelsType;
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"r1\" Type=\"" + rels +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rels +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"r1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"r1\" Type=\"" + rels +
                                           "/worksheet\" Target=\"s.xml\"/></Relationships>"},
        {kSheet, "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>"},
    };
    std::vector<Entry> entries;
    for (const auto& [name, data] : parts) {
        Entry e;
        e.data = data;
        e.central.name = name;
        e.central.crc = crc32(data);
        e.central.compressedSize = e.central.size = static_cast<std::uint32_t>(data.size());
        e.local = e.central;
        change(e);
        entries.push_back(e);
    }
    return archiveOf(entries, trailing);
}

struct Variant {
    const char* name;
    std::function<void(Entry&)> change;
    std::string trailing;
    std::string refusal;  // a part of the message; empty when the workbook is read
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

class ArchiveLayout : public ::testing::TestWithParam<Variant> {};

TEST_P(ArchiveLayout, IsReadOrRefusedAsSpreadsheetProgramsDo) {
    const Variant& v = GetParam();
    const std::string bytes = workbook(v.change, v.trailing);
    if (v.refusal.empty()) {
        EXPECT_EQ(readWorkbookBytes(bytes, NumberFormat{}, "book.xlsx").table.cell(0, 0), "1");
        return;
    }
    try {
        readWorkbookBytes(bytes, NumberFormat{}, "book.xlsx");
        FAIL() << "read without error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(v.refusal), std::string::npos) << e.what();
    }
}

// What macOS writes: a data descriptor follows the data, and the local header leaves the
// checksum and the size zero but gives the compressed size.
void asMacOsWrites(Entry& e) {
    e.descriptor = true;
    e.local.flags = e.central.flags = 0x0008;
    e.local.crc = e.local.size = 0;
}

// The sheet deflated as one stored block of deflate, its declared size less than the data.
void deflatedWithSizeBelowData(Entry& e) {
    if (e.central.name != kSheet) return;
    std::string deflated = "\x01";
    putField(deflated, e.data.size(), 2);
    putField(deflated, ~e.data.size() & 0xFFFF, 2);
    e.data = deflated + e.data;
    e.local.method = e.central.method = 8;
    e.local.compressedSize = e.central.compressedSize = static_cast<std::uint32_t>(e.data.size());
    e.local.size -= 10;
    e.central.size -= 10;
}

// The sheet's size in a zip64 extra field, given as 2^64 - 1.
void zip64SizeOfAllOnes(Entry& e) {
    if (e.central.name != kSheet) return;
    e.central.size = e.local.size = 0xFFFFFFFF;
    e.central.extra = std::string("\x01\x00\x08\x00", 4) + std::string(8, '\xFF');
}

INSTANTIATE_TEST_SUITE_P(
    Zip, ArchiveLayout,
    ::testing::Values(
        Variant{"Consistent", [](Entry&) {}, "", ""},
        Variant{"LocalTimeDiffers", [](Entry& e) { e.local.time = 0x1234; }, "", ""},
        Variant{"LocalVersionHigher", [](Entry& e) { e.local.version = 45; }, "", ""},
        Variant{"LocalFlagsDiffer", [](Entry& e) { e.local.flags = 0x0800; }, "", ""},
        Variant{"LocalExtraUnparseable", [](Entry& e) { e.local.extra = "\x01\x02\x03\x04\x05"; },
                "", ""},
        Variant{"DataDescriptorAfterCompressedSize", asMacOsWrites, "", ""},
        Variant{"DataDescriptorAllZero",
                [](Entry& e) {
                    asMacOsWrites(e);
                    e.local.compressedSize = 0;
                },
                "", ""},
        Variant{"BytesAfterTheArchive", [](Entry&) {}, "padding", ""},
        Variant{"AllAtOnce",
                [](Entry& e) {
                    asMacOsWrites(e);
                    e.local.time = 0x1234;
                    e.local.version = 45;
                    e.local.extra = std::string("\x00\x00\x00", 3);
                },
                "\r\n", ""},
        Variant{"LocalNameDiffers", [](Entry& e) { e.local.name[0] = 'Y'; }, "",
                "names another entry"},
        Variant{"LocalMethodDiffers", [](Entry& e) { e.local.method = 8; }, "",
                "another compression method"},
        Variant{"NoLocalHeader",
                [](Entry& e) {
                    if (e.central.name == kSheet) e.signature = "PK\x03\x05";
                },
                "", "has no local header"},
        Variant{"LocalSizeDiffersWithoutDescriptor", [](Entry& e) { ++e.local.size; }, "",
                "another checksum or size"},
        Variant{"LocalChecksumDiffersWithDescriptor",
                [](Entry& e) {
                    asMacOsWrites(e);
                    e.local.crc = e.central.crc ^ 1;
                },
                "", "another checksum or size"},
        Variant{"DataBeyondTheEntries",
                [](Entry& e) {
                    if (e.central.name == kSheet)
                        e.local.compressedSize = e.central.compressedSize += 1000;
                },
                "", "runs past the entries"},
        Variant{"ChecksumWrong",
                [](Entry& e) {
                    e.central.crc ^= 1;
                    e.local.crc ^= 1;
                },
                "", "CRC error"},
        Variant{"SizeWrong",
                [](Entry& e) {
                    e.data.pop_back();
                    e.central.crc = e.local.crc = crc32(e.data);
                    --e.central.compressedSize;
                    --e.local.compressedSize;
                },
                "", "bytes of data cannot hold"},
        Variant{"SizeBelowTheData", deflatedWithSizeBelowData, "",
                "expands to 72 bytes, its archive gives 62"},
        Variant{"Zip64SizeOfAllOnes", zip64SizeOfAllOnes, "", "size of 18446744073709551615 bytes"},
        Variant{"TwoEntriesOfOneName",
                [](Entry& e) {
                    if (e.central.name == "xl/_rels/workbook.xml.rels")
                        e.central.name = e.local.name = kSheet;
                },
                "", "two entries named \"xl/s.xml\""},
        Variant{"TwoArchivesJoined", [](Entry&) {}, workbook([](Entry&) {}, ""), "two archives"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkora
