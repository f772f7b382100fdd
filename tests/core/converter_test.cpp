// The converter's core: delimited text read whole or piece by piece, its limits, the .vsdb
// writer with its read-back warnings, and whole conversions of generated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_base.h"
#include "data/delimited_text.h"
#include "data/load_error.h"
#include "data/vsdb_writer.h"
#include "tests/core/row_limit.h"
#include "tests/core/sheet_package.h"
#include "tests/core/test_files.h"

namespace velkora {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The table's displayed cells row by row, as expected values are written.
Rows rowsOf(const DataBase& db) {
    Rows rows(db.dbRowCount, std::vector<std::string>(db.dbColCount));
    for (std::size_t r = 0; r < db.dbRowCount; ++r)
        for (std::size_t c = 0; c < db.dbColCount; ++c) rows[r][c] = db.table.cell(c, r);
    return rows;
}

// Feeds text to a reader in pieces cut at the given offsets, handing the unused rest of each
// piece over again as the reader asks.
DelimitedTable readInPieces(std::string_view text, char delimiter,
                            const std::vector<std::size_t>& cuts) {
    DelimitedReader reader(delimiter, "pieces.csv");
    std::string pending;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        pending.append(text.substr(at, cut - at));
        at = cut;
        pending.erase(0, reader.feed(pending, false));
    }
    pending.append(text.substr(at));
    reader.feed(pending, true);
    return reader.finish();
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

bool contains(const std::vector<std::string>& warnings, const std::string& part) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

std::string vsdbOf(const DataBase& db, std::vector<std::string>& warnings,
                   const NumberFormat& format = {}) {
    StringSink out;
    writeVsdb(db, format, format, out, warnings);
    return out.text;
}

struct DelimitedCase {
    const char* name;
    std::string text;
    char delimiter;
    Rows rows;
};

class Delimited : public testing::TestWithParam<DelimitedCase> {};

TEST_P(Delimited, ReadsTheSameTableWholeAndInPiecesCutAnywhere) {
    const DelimitedCase& c = GetParam();
    const DelimitedTable whole = readDelimitedText(c.text, c.delimiter, "whole.csv");
    EXPECT_EQ(rowsOf(whole.db), c.rows);
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
        const DelimitedTable halves = readInPieces(c.text, c.delimiter, {cut});
        EXPECT_EQ(rowsOf(halves.db), c.rows) << "cut at " << cut;
        EXPECT_EQ(halves.warnings, whole.warnings) << "cut at " << cut;
    }
    for (std::size_t size = 1; size <= 4; ++size) {
        std::vector<std::size_t> cuts;
        for (std::size_t at = size; at < c.text.size(); at += size) cuts.push_back(at);
        EXPECT_EQ(rowsOf(readInPieces(c.text, c.delimiter, cuts).db), c.rows) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Delimited,
    testing::Values(
        DelimitedCase{
            "quotedFieldsAndEveryLineBreak",
            "t;\"x; y\"\r\n0;\"1,5\"\n1;\"a \"\"b\"\"\nc\"\r\r\n2;\n;3",
            ';',
            {{"t", "x; y"}, {"0", "1,5"}, {"1", "a \"b\"\nc"}, {"", ""}, {"2", ""}, {"", "3"}}},
        DelimitedCase{"aFinalLineBreakAddsNoLine", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
        DelimitedCase{"aFinalDelimiterIsAnEmptyField", "a,b\n1,", ',', {{"a", "b"}, {"1", ""}}},
        DelimitedCase{
            "anUnclosedQuoteRunsToTheEnd", "a\tb\n\"1\t2\n3", '\t', {{"a", "b"}, {"1\t2\n3", ""}}},
        DelimitedCase{"quotesInsideAFieldOpenAndClose",
                      "x,y\nab\"c,d\"e,\"\"\n",
                      ',',
                      {{"x", "y"}, {"abc,de", ""}}},
        DelimitedCase{"wholeLinesKeepQuotesAndDelimiters",
                      "v\n\"a\",b;c\r\n\n\"",
                      kWholeLines,
                      {{"v"}, {"\"a\",b;c"}, {""}, {"\""}}},
        DelimitedCase{"longerAndShorterLines",
                      "a\n1,2,3\n\n",
                      ',',
                      {{"a", "", ""}, {"1", "2", "3"}, {"", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelimitedText, DetectsTheDelimiterOnTheFirstLines) {
    EXPECT_EQ(detectDelimiter("t;\"x; y\"\r\n0;\"1,5\"\n"), ';');
    EXPECT_EQ(detectDelimiter("a\tb\n1,5\t2\n"), '\t');
    EXPECT_EQ(detectDelimiter("a,b\n1,2\n"), ',');
    EXPECT_EQ(detectDelimiter("a;b\n1\n"), ',');  // not on every line
    // Only the first 50 lines count, however many follow.
    EXPECT_EQ(detectDelimiter("a;b\n" + repeated("1;2\n", 100) + "3\n"), ';');
}

TEST(DelimitedText, WarnsOfOtherFieldCountsAFewTimesThenCountsTheRest) {
    std::string text = "a,b\n";
    for (int line = 0; line < 10; ++line) text += "1\n";
    const DelimitedTable table = readDelimitedText(text, ',', "ragged.csv");
    EXPECT_EQ(table.warnings.size(), 4u);
    EXPECT_TRUE(contains(table.warnings, "line 2 has 1 field, the header line has 2 fields"));
    EXPECT_TRUE(contains(table.warnings, "line 4 has 1 field,"));
    EXPECT_TRUE(contains(table.warnings, "7 more lines have another number of fields"));
    // One beyond the few: the count speaks of one line.
    const DelimitedTable four = readDelimitedText("a,b\n1,2,3\n2\n3\n4\n", ',', "ragged.csv");
    EXPECT_TRUE(contains(four.warnings, "line 2 has 3 fields, the header line has 2 fields"));
    EXPECT_TRUE(
        contains(four.warnings, "1 more line has another number of fields than the header"));
    // A header of one field, as a line of notes above a wider table.
    const DelimitedTable notes = readDelimitedText("Rate: 500\nI,II\n", ',', "notes.csv");
    EXPECT_TRUE(contains(notes.warnings, "line 2 has 2 fields, the header line has 1 field"));
}

struct LimitCase {
    const char* name;
    std::string text;
    std::string limit;  // the limit the message names
};

class DelimitedLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(DelimitedLimit, IsRefusedNamingTheFileAndTheLimit) {
    const LoweredRowLimit limit;
    try {
        readDelimitedText(GetParam().text, ',', "hostile.csv");
        ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("hostile.csv"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().limit), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DelimitedLimit,
    testing::Values(
        LimitCase{"moreFieldsOnALineThanColumns", repeated("1,", 20'000), "16384 fields"},
        LimitCase{"aFieldOfMoreThanAMegabyte", "h\n" + std::string(kMaxFieldBytes + 1, 'x'),
                  "1048576 bytes"},
        LimitCase{"moreLinesThanRows", repeated("\n", LoweredRowLimit::kRows + 1),
                  "20000 lines, more than a table has rows in this machine's " +
                      LoweredRowLimit::memoryText()},
        // 13,000 short lines, then a line as wide as a table: the empty cells below it would be
        // 213 million, refused before they are stored.
        LimitCase{"aLineWhoseEmptyCellsBelowOutgrowTheFile",
                  repeated("1\n", 13'000) + repeated("1,", DataTable::kMaxColumns - 1) + "1",
                  "by more than 10000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VsdbWriter, WritesCountsAndColumnsThatReadBackAsTheTable) {
    const DataBase db = readDelimitedText("t,x\n0,5\n1,6\n2,\n", ',', "t.csv").db;
    std::vector<std::string> warnings;
    const std::string vsdb = vsdbOf(db, warnings);
    EXPECT_EQ(vsdb, "2\r\n4\r\nt\r\n0\r\n1\r\n2\r\nx\r\n5\r\n6\r\n");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(rowsOf(readVsdb(vsdb, NumberFormat{}, "back.vsdb")), rowsOf(db));
}

TEST(VsdbWriter, LeavesOutEmptyCellsAndWarnsWhereReadingBackDiffers) {
    const DataBase db =
        readDelimitedText("t,2011,z\n0,1,a\n,2,3\n4,3\n5,\"line\nbreak\"\n", ',', "t.csv").db;
    std::vector<std::string> warnings;
    EXPECT_EQ(vsdbOf(db, warnings),
              "3\r\n5\r\nt\r\n0\r\n4\r\n5\r\n2011\r\n1\r\n2\r\n3\r\nline break\r\nz\r\na\r\n3\r\n");
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message over two lines
            "column 1 (\"t\"): the empty cell in row 3 is left out, so the values below it "
            "move up",
            "column 2 (\"2011\"): the header reads as a number, so the column continues the "
            "previous one",
            "column 2 (\"2011\"): row 5 is not a number (\"line break\"), so a new column "
            "starts there",
            "column 2 (\"2011\"): line breaks inside cells are written as spaces",
            "column 3 (\"z\"): row 2 is not a number (\"a\"), so a new column starts there"}));
}

TEST(VsdbWriter, WarnsOfATextColumnAFewTimesThenCountsTheRest) {
    const auto warningsFor = [](int rows) {
        std::string csv = "n,label\n";
        for (int row = 0; row < rows; ++row)
            csv += std::to_string(row) + ",text " + std::to_string(row) + "\n";
        std::vector<std::string> warnings;
        vsdbOf(readDelimitedText(csv, ',', "t.csv").db, warnings);
        return warnings;
    };
    const std::vector<std::string> many = warningsFor(10'000);
    ASSERT_EQ(many.size(), 4u);
    EXPECT_EQ(
        many[0],
        "column 2 (\"label\"): row 2 is not a number (\"text 0\"), so a new column starts there");
    EXPECT_EQ(many[3],
              "column 2 (\"label\"): 9997 more rows are not numbers, each starting a new column");
    const std::vector<std::string> four = warningsFor(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[3], "column 2 (\"label\"): 1 more row is not a number, starting a new column");
}

TEST(VsdbWriter, ALongTextInAWarningIsShortenedBetweenCharacters) {
    // 40 bytes would end within the fourteenth three-byte character.
    std::string header;
    for (int i = 0; i < 20; ++i) header += "一";
    std::vector<std::string> warnings;
    vsdbOf(readDelimitedText("n," + header + "\n1,x\n", ',', "t.csv").db, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "column 2 (\"" + header.substr(0, 39) +
                               "...\"): row 2 is not a number (\"x\"), so a new column starts "
                               "there");
}

TEST(VsdbWriter, TextCellsAreFoundInEveryColumnOfALongTable) {
    // Long enough for the columns to be read on several threads.
    constexpr std::size_t kRows = 1'500'000;
    DataBase db;
    db.dbColCount = 3;
    db.dbRowCount = kRows;
    for (std::size_t c = 0; c < db.dbColCount; ++c) {
        DataTable::Column& column = db.table.storedColumn(c);
        column.append("c" + std::to_string(c));
        for (std::size_t r = 1; r < kRows; ++r) column.append(r == 1000 * (c + 1) ? "x" : "1");
    }
    std::vector<std::string> warnings;
    const std::string vsdb = vsdbOf(db, warnings);
    EXPECT_EQ(static_cast<std::size_t>(std::count(vsdb.begin(), vsdb.end(), '\n')), 2 + 3 * kRows);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "column 1 (\"c0\"): row 1001 is not a number (\"x\"), so a new column "
                            "starts there",
                            "column 2 (\"c1\"): row 2001 is not a number (\"x\"), so a new column "
                            "starts there",
                            "column 3 (\"c2\"): row 3001 is not a number (\"x\"), so a new column "
                            "starts there"}));
}

TEST(VsdbWriter, OneCellAtTheLastRowAndColumnWritesItsColumnsNotTheExtent) {
    DataBase db;
    db.dbColCount = DataTable::kMaxColumns;
    db.dbRowCount = 1'048'576;
    db.table.setCell(db.dbColCount - 1, db.dbRowCount - 1, "1.5");
    std::vector<std::string> warnings;
    const std::string vsdb = vsdbOf(db, warnings);
    EXPECT_EQ(vsdb, "16384\r\n1048576\r\n" + repeated("\r\n", db.dbColCount) + "1.5\r\n");
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "column 16384 (\"\"): 1048574 empty cells are left out (the first in "
                            "row 2), so the values below them move up"}));
    const DataBase back = readVsdb(vsdb, NumberFormat{}, "back.vsdb");
    EXPECT_EQ(back.table.cell(db.dbColCount - 1, 1), "1.5");
}

TEST(VsdbWriter, AColumnSharingTheLinesOfItsTextIsWrittenAsItsCells) {
    const DataBase db = readTextColumn("v\r\n1\r\n\r\n2\n", "column.txt");
    std::vector<std::string> warnings;
    EXPECT_EQ(vsdbOf(db, warnings), "1\r\n4\r\nv\r\n1\r\n2\r\n");
    EXPECT_EQ(warnings.size(), 1u);  // the empty cell left out
}

TEST(VsdbWriter, CellsStoredOutOfOrderAreWrittenFromTheTop) {
    DataBase db;
    db.dbColCount = 1;
    db.dbRowCount = 4;
    db.table.setCell(0, 0, "t");
    db.table.setCell(0, 3, "3");
    db.table.setCell(0, 1, "1");  // stored after a row below it, as a sheet may order its rows
    std::vector<std::string> warnings;
    EXPECT_EQ(vsdbOf(db, warnings), "1\r\n4\r\nt\r\n1\r\n3\r\n");
    EXPECT_EQ(warnings, (std::vector<std::string>{"column 1 (\"t\"): the empty cell in row 3 is "
                                                  "left out, so the values below it move up"}));
}

// A NUL in a cell (a workbook's string may hold one) would make a file the readers refuse.
TEST(VsdbWriter, WritesANulInACellAsASpaceAndSaysSo) {
    DataBase db;
    db.dbColCount = 1;
    db.dbRowCount = 2;
    db.table.setCell(0, 0, std::string("t\0x", 3));
    db.table.setCell(0, 1, "1");
    std::vector<std::string> warnings;
    const std::string vsdb = vsdbOf(db, warnings);
    EXPECT_EQ(vsdb, "1\r\n2\r\nt x\r\n1\r\n");
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "column 1 (\"t x\"): NUL characters inside cells are written as spaces"}));
    EXPECT_EQ(readVsdb(vsdb, NumberFormat{}, "back.vsdb").table.cell(0, 0), "t x");
}

// Whole conversions, from an input file to the output file.
class Conversion : public TestFiles {
  protected:
    std::vector<std::string> convert(const std::string& input, const std::string& output) {
        return convertToVsdb(file(input), file(output), NumberFormat{});
    }
};

TEST_F(Conversion, ReadsAFileLargerThanOnePieceAsItsTextInMemory) {
    // Quoted fields, CR LF and a byte-order mark, over several of the reader's pieces.
    std::string csv = "\xEF\xBB\xBFtime;\"value\"\r\n";
    for (int row = 0; row < 600'000; ++row)
        csv += std::to_string(row) + ";\"" + std::to_string(row % 997) + ",5\"\r\n";
    write("big.csv", csv);
    const DelimitedTable streamed = readDelimitedFile(file("big.csv"));
    const DelimitedTable inMemory = readDelimitedText(csv.substr(3), ';', "big.csv");
    EXPECT_EQ(streamed.delimiter, ';');
    ASSERT_EQ(streamed.db.dbRowCount, 600'001u);
    EXPECT_EQ(rowsOf(streamed.db), rowsOf(inMemory.db));
    EXPECT_EQ(streamed.db.table.cell(1, 600'000), std::to_string(599'999 % 997) + ",5");
}

TEST_F(Conversion, AnOldTextIsDecodedWholeWhenItsFirstByteBeyondUtf8ComesLate) {
    // ASCII over more than one piece, then "Ток" in Windows-1251.
    std::string csv = "t;name\n";
    while (csv.size() < (5 << 20)) csv += "1;plain\n";
    csv += "2;\xD2\xEE\xEA\n";
    write("old.csv", csv);
    const DelimitedTable table =
        readDelimitedFile(file("old.csv"), {TextEncoding::Windows1251, false});
    EXPECT_EQ(table.db.table.cell(1, table.db.dbRowCount - 1), "\xD0\xA2\xD0\xBE\xD0\xBA");
    EXPECT_EQ(table.db.table.cell(1, 1), "plain");
    EXPECT_THROW(readDelimitedFile(file("old.csv"), {TextEncoding::Utf8, false}), LoadError);
}

TEST_F(Conversion, UnreadableInputsAreRefusedNamingTheFile) {
    write("binary.csv", std::string("a,b\n\0\0", 6));
    write("empty.csv", "");
    write("utf16.csv", std::string("\xFF\xFEv\0,\0w\0\n\0"
                                   "1\0,\0"
                                   "2\0",
                                   16));
    for (const char* name : {"binary.csv", "empty.csv", "missing.csv"}) {
        try {
            convert(name, "out.vsdb");
            ADD_FAILURE() << name << " accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    convert("utf16.csv", "out.vsdb");
    EXPECT_EQ(read(file("out.vsdb")), "2\r\n2\r\nv\r\n1\r\nw\r\n2\r\n");
}

TEST_F(Conversion, ATextFileIsOneColumnOfItsLinesAsTheyStand) {
    write("column.txt", "v\r\n1\r\n\"a,b\";c\r\n");
    const std::vector<std::string> warnings = convert("column.txt", "column.vsdb");
    EXPECT_EQ(read(file("column.vsdb")), "1\r\n3\r\nv\r\n1\r\n\"a,b\";c\r\n");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(Conversion, ALongLineIsRefusedEarlyAndTheOldOutputStays) {
    const std::string old = write("long.vsdb", "old output");
    struct Case {
        std::string input, text, message;
    };
    for (const Case& c :
         {Case{"long.csv", repeated("1234,", 2'000'000),  // one line of 10 MB
               "\"long.csv\" cannot be read: line 1 has more than 16384 fields, more than a table "
               "has columns."},
          Case{"long.txt", "v\n" + std::string(10'000'000, '7'),
               "\"long.txt\" cannot be read: line 2 is longer than 1048576 bytes, more than a "
               "cell may hold."}}) {
        write(c.input, c.text);
        try {
            convert(c.input, "long.vsdb");
            ADD_FAILURE() << c.input << " accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(read(old), "old output");
    EXPECT_EQ(entries(), 3u);  // the two inputs and the old output
}

// The window's readers refuse what the converter refuses, naming the same file, line and limit.
struct WindowLimitCase {
    const char* name;
    std::string file;  // a .txt or a .vsdb file, read by the window's reader of that kind
    std::string text;
    std::string windowMessage;
    std::string converterMessage;  // the converter reads a .vsdb file as delimited text
};

class WindowReaderLimit : public Conversion, public testing::WithParamInterface<WindowLimitCase> {};

TEST_P(WindowReaderLimit, IsRefusedAsTheConverterRefusesIt) {
    const LoweredRowLimit limit;
    const WindowLimitCase& c = GetParam();
    write(c.file, c.text);
    const auto refusal = [](auto&& read) -> std::string {
        try {
            read();
        } catch (const LoadError& e) {
            return e.what();
        }
        return "accepted";
    };
    const DataBaseKind kind = c.file.ends_with(".txt") ? DataBaseKind::Text : DataBaseKind::Vsdb;
    EXPECT_EQ(refusal([&] { loadDataBase(file(c.file), kind, NumberFormat{}); }), c.windowMessage);
    EXPECT_EQ(refusal([&] { convert(c.file, "out.vsdb"); }), c.converterMessage);
}

const std::string kLineTwoTooLong =
    "\"long.txt\" cannot be read: line 2 is longer than 1048576 bytes, more than a cell may "
    "hold.";
const std::string kTooManyLines =
    "\"many.txt\" cannot be read: it has more than 20000 lines, more than a table has rows in "
    "this machine's " +
    LoweredRowLimit::memoryText() + ".";

INSTANTIATE_TEST_SUITE_P(
    Limits, WindowReaderLimit,
    testing::Values(
        WindowLimitCase{"textLineLongerThanACell", "long.txt",
                        "v\n" + std::string(kMaxFieldBytes + 1, '7') + "\n1\n", kLineTwoTooLong,
                        kLineTwoTooLong},
        WindowLimitCase{"moreTextLinesThanRows", "many.txt",
                        repeated("1\n", LoweredRowLimit::kRows + 1), kTooManyLines, kTooManyLines},
        WindowLimitCase{"vsdbCellLongerThanACell", "long.vsdb",
                        "1\r\n3\r\nv\r\n" + std::string(kMaxFieldBytes + 1, '7') + "\r\n1\r\n",
                        "\"long.vsdb\" cannot be read: line 4 is longer than 1048576 bytes, "
                        "more than a cell may hold.",
                        "\"long.vsdb\" cannot be read: line 4 has a field longer than 1048576 "
                        "bytes, more than a cell may hold."}),
    [](const auto& info) { return std::string(info.param.name); });

// Far cells make a sheet's extent the largest there is; the output still holds only its columns
// and cells.
class FarWorkbook : public Conversion, public testing::WithParamInterface<std::string> {};

TEST_P(FarWorkbook, ConvertsToItsColumnsWithOneWarningAtMost) {
    writeSheetPackage(file("far.xlsx"), farCellSheets().at(GetParam()));
    const std::vector<std::string> warnings = convert("far.xlsx", "far.vsdb");
    EXPECT_LE(warnings.size(), 1u);
    const std::string vsdb = read(file("far.vsdb"));
    EXPECT_TRUE(vsdb.starts_with("16384\r\n1048576\r\nt\r\n")) << vsdb.substr(0, 40);
    const auto lines = static_cast<std::size_t>(std::count(vsdb.begin(), vsdb.end(), '\n'));
    EXPECT_EQ(lines, 2 + 16'384 + (GetParam() == "value" ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Extents, FarWorkbook,
                         testing::Values("value", "mergedRange", "formattedBlank"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace velkora
