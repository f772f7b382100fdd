// A small writer of .xls workbooks for the tests and benchmarks: BIFF records in the form of
// each version (2, 3, 4, 5 for BIFF5/7, and 8), whole workbook streams, and the OLE2 compound
// file that holds them, with its layout told so that a test can damage it on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::xls {

std::string le16(std::uint16_t value);
std::string le32(std::uint32_t value);
std::string le64(double value);

// One record: its type, its length and its body.
std::string record(std::uint16_t id, std::string_view body);

// Sheet kinds as the BOF record names them.
enum : std::uint16_t { kGlobals = 0x0005, kWorksheet = 0x0010, kChart = 0x0020, kMacro = 0x0040 };

// The records of one BIFF version. Texts are UTF-8 for BIFF8 (written compressed when every
// character fits in 8 bits, UTF-16 otherwise) and bytes of the workbook's code page before.
struct Biff {
    int version;

    std::string bof(std::uint16_t kind) const;
    std::string eof() const;
    std::string codePage(std::uint16_t codePage) const;
    std::string dateMode1904() const;
    std::string filePass() const;
    // BIFF2 to BIFF4 number their formats in the order they come, so id is not written there.
    std::string format(std::uint16_t id, std::string_view code) const;
    std::string xf(std::uint16_t formatId) const;
    std::string dimensions(std::uint16_t rows, std::uint16_t columns) const;

    // In BIFF2 the cell's attributes name its number format; from BIFF3 on, xf is the index of
    // its XF record.
    std::string number(std::uint16_t row, std::uint16_t column, double value,
                       std::uint16_t xf = 0) const;
    std::string integer(std::uint16_t row, std::uint16_t column, std::uint16_t value) const;
    std::string rk(std::uint16_t row, std::uint16_t column, std::uint32_t rk,
                   std::uint16_t xf = 0) const;
    std::string mulRk(std::uint16_t row, std::uint16_t firstColumn,
                      const std::vector<std::uint32_t>& rks) const;
    std::string label(std::uint16_t row, std::uint16_t column, std::string_view text) const;
    std::string rString(std::uint16_t row, std::uint16_t column, std::string_view text) const;
    std::string labelSst(std::uint16_t row, std::uint16_t column, std::uint32_t index) const;
    std::string boolErr(std::uint16_t row, std::uint16_t column, std::uint8_t value,
                        bool error) const;
    std::string blank(std::uint16_t row, std::uint16_t column, std::uint16_t xf = 0) const;
    std::string mulBlank(std::uint16_t row, std::uint16_t firstColumn, std::uint16_t count) const;
    // A formula's cached result: a number, or the eight bytes that mark text (kind 0),
    // a boolean (1), an error (2) or empty text (3).
    std::string formula(std::uint16_t row, std::uint16_t column, double result) const;
    std::string formula(std::uint16_t row, std::uint16_t column, std::uint8_t kind,
                        std::uint8_t value) const;
    std::string string(std::string_view text) const;  // the text of the formula before it
    std::string mergedCells(const std::vector<std::array<std::uint16_t, 4>>& areas) const;
    std::string wsBoolDialog() const;

    // The body of a BIFF8 string: 16-bit count, options, characters.
    static std::string unicodeString(std::string_view utf8);
};

// Shared strings of BIFF8, written into an SST record and as many CONTINUE records as a body
// of at most maxBody bytes needs. A string whose characters reach into the next record goes on
// there after an options byte of its own, each part compressed when its characters allow.
// Every string gets runs formatting runs after its characters.
std::string sharedStrings(const std::vector<std::string>& utf8, std::size_t maxBody = 8224,
                          std::uint16_t runs = 0);

struct Sheet {
    std::uint16_t kind = kWorksheet;  // its BOF record's kind
    std::uint8_t listedAs = 0;        // its BOUNDSHEET type: 0 worksheet, 1 macro, 2 chart
    std::string records;              // between its BOF and EOF records
};

// A whole workbook stream. BIFF5/8: the globals' records (after their BOF; the sheet list and
// the EOF are added) and the sheets. BIFF2 to BIFF4: one sheet, the globals' records written
// into it before its own.
std::string workbookStream(int version, const std::string& globals,
                           const std::vector<Sheet>& sheets);

// Where the compound file writer put things, in sectors of 512 bytes.
struct CompoundLayout {
    std::vector<std::uint32_t> fatSectors;
    std::uint32_t directorySector = 0;
    std::uint32_t miniFatSector = 0;
    std::map<std::string, std::uint32_t> firstSector;  // of each stream (a mini sector for
                                                       // streams below 4096 bytes)
    std::map<std::string, std::uint32_t> entry;        // each stream's directory entry
};

// A version 3 compound file of the given streams in its root storage, in that order. Streams
// below 4096 bytes lie in the mini stream. Each chain is written in consecutive sectors.
std::string compoundFile(const std::vector<std::pair<std::string, std::string>>& streams,
                         CompoundLayout* layout = nullptr);

// Damage for the tests: an entry of the sector allocation table or of the mini stream's, and a
// field of a directory entry.
void setFatEntry(std::string& file, const CompoundLayout& layout, std::uint32_t sector,
                 std::uint32_t value);
void setMiniFatEntry(std::string& file, const CompoundLayout& layout, std::uint32_t sector,
                     std::uint32_t value);
void setDirectoryField(std::string& file, const CompoundLayout& layout, std::uint32_t entry,
                       std::size_t offset, std::uint32_t value);

}  // namespace velkora::xls
