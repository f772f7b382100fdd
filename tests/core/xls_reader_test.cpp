// The .xls reader on workbooks made by the writer in tests/support: the cell records of every
// BIFF version, formats and dates, code pages, shared strings split across records, the order
// of sheets, the used range, and damaged compound files and streams.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "data/load_error.h"
#include "data/vsdb_writer.h"
#include "data/workbook_reader.h"
#include "tests/support/xls_writer.h"

namespace velkora {
namespace {

using xls::Biff;

NumberFormat commaFormat() {
    NumberFormat format;
    format.decimalSeparator = ',';
    format.shortDate = "dd.MM.yyyy";
    format.shortTime = "HH:mm:ss";
    return format;
}

// A workbook of one worksheet: in a compound file from BIFF5 on, a bare stream before.
std::string xlsFile(int version, const std::string& globals, const std::string& sheet) {
    const std::string stream = xls::workbookStream(version, globals, {{xls::kWorksheet, 0, sheet}});
    if (version <= 4) return stream;
    return xls::compoundFile({{version == 8 ? "Workbook" : "Book", stream}});
}

DataBase read(const std::string& bytes) {
    return readWorkbookBytes(bytes, commaFormat(), "book.xls");
}

// The message of the LoadError that reading the bytes ends with, or a note that it read them.
std::string refusal(const std::string& bytes) {
    try {
        const DataBase db = read(bytes);
        return "read without error: " + std::to_string(db.dbRowCount) + " rows";
    } catch (const LoadError& e) {
        return e.what();
    }
}

std::uint32_t rkInteger(std::int32_t value) { return static_cast<std::uint32_t>(value) << 2 | 2; }
std::uint32_t rkDouble(double value) {
    return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32) & ~3u;
}

using Cells = std::map<std::pair<std::size_t, std::size_t>, std::string>;  // (column, row)

void expectTable(const DataBase& db, std::size_t rows, std::size_t columns, const Cells& cells) {
    EXPECT_EQ(db.dbRowCount, rows);
    EXPECT_EQ(db.dbColCount, columns);
    EXPECT_EQ(db.table.rowCount(), rows + 2);
    for (std::size_t c = 0; c < columns + 1; ++c)
        for (std::size_t r = 0; r < rows + 1; ++r) {
            const auto it = cells.find({c, r});
            EXPECT_EQ(db.table.cell(c, r), it == cells.end() ? "" : it->second)
                << "column " << c << ", row " << r;
        }
}

std::string versionName(const ::testing::TestParamInfo<int>& info) {
    return "BIFF" + std::to_string(info.param);
}

class CellRecords : public ::testing::TestWithParam<int> {};

TEST_P(CellRecords, GiveTheirTextAndTheUsedRangeBeyondDimensions) {
    const int version = GetParam();
    const Biff b{version};
    std::string globals;
    std::string sheet = b.dimensions(2, 2);  // smaller than the cells: not trusted
    sheet += b.label(0, 0, "t") + b.label(0, 1, "x") + b.formula(0, 2, 0, 0) + b.string("ab") +
             b.boolErr(0, 3, 1, false);
    sheet += b.number(1, 0, 1.5) + b.number(1, 1, -123456789012345678.0) + b.formula(1, 2, 3.0) +
             b.boolErr(1, 3, 0x07, true);
    sheet += b.formula(2, 0, 1, 0) + b.formula(2, 1, 2, 0x2A) + b.formula(2, 2, 3, 0) +
             b.blank(2, 3, 15);
    Cells cells = {{{0, 0}, "t"},    {{1, 0}, "x"},       {{2, 0}, "ab"},
                   {{3, 0}, "TRUE"}, {{0, 1}, "1,5"},     {{1, 1}, "-1,23456789012346E+17"},
                   {{2, 1}, "3"},    {{3, 1}, "#DIV/0!"}, {{0, 2}, "FALSE"},
                   {{1, 2}, "#N/A"}};
    std::size_t rows = 4, columns = 4;
    if (version == 2) {
        sheet += b.integer(3, 0, 65535);
        cells[{0, 3}] = "65535";
    } else {
        sheet += b.rk(3, 0, rkInteger(-5)) + b.rk(3, 1, 123u << 2 | 3) + b.rk(3, 2, rkDouble(0.5));
        cells[{0, 3}] = "-5";
        cells[{1, 3}] = "1,23";
        cells[{2, 3}] = "0,5";
    }
    if (version >= 5) {
        sheet += b.rString(4, 0, "rich") +
                 b.mulRk(4, 4, {rkInteger(1), rkInteger(2), rkDouble(-2)}) + b.mulBlank(4, 7, 3);
        cells[{0, 4}] = "rich";
        cells[{4, 4}] = "1";
        cells[{5, 4}] = "2";
        cells[{6, 4}] = "-2";
        rows = 5;
        columns = 10;  // the blanks reach J5
    }
    if (version == 8) {
        globals = xls::sharedStrings({"unused", "Ünïcødé €"});
        sheet += b.labelSst(5, 0, 1) + b.mergedCells({{6, 7, 10, 11}});
        cells[{0, 5}] = "Ünïcødé €";
        rows = 8;  // the merged area K7:L8
        columns = 12;
    }
    expectTable(read(xlsFile(version, globals, sheet)), rows, columns, cells);
}

INSTANTIATE_TEST_SUITE_P(Xls, CellRecords, ::testing::Values(2, 3, 4, 5, 8), versionName);

// Cell formats 0 to 4 show: general, "0.00", a date and time, a date, a time. Before BIFF5
// every format is written and numbered in order; later ones use the built-in date 14.
std::string dateFormats(int version) {
    const Biff b{version};
    if (version <= 4) {
        std::string records = b.format(0, "General") + b.format(0, "0.00") +
                              b.format(0, "dd/mm/yyyy\\ h:mm") + b.format(0, "d-mmm-yy") +
                              b.format(0, "[h]:mm:ss");
        if (version > 2)
            for (std::uint16_t id = 0; id < 5; ++id) records += b.xf(id);
        return records;
    }
    return b.format(164, "dd/mm/yyyy\\ h:mm") + b.format(165, "[h]:mm:ss") + b.xf(0) + b.xf(2) +
           b.xf(164) + b.xf(14) + b.xf(165);
}

class DateCells : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(DateCells, FollowTheirFormatsAndTheDateSystem) {
    const auto [version, date1904] = GetParam();
    const Biff b{version};
    const double epoch = date1904 ? 1462.0 : 0.0;  // days from 1900-01-00 to 1904-01-01
    const std::string globals = (date1904 ? b.dateMode1904() : "") + dateFormats(version);
    const std::string sheet = b.number(0, 0, 44259.25 - epoch, 2) +
                              b.number(0, 1, 36525 - epoch, 3) + b.number(0, 2, 0.75, 4) +
                              b.number(0, 3, 0.75, 1) + b.number(0, 4, -1, 3) +
                              b.formula(0, 5, 36526 - epoch) + b.number(0, 6, 36526 - epoch, 0);
    // The formula's cell format is 0, general: it shows its number.
    const std::string serial = date1904 ? "35064" : "36526";
    expectTable(read(xlsFile(version, globals, sheet)), 1, 7,
                {{{0, 0}, "04.03.2021 06:00:00"},
                 {{1, 0}, "31.12.1999"},
                 {{2, 0}, "18:00:00"},
                 {{3, 0}, "0,75"},
                 {{4, 0}, "-1"},
                 {{5, 0}, serial},
                 {{6, 0}, serial}});
}

INSTANTIATE_TEST_SUITE_P(Xls, DateCells,
                         ::testing::Combine(::testing::Values(2, 3, 4, 5, 8), ::testing::Bool()),
                         [](const auto& info) {
                             return "BIFF" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_1904" : "_1900");
                         });

// Numbers that are no numbers keep the text Excel shows for them; a date beyond 9999-12-31
// (also one that only rounds to 10000-01-01) shows its number.
class NonFiniteAndLastDates : public ::testing::TestWithParam<int> {};

TEST_P(NonFiniteAndLastDates, ShowTheCellTextOrTheNumber) {
    const int version = GetParam();
    const Biff b{version};
    const double nan = std::bit_cast<double>(std::uint64_t{0x7FF8000000000001});
    const std::string sheet = b.number(0, 0, nan) + b.number(0, 1, HUGE_VAL) +
                              b.number(0, 2, -HUGE_VAL) + b.number(0, 3, 2958465.5, 2) +
                              b.number(0, 4, 2958465.99999999, 3) + b.number(0, 5, 2958466, 3);
    expectTable(read(xlsFile(version, dateFormats(version), sheet)), 1, 6,
                {{{0, 0}, "#NUM!"},
                 {{1, 0}, "#NUM!"},
                 {{2, 0}, "#NUM!"},
                 {{3, 0}, "31.12.9999 12:00:00"},
                 {{4, 0}, "2958465,99999999"},
                 {{5, 0}, "2958466"}});
}

INSTANTIATE_TEST_SUITE_P(Xls, NonFiniteAndLastDates, ::testing::Values(2, 5, 8), versionName);

struct TextCase {
    const char* name;
    int version;
    std::uint16_t codePage;  // 0: no CODEPAGE record
    std::string bytes;       // as the workbook holds them (UTF-8 for BIFF8)
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CellText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CellText, IsDecodedFromTheWorkbooksCodePage) {
    const TextCase& c = GetParam();
    const Biff b{c.version};
    const std::string globals = c.codePage != 0 ? b.codePage(c.codePage) : "";
    const std::string sheet = b.label(0, 0, c.bytes) + b.formula(0, 1, 0, 0) + b.string(c.bytes);
    const DataBase db = read(xlsFile(c.version, globals, sheet));
    EXPECT_EQ(db.table.cell(0, 0), c.expected);
    EXPECT_EQ(db.table.cell(1, 0), c.expected);  // a formula's text
}

INSTANTIATE_TEST_SUITE_P(
    Xls, CellText,
    ::testing::Values(TextCase{"NoCodePageIs1252", 5, 0, "\xE9t\xE9 \x80", "été €"},
                      TextCase{"Windows1251", 5, 1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
                      TextCase{"Biff8Utf16", 8, 0, "Ωμέγα", "Ωμέγα"},
                      TextCase{"MacRoman", 5, 10000, "\x8Et\x8E", "été"},
                      TextCase{"MacRomanAsExcelNumbersIt", 4, 32768, "\x8E", "é"},
                      TextCase{"Dos850", 4, 850, "\x82", "é"},
                      TextCase{"Dos866", 3, 866, "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
                      TextCase{"Dos437", 2, 437, "\x82", "é"},
                      TextCase{"ShiftJis932", 5, 932, "\x93\xFA\x96\x7B", "日本"},
                      TextCase{"Gbk936", 5, 936, "\xD6\xD0\xCE\xC4", "中文"},
                      TextCase{"Korean949", 5, 949, "\xC7\xD1\xB1\xDB", "한글"},
                      TextCase{"Big5950", 5, 950, "\xA4\xA4\xA4\xE5", "中文"},
                      TextCase{"Utf8", 5, 65001, "\xC3\xA9", "é"},
                      TextCase{"CutOffDoubleByteCharacter", 5, 932, "a\x93", "a\xEF\xBF\xBD"},
                      TextCase{"UnknownCodePageIs1252", 5, 4242, "\xE9", "é"},
                      TextCase{"Biff8Compressed", 8, 1200, "café", "café"},
                      TextCase{"Biff8SurrogatePair", 8, 1200, "𝄞 clef", "𝄞 clef"}),
    [](const auto& info) { return std::string(info.param.name); });

class SharedStrings : public ::testing::TestWithParam<std::tuple<std::size_t, std::uint16_t>> {};

TEST_P(SharedStrings, SplitAcrossContinueRecordsReadWhole) {
    const auto [maxBody, runs] = GetParam();
    const std::vector<std::string> strings = {"short",
                                              "",
                                              "a string long enough to cross several records",
                                              "ascii first, then wide: Ωμέγα €",
                                              "Ωμέγα first, ascii after",
                                              "𝄞 a surrogate pair",
                                              std::string(300, 'z')};
    const Biff b{8};
    std::string sheet;
    for (std::size_t i = 0; i < strings.size(); ++i)
        sheet += b.labelSst(static_cast<std::uint16_t>(i), 0, static_cast<std::uint32_t>(i));
    const DataBase db = read(xlsFile(8, xls::sharedStrings(strings, maxBody, runs), sheet));
    ASSERT_EQ(db.dbRowCount, strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(db.table.cell(0, i), strings[i]);
}

INSTANTIATE_TEST_SUITE_P(Xls, SharedStrings,
                         ::testing::Combine(::testing::Values(8, 11, 17, 64, 8224),
                                            ::testing::Values(0, 2)),
                         [](const auto& info) {
                             return "Body" + std::to_string(std::get<0>(info.param)) + "Runs" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Exchanges the first two records of the sheet list (of the same length), so that the
// workbook's order of its first two sheets is the reverse of the stream's.
void swapFirstTwoListedSheets(std::string& stream) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + 4 <= stream.size() && at.size() < 2;) {
        const std::size_t id = static_cast<std::uint8_t>(stream[i]) |
                               static_cast<std::size_t>(static_cast<std::uint8_t>(stream[i + 1]))
                                   << 8;
        const std::size_t length =
            static_cast<std::uint8_t>(stream[i + 2]) |
            static_cast<std::size_t>(static_cast<std::uint8_t>(stream[i + 3])) << 8;
        if (id == 0x0085) at.push_back(i);
        i += 4 + length;
    }
    ASSERT_EQ(at.size(), 2u);
    const std::size_t size = at[1] - at[0];
    const std::string firstRecord = stream.substr(at[0], size);
    stream.replace(at[0], size, stream.substr(at[1], size));
    stream.replace(at[1], size, firstRecord);
}

class SheetOrder : public ::testing::TestWithParam<int> {};

TEST_P(SheetOrder, FirstWorksheetInTheWorkbooksOwnOrder) {
    const int version = GetParam();
    const Biff b{version};
    std::string stream =
        xls::workbookStream(version, "",
                            {{xls::kWorksheet, 0, b.label(0, 0, "first in the stream")},
                             {xls::kWorksheet, 0, b.label(0, 0, "first in the workbook")}});
    swapFirstTwoListedSheets(stream);
    EXPECT_EQ(read(xls::compoundFile({{"Workbook", stream}})).table.cell(0, 0),
              "first in the workbook");
}

TEST_P(SheetOrder, ASheetListThatLeadsNowhereGivesTheStreamsOrder) {
    const int version = GetParam();
    const Biff b{version};
    std::string stream =
        xls::workbookStream(version, "",
                            {{xls::kChart, 2, b.number(0, 0, 1)},
                             {xls::kWorksheet, 0, b.label(0, 0, "first in the stream")},
                             {xls::kWorksheet, 0, b.label(0, 0, "second in the stream")}});
    // The second listed sheet, the first worksheet, is said to start within the globals.
    const std::size_t second = stream.find("Sheet2") - (version == 8 ? 8 : 7);
    stream.replace(second, 4, xls::le32(3));
    EXPECT_EQ(read(xls::compoundFile({{"Workbook", stream}})).table.cell(0, 0),
              "first in the stream");
}

TEST_P(SheetOrder, ChartMacroAndDialogSheetsArePassedOver) {
    const int version = GetParam();
    const Biff b{version};
    const std::string stream =
        xls::workbookStream(version, "",
                            {{xls::kChart, 2, b.number(0, 0, 1)},
                             {xls::kMacro, 1, b.label(0, 0, "macro")},
                             {xls::kWorksheet, 0, b.wsBoolDialog() + b.label(0, 0, "dialog")},
                             {xls::kWorksheet, 0, b.label(0, 0, "first worksheet")},
                             {xls::kWorksheet, 0, b.label(0, 0, "second worksheet")}});
    EXPECT_EQ(read(xls::compoundFile({{"Workbook", stream}})).table.cell(0, 0), "first worksheet");
}

TEST_P(SheetOrder, ASheetListNamingOneDialogSheetOverAndOverGivesTheStreamsOrder) {
    // Read in the list's order, the 20,000 names of the dialog sheet would read its 20,000
    // cells each time; the stream's order reads it once and gives the second worksheet there.
    const int version = GetParam();
    const Biff b{version};
    std::string dialog = b.wsBoolDialog();
    for (std::uint16_t r = 0; r < 20000; ++r) dialog += b.number(r, 0, r);
    const std::vector<xls::Sheet> sheets = {{xls::kWorksheet, 0, dialog},
                                            {xls::kWorksheet, 0, b.label(0, 0, "second")},
                                            {xls::kWorksheet, 0, b.label(0, 0, "third")}};
    const auto repeatedNames = [&](std::uint32_t offset) {
        std::string names;
        const std::string name = version == 8 ? std::string("\x01\x00x", 3) : "\x01x";
        for (int i = 0; i < 20000; ++i)
            names += xls::record(0x0085, xls::le32(offset) + std::string(2, '\0') + name);
        return names;
    };
    // The dialog sheet's offset follows from the length of the globals, which the names fix.
    const std::string draft = xls::workbookStream(version, repeatedNames(0), sheets);
    const std::uint32_t dialogAt =
        static_cast<std::uint32_t>(draft.find(b.bof(xls::kWorksheet) + b.wsBoolDialog()));
    std::string stream = xls::workbookStream(version, repeatedNames(dialogAt), sheets);
    // The workbook's own list puts the third sheet before the second.
    const std::size_t second = stream.find("Sheet2") - (version == 8 ? 8 : 7);
    const std::size_t third = stream.find("Sheet3") - (version == 8 ? 8 : 7);
    const std::string secondAt = stream.substr(second, 4);
    stream.replace(second, 4, stream.substr(third, 4));
    stream.replace(third, 4, secondAt);
    EXPECT_EQ(read(xls::compoundFile({{"Workbook", stream}})).table.cell(0, 0), "second");
}

INSTANTIATE_TEST_SUITE_P(Xls, SheetOrder, ::testing::Values(5, 8), versionName);

TEST(XlsBiff4Workbook, FirstWorksheetAfterMacroAndChartSheets) {
    // An Excel 4.0 workbook is one bare stream: the globals, then each sheet after a header
    // record that gives its length and name.
    const Biff b{4};
    const auto sheet = [&](std::uint16_t kind, const std::string& cells, const std::string& name) {
        const std::string substream = b.bof(kind) + cells + b.eof();
        return xls::record(0x008F, xls::le32(static_cast<std::uint32_t>(substream.size())) +
                                       std::string(1, static_cast<char>(name.size())) + name) +
               substream;
    };
    const std::string stream =
        b.bof(0x0100) + b.codePage(1251) + b.eof() +
        sheet(xls::kMacro, b.label(0, 0, "macro"), "Macro1") + sheet(xls::kChart, "", "Chart1") +
        sheet(xls::kWorksheet, b.label(0, 0, "\xCF\xF0\xE8") + b.number(1, 0, 2.5), "Sheet1") +
        sheet(xls::kWorksheet, b.label(0, 0, "second"), "Sheet2");
    expectTable(read(stream), 2, 1, {{{0, 0}, "При"}, {{0, 1}, "2,5"}});
}

TEST(XlsUsedRange, EmptySheetAndOnlyA1GiveOneCell) {
    for (const std::string& sheet : {std::string(), Biff{8}.number(0, 0, 42)}) {
        const DataBase db = read(xlsFile(8, "", sheet));
        EXPECT_EQ(db.dbRowCount, 1u);
        EXPECT_EQ(db.dbColCount, 1u);
        EXPECT_EQ(db.table.rowCount(), 3u);
        EXPECT_EQ(db.table.cell(0, 0), sheet.empty() ? "" : "42");
    }
}

// A sheet of 3,000 numbers down column A, a stream of many sectors, and a small stream in the
// mini stream beside it.
struct Fixture {
    std::string file;
    xls::CompoundLayout layout;
};

Fixture longWorkbook(std::size_t rows = 3000, std::size_t padding = 0, std::uint16_t columns = 1) {
    const Biff b{8};
    std::string sheet;
    for (std::size_t r = 0; r < rows; ++r)
        for (std::uint16_t c = 0; c < columns; ++c)
            sheet +=
                b.number(static_cast<std::uint16_t>(r), c, static_cast<double>(r * columns + c));
    const std::string stream =
        xls::workbookStream(8, "", {{xls::kWorksheet, 0, sheet}}) + std::string(padding, '\0');
    Fixture f;
    f.file = xls::compoundFile(
        {{"Workbook", stream}, {"\x05SummaryInformation", std::string(100, 'i')}}, &f.layout);
    return f;
}

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

struct BadXls {
    std::string name;
    std::string bytes;
    std::string problem;  // a part of the message
};

void PrintTo(const BadXls& c, std::ostream* out) { *out << c.name; }

class BadXlsFile : public ::testing::TestWithParam<BadXls> {};

TEST_P(BadXlsFile, IsRefusedWithAMessageNamingTheFileAndTheDamage) {
    const std::string message = refusal(GetParam().bytes);
    EXPECT_TRUE(message.starts_with("\"book.xls\"")) << message;
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
}

std::vector<BadXls> badXlsFiles() {
    const Biff b8{8};
    std::vector<BadXls> cases;
    auto damaged = [&](const std::string& name, const std::string& problem, auto damage) {
        Fixture f = longWorkbook();
        damage(f);
        cases.push_back({name, f.file, problem});
    };
    const auto first = [](const Fixture& f) { return f.layout.firstSector.at("Workbook"); };
    damaged("ChainLoopsBack", "Workbook stream is damaged: its chain of sectors loops back",
            [&](Fixture& f) { xls::setFatEntry(f.file, f.layout, first(f) + 5, first(f) + 2); });
    damaged("ChainSectorBeyondTheFile", "refers to sector 1000000, beyond the end of the file",
            [&](Fixture& f) { xls::setFatEntry(f.file, f.layout, first(f) + 5, 1'000'000); });
    // A chain that ends after a few sectors: the rest of the 3,000 numbers is missing.
    damaged("ChainCutAfterSixSectors",
            "Workbook stream is cut short: the file holds 3072 of its 54",
            [&](Fixture& f) { xls::setFatEntry(f.file, f.layout, first(f) + 5, kEndOfChain); });
    damaged("StreamLongerThanTheFile", "more than the file holds", [&](Fixture& f) {
        xls::setDirectoryField(f.file, f.layout, f.layout.entry.at("Workbook"), 120, 0x7FFFFFFF);
    });
    damaged("DirectoryCycle", "directory is damaged: its entries refer to each other in a loop",
            [&](Fixture& f) { xls::setDirectoryField(f.file, f.layout, 2, 72, 1); });
    damaged("DirectoryEntryBeyondTheDirectory", "refers to entry 99",
            [&](Fixture& f) { xls::setDirectoryField(f.file, f.layout, 2, 68, 99); });
    damaged("FatSectorBeyondTheFile", "sector allocation table is damaged",
            [&](Fixture& f) { f.file.replace(76, 4, xls::le32(999'999)); });
    damaged("TooManyFatSectors", "more than the file holds",
            [&](Fixture& f) { f.file.replace(44, 4, xls::le32(0x10000000)); });
    damaged("FileCutInHalf", "54066 bytes, more than the file holds (it may be cut short)",
            [&](Fixture& f) { f.file.resize(f.file.size() / 2); });
    damaged("NotACompoundHeader", "compound-file header is damaged",
            [&](Fixture& f) { f.file.replace(28, 2, "\x00\x00", 2); });

    // A stream below 4096 bytes lies in the mini stream, chained by the mini table.
    std::string tenNumbers;
    for (std::uint16_t r = 0; r < 10; ++r) tenNumbers += b8.number(r, 0, r);
    xls::CompoundLayout small;
    const std::string smallFile = xls::compoundFile(
        {{"Workbook", xls::workbookStream(8, "", {{xls::kWorksheet, 0, tenNumbers}})}}, &small);
    std::string miniLoop = smallFile;
    xls::setMiniFatEntry(miniLoop, small, 2, 0);
    cases.push_back({"MiniChainLoopsBack", miniLoop,
                     "Workbook stream is damaged: its chain of "
                     "sectors loops back on itself"});
    std::string miniBeyond = smallFile;
    xls::setMiniFatEntry(miniBeyond, small, 1, 5000);
    cases.push_back({"MiniSectorBeyondTheMiniStream", miniBeyond,
                     "refers to mini sector 5000, beyond the end of the mini stream"});

    cases.push_back(
        {"NoWorkbookStream", xls::compoundFile({{"Data", "x"}}), "holds no Excel workbook"});
    cases.push_back({"EncryptedPackage",
                     xls::compoundFile({{"EncryptionInfo", std::string(200, 'e')},
                                        {"EncryptedPackage", std::string(5000, 'p')}}),
                     "protected by a password"});
    for (const int version : {8, 5, 4}) {
        const Biff b{version};
        cases.push_back({"FilePassBiff" + std::to_string(version),
                         xlsFile(version, b.filePass(), b.number(0, 0, 1)),
                         "protected by a password"});
    }
    cases.push_back(
        {"OnlyAChartSheet",
         xls::compoundFile({{"Workbook", xls::workbookStream(8, "", {{xls::kChart, 2, ""}})}}),
         "holds no worksheet"});
    // A 130 KB file whose 9,000 cells each name one shared string of 24 KB (as UTF-8): 216 MB.
    std::string longText;
    for (int i = 0; i < 8000; ++i) longText += "语";
    std::string copies;
    for (std::uint16_t r = 0; r < 9000; ++r) copies += b8.labelSst(r, 0, 0);
    cases.push_back({"SharedStringCopiedIntoManyCells",
                     xlsFile(8, xls::sharedStrings({longText}), copies),
                     "its cells and strings would take more than 200 MB of memory"});
    cases.push_back({"MissingSharedString",
                     xlsFile(8, xls::sharedStrings({"a"}), b8.labelSst(0, 0, 5)), "shared string"});
    const std::string bare =
        xlsFile(4, "", Biff{4}.label(0, 0, "a label") + Biff{4}.number(1, 0, 2));
    cases.push_back({"BareStreamCutWithinARecord", bare.substr(0, bare.size() - 10),
                     "the file ends within its first worksheet"});
    cases.push_back({"BareStreamWithoutItsEnd", bare.substr(0, bare.size() - 4),
                     "the file ends within its first worksheet"});
    cases.push_back({"CellRecordTooShort",
                     xlsFile(8, "", xls::record(0x0203, std::string("\x01\x00\x02\x00", 4))),
                     "the NUMBER record at byte"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Xls, BadXlsFile, ::testing::ValuesIn(badXlsFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(XlsCutChain, MissingOnlyThePaddingAfterTheSheetIsRead) {
    // Writers pad the stream; a chain that ends within the padding loses nothing of the sheet.
    Fixture f = longWorkbook(3000, 8192);
    const std::uint32_t first = f.layout.firstSector.at("Workbook");
    xls::setFatEntry(f.file, f.layout, first + 107, kEndOfChain);  // ends at byte 55,296
    const DataBase db = read(f.file);
    EXPECT_EQ(db.dbRowCount, 3000u);
    EXPECT_EQ(db.table.cell(0, 2999), "2999");
}

TEST(XlsContainer, BigWorkbookNeedsTheAllocationTablesIndex) {
    // More than 109 sectors of allocation table: their list goes on in index sectors.
    Fixture f = longWorkbook(40000, 0, 10);
    ASSERT_GT(f.layout.fatSectors.size(), 109u);
    const DataBase db = read(f.file);
    EXPECT_EQ(db.dbRowCount, 40000u);
    EXPECT_EQ(db.dbColCount, 10u);
    EXPECT_EQ(db.table.cell(9, 39999), "399999");
}

// A sheet of many cells, which is read in several threads over ranges of columns: in each
// group of five columns a number, two RK numbers in one MULRK record, a shared string and a
// formula's text.
struct ManyCells {
    std::string sheet;
    std::string sharedStrings;
    Cells expected;
};

ManyCells manyCells(std::uint16_t rows, std::uint16_t groups) {
    const Biff b{8};
    const std::vector<std::string> strings = {"alpha", "βeta", "gamma"};
    ManyCells out{"", xls::sharedStrings(strings), {}};
    for (std::uint16_t r = 0; r < rows; ++r)
        for (std::uint16_t c = 0; c < groups * 5; c += 5) {
            const std::string formulaText = "f" + std::to_string(r) + "_" + std::to_string(c);
            out.sheet +=
                b.number(r, c, r + 0.5) + b.mulRk(r, c + 1, {rkInteger(r), rkInteger(-c - 2)}) +
                b.labelSst(r, c + 3, r % 3) + b.formula(r, c + 4, 0, 0) + b.string(formulaText);
            out.expected[{c, r}] = std::to_string(r) + ",5";
            out.expected[{c + 1, r}] = std::to_string(r);
            out.expected[{c + 2, r}] = "-" + std::to_string(c + 2);
            out.expected[{c + 3, r}] = strings[r % 3];
            out.expected[{c + 4, r}] = formulaText;
        }
    return out;
}

TEST(XlsManyCells, EveryCellAsTheRecordsGiveIt) {
    const ManyCells cells = manyCells(2000, 20);
    const DataBase db = read(xlsFile(8, cells.sharedStrings, cells.sheet));
    ASSERT_EQ(db.dbRowCount, 2000u);
    ASSERT_EQ(db.dbColCount, 100u);
    int mismatches = 0;
    for (const auto& [place, text] : cells.expected)
        if (db.table.cell(place.first, place.second) != text && ++mismatches <= 5)
            ADD_FAILURE() << "column " << place.first << ", row " << place.second << ": \""
                          << db.table.cell(place.first, place.second) << "\"";
    EXPECT_EQ(mismatches, 0);
}

TEST(XlsManyCells, TheFirstOfTwoDamagedRecordsIsReported) {
    // One damaged record early in the last columns and one late in the first columns.
    const ManyCells top = manyCells(100, 20), bottom = manyCells(1900, 20);
    const std::string early = xls::record(0x0203, xls::le16(60000) + xls::le16(99));
    const std::string late = xls::record(0x0203, xls::le16(60001) + xls::le16(0));
    const std::string stream = xls::workbookStream(
        8, top.sharedStrings, {{xls::kWorksheet, 0, top.sheet + early + bottom.sheet + late}});
    const std::string message = refusal(xls::compoundFile({{"Workbook", stream}}));
    EXPECT_NE(message.find("the NUMBER record at byte " + std::to_string(stream.find(early)) +
                           " is shorter"),
              std::string::npos)
        << message;
}

struct NotWorkbook {
    const char* name;
    std::string bytes;
    std::string message;
};

void PrintTo(const NotWorkbook& c, std::ostream* out) { *out << c.name; }

class NotAWorkbook : public ::testing::TestWithParam<NotWorkbook> {};

TEST_P(NotAWorkbook, MessageSaysWhatTheFileStartsWith) {
    EXPECT_EQ(refusal(GetParam().bytes), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Xls, NotAWorkbook,
    ::testing::Values(
        NotWorkbook{"Text", "Attachment not found!\r\n",
                    "\"book.xls\" is not an Excel workbook: it starts with text."},
        NotWorkbook{"Binary",
                    std::string("\x7F"
                                "ELF\x02\x01\x01\0\0",
                                9),
                    "\"book.xls\" is not an Excel workbook: it starts with binary data."},
        NotWorkbook{"Empty", "", "\"book.xls\" is not an Excel workbook: it is empty."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XlsConverter, ReadsABareBiff4StreamAsAWorkbook) {
    const Biff b{4};
    const std::string bytes = xlsFile(4, "", b.label(0, 0, "v") + b.number(1, 0, 2.5));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "velkora-biff4.xls";
    const std::filesystem::path output = std::filesystem::path(path).replace_extension(".vsdb");
    std::ofstream(path, std::ios::binary) << bytes;
    convertToVsdb(path.string(), output.string(), commaFormat());
    std::ifstream in(output, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    std::filesystem::remove(output);
    EXPECT_EQ(content, "1\r\n2\r\nv\r\n2,5\r\n");
}

}  // namespace
}  // namespace velkora
