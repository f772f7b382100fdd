#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "data/column_series.h"
#include "data/data_base.h"
#include "data/load_error.h"
#include "data/text_file.h"
#include "data/text_limits.h"
#include "tests/core/row_limit.h"
#include "tests/core/test_files.h"

using velkora::DataBase;
using velkora::DataTable;
using velkora::LoadError;
using velkora::NumberFormat;

namespace {

std::vector<std::string> column(const DataTable& table, std::size_t c) {
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < table.storedRowCount(c); ++r) cells.emplace_back(table.cell(c, r));
    return cells;
}

DataBase vsdb(const std::string& text, char separator = '.') {
    return velkora::readVsdb(text, NumberFormat{separator}, "test.vsdb");
}

using Cells = std::vector<std::string>;

}  // namespace

TEST(Vsdb, ColumnsAreSplitAtHeadersThatAreNotNumbers) {
    const DataBase db = vsdb("2\n4\nt\n0\n1\n2\nx\n5\n6\n7\n");
    EXPECT_EQ(db.dbColCount, 2u);
    EXPECT_EQ(db.dbRowCount, 4u);
    EXPECT_EQ(db.table.columnCount(), 2u);
    EXPECT_EQ(db.table.rowCount(), 4u);
    EXPECT_EQ(column(db.table, 0), (Cells{"t", "0", "1", "2"}));
    EXPECT_EQ(column(db.table, 1), (Cells{"x", "5", "6", "7"}));
}

TEST(Vsdb, NumericHeaderContinuesThePreviousColumn) {
    const DataBase db = vsdb("2\r\n4\r\nt\r\n0\r\n1\r\n2\r\n2011\r\n5\r\n6\r\n7");
    EXPECT_EQ(column(db.table, 0), (Cells{"t", "0", "1", "2", "2011", "5", "6", "7"}));
    EXPECT_EQ(db.table.storedRowCount(1), 0u);
    // Cells below the displayed rows stay stored and readable.
    EXPECT_EQ(db.table.cell(0, 7), "7");
}

TEST(Vsdb, BlankLineStartsAColumnWithAnEmptyHeader) {
    const DataBase db = vsdb("3\n3\na\n1\n\n2\n3\n");
    EXPECT_EQ(column(db.table, 0), (Cells{"a", "1"}));
    EXPECT_EQ(column(db.table, 1), (Cells{"", "2", "3"}));
}

TEST(Vsdb, FirstLineIsAlwaysTheFirstHeaderEvenWhenANumber) {
    const DataBase db = vsdb("1\n3\n5\n6\n");
    EXPECT_EQ(column(db.table, 0), (Cells{"5", "6"}));
}

TEST(Vsdb, EitherDecimalSeparatorContinuesAColumn) {
    for (const char separator : {'.', ','})
        EXPECT_EQ(column(vsdb("1\n4\nv\n1.5\n2,5\n3\n", separator).table, 0),
                  (Cells{"v", "1.5", "2,5", "3"}));
    // Where the comma alone reads, "1.5" is not a number, so it heads a column of its own.
    const DataBase strict =
        velkora::readVsdb("1\n3\nv\n1.5\n2,5\n", NumberFormat{',', false}, "test.vsdb");
    EXPECT_EQ(column(strict.table, 1), (Cells{"1.5", "2,5"}));
}

// Lines made of the characters that numbers have, and a few others, under every format.
TEST(Vsdb, ALineContinuesItsColumnExactlyWhenItIsANumber) {
    std::mt19937 random(11);
    const std::string alphabet = "0123456789-+.,eE \tx";
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        const std::size_t length = i % 100 == 0 ? 290 + random() % 20 : random() % 8;
        for (std::size_t k = 0; k < length; ++k)
            line += k > 3 && i % 100 == 0 ? '9' : alphabet[random() % alphabet.size()];
        for (const NumberFormat& format :
             {NumberFormat{'.'}, NumberFormat{'.', false}, NumberFormat{',', false}}) {
            for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
                const std::string text =
                    std::string("1\n2\nv") + lineBreak + line + lineBreak + "1" + lineBreak;
                const DataBase db = velkora::readVsdb(text, format, "random.vsdb");
                ASSERT_EQ(db.table.storedColumnCount() == 1, velkora::isNumber(line, format))
                    << '"' << line << "\" under '" << format.decimalSeparator << "'";
                ASSERT_EQ(db.table.cell(db.table.storedColumnCount() - 1,
                                        db.table.storedColumnCount() == 1 ? 1 : 0),
                          line);
            }
        }
    }
}

// Exponents at the edges of the quick reading: a line is a number exactly when it is one.
TEST(Vsdb, LinesWithExponentsContinueTheirColumnExactlyWhenNumbers) {
    const std::vector<std::pair<std::string, bool>> lines = {
        {"1e5", true},
        {"-8.414710e+00", true},
        {"2,5E-07", true},
        {".5e3", true},
        {"1e199", true},
        {"1e-199", true},
        {"1e200", true},
        {"1e0199", true},
        {"1e308", true},
        {"1e309", false},
        {"1e-400", true},
        {"1e", false},
        {"1e+", false},
        {"e5", false},
        {".e5", false},
        {"1e5x", false},
        {"1e5 ", true},
        {"1e5e5", false},
        {std::string(110, '9') + "e199", false},
        {"99e307", false},
        {std::string(97, '9') + "e10", true},
    };
    for (const auto& [line, number] : lines) {
        const DataBase db = vsdb("1\n3\nv\n" + line + "\n1\n");
        EXPECT_EQ(db.table.storedColumnCount() == 1, number) << line;
        EXPECT_EQ(velkora::isNumber(line, NumberFormat{'.'}), number) << line;
    }
}

TEST(Vsdb, ReadTableTakesFurtherCells) {
    DataBase db = vsdb("1\r\n3\r\nv\r\n1\r\n\r\n");
    db.table.setCell(0, 1, "one");
    db.table.setCell(1, 2, "below the empty header");
    db.table.setCell(0, 3, "after the last line");
    EXPECT_EQ(column(db.table, 0), (Cells{"v", "one", "", "after the last line"}));
    EXPECT_EQ(column(db.table, 1), (Cells{"", "", "below the empty header"}));
}

TEST(Vsdb, TwoLinesGiveAnEmptyTableOfTheDeclaredSize) {
    const DataBase db = vsdb("3\n5");
    EXPECT_EQ(db.table.columnCount(), 3u);
    EXPECT_EQ(db.table.rowCount(), 5u);
    EXPECT_EQ(db.table.storedColumnCount(), 0u);
}

TEST(Vsdb, ZeroCountsShowOneCell) {
    const DataBase db = vsdb("0\n0\n");
    EXPECT_EQ(db.dbColCount, 0u);
    EXPECT_EQ(db.table.columnCount(), 1u);
    EXPECT_EQ(db.table.rowCount(), 1u);
}

TEST(Vsdb, LongTablesDoNotWrapAt16Bits) {
    std::string text = "1\n70001\nv\n";
    for (int i = 0; i < 70000; ++i) text += std::to_string(i) + "\n";
    const DataBase db = vsdb(text);
    EXPECT_EQ(db.dbRowCount, 70001u);
    EXPECT_EQ(db.table.storedRowCount(0), 70001u);
    EXPECT_EQ(db.table.cell(0, 70000), "69999");
}

struct BadFile {
    const char* name;
    const char* text;
    const char* messagePart;
};

class BadVsdb : public testing::TestWithParam<BadFile> {};

TEST_P(BadVsdb, IsRefusedWithAMessageNamingFileAndProblem) {
    try {
        vsdb(GetParam().text);
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("test.vsdb"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadVsdb,
    testing::Values(BadFile{"empty", "", "first two lines"},
                    BadFile{"oneLine", "2\n", "first two lines"},
                    BadFile{"columnsNotInteger", "two\n4\n", "not an integer"},
                    BadFile{"rowsFractional", "2\n4.5\n", "not an integer"},
                    BadFile{"negativeRows", "2\n-4\n", "negative"},
                    BadFile{"hugeColumns", "4000000000\n4\n", "larger than can be shown"},
                    BadFile{"overflowingRows", "2\n99999999999999999999999\n",
                            "larger than can be shown"},
                    BadFile{"rowsInExponentForm", "2\n1e20\n",
                            "the row count 1e20 is larger than can be shown"},
                    BadFile{"overflowingNegativeRows", "2\n-99999999999999999999\n", "negative"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(TextColumn, EveryLineIsOneCellOfColumnZero) {
    const DataBase db = velkora::readTextColumn("v\r\n1\r2\n3\n", "v.txt");
    EXPECT_EQ(db.dbColCount, 1u);
    EXPECT_EQ(db.dbRowCount, 4u);
    EXPECT_EQ(column(db.table, 0), (Cells{"v", "1", "2", "3"}));
    EXPECT_THROW(velkora::readTextColumn("", "v.txt"), LoadError);
}

// Columns past the most a table shows are not stored: a file of short text lines would cost
// far more memory as columns than as text.
TEST(Vsdb, CellListEndsWhereItWouldStartMoreColumnsThanATableShows) {
    std::string text = "2\n2\n";
    for (std::size_t c = 0; c <= DataTable::kMaxColumns; ++c)
        text += "h" + std::to_string(c) + "\n1\n";
    const DataBase db = vsdb(text);
    EXPECT_EQ(db.table.storedColumnCount(), DataTable::kMaxColumns);
    const std::size_t last = DataTable::kMaxColumns - 1;
    EXPECT_EQ(column(db.table, last), (Cells{"h" + std::to_string(last), "1"}));
}

// Beyond these limits the readers refuse the file (see the converter's tests).
TEST(TextColumn, TakesAsManyLinesAsATableHasRowsAndLinesAsLongAsACell) {
    const LoweredRowLimit limit;
    const DataBase many = velkora::readTextColumn(std::string(limit.kRows, '\n'), "v.txt");
    EXPECT_EQ(many.dbRowCount, limit.kRows);
    const std::string longest(velkora::kMaxFieldBytes, 'x');
    const DataBase text = velkora::readTextColumn("v\n" + longest, "v.txt");
    EXPECT_EQ(text.table.cell(0, 1), longest);
    const DataBase db = vsdb("2\n1\nv\n" + longest + "\n");
    EXPECT_EQ(db.table.cell(1, 0), longest);
}

// A day at a kilohertz is 86,400,000 rows: the limit follows the memory, not a fixed count.
TEST(RowLimit, FollowsTheMachinesMemoryAndIsNamedWithItWhereAFileExceedsIt) {
    EXPECT_GE(DataTable::maxRows(), std::size_t{10'000'001});
    EXPECT_GE(DataTable::maxRows(),
              std::min<std::uint64_t>(DataTable::memoryBytes() / DataTable::kBytesPerRow, INT_MAX));
    const LoweredRowLimit limit;
    EXPECT_EQ(vsdb("1\n20000\n").dbRowCount, limit.kRows);
    try {
        vsdb("1\n20001\n");
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("20001 is larger than can be shown (20000 at most in "
                                             "this machine's " +
                                             LoweredRowLimit::memoryText() + ")"),
                  std::string::npos)
            << e.what();
    }
}

TEST(Lines, AllThreeLineBreaksAndNoEmptyLastLine) {
    std::vector<std::string> lines;
    std::string_view line;
    for (velkora::LineSplitter s("a\r\nb\rc\n\nd\r"); s.next(line);) lines.emplace_back(line);
    EXPECT_EQ(lines, (Cells{"a", "b", "c", "", "d"}));
    EXPECT_EQ(velkora::countLines("x\n"), 1u);
    EXPECT_EQ(velkora::countLines("\n"), 1u);
    EXPECT_EQ(velkora::countLines(""), 0u);
}

TEST(Encoding, ByteOrderMarksChooseTheEncoding) {
    EXPECT_EQ(velkora::decodeText("\xEF\xBB\xBFv\n1", "f"), "v\n1");
    // "Ток" (Cyrillic) in UTF-16 LE and BE.
    EXPECT_EQ(velkora::decodeText(std::string("\xFF\xFE\x22\x04\x3E\x04\x3A\x04", 8), "f"),
              "\xD0\xA2\xD0\xBE\xD0\xBA");
    EXPECT_EQ(velkora::decodeText(std::string("\xFE\xFF\x04\x22\x04\x3E\x04\x3A", 8), "f"),
              "\xD0\xA2\xD0\xBE\xD0\xBA");
    EXPECT_THROW(velkora::decodeText(std::string("PK\x03\x04\0\0", 6), "f"), LoadError);
}

using DataBaseFiles = TestFiles;

// The shipped examples, and the same files with comma decimals as a comma locale writes them,
// open as one table under a dot and under a comma locale.
TEST(Examples, OpenAsTheSameTableWithEitherSeparatorUnderEitherLocale) {
    const std::string dir = VELKORA_EXAMPLES_DIR;
    for (const auto& [name, kind, columns] :
         {std::tuple{"pendulum.vsdb", velkora::DataBaseKind::Vsdb, 3},
          std::tuple{"weather.vsdb", velkora::DataBaseKind::Vsdb, 5},
          std::tuple{"temperature.txt", velkora::DataBaseKind::Text, 1}}) {
        SCOPED_TRACE(name);
        const std::string path = dir + "/" + name;
        ASSERT_TRUE(std::filesystem::exists(path));
        const DataBase reference = velkora::loadDataBase(path, kind, NumberFormat{'.', false});
        ASSERT_EQ(reference.table.storedColumnCount(), static_cast<std::size_t>(columns));
        std::string commaText = velkora::readTextFile(path);
        for (std::size_t i = 1; i < commaText.size(); ++i)
            if (commaText[i] == '.' && std::isdigit(static_cast<unsigned char>(commaText[i - 1])))
                commaText[i] = ',';
        for (const char separator : {'.', ','}) {
            for (const bool comma : {false, true}) {
                const DataBase db =
                    kind == velkora::DataBaseKind::Text
                        ? velkora::readTextColumn(comma ? commaText : velkora::readTextFile(path),
                                                  name)
                        : velkora::readVsdb(comma ? commaText : velkora::readTextFile(path),
                                            NumberFormat{separator}, name);
                ASSERT_EQ(db.table.storedColumnCount(), reference.table.storedColumnCount());
                for (std::size_t c = 0; c < reference.table.storedColumnCount(); ++c) {
                    ASSERT_EQ(db.table.storedRowCount(c), reference.table.storedRowCount(c));
                    EXPECT_EQ(velkora::columnSeries(db.table, static_cast<long long>(c),
                                                    NumberFormat{separator})
                                  .values,
                              velkora::columnSeries(reference.table, static_cast<long long>(c),
                                                    NumberFormat{'.', false})
                                  .values)
                        << "column " << c << (comma ? ", comma decimals" : "");
                }
            }
        }
    }
}

TEST_F(DataBaseFiles, TheKindChosenDecidesTheReaderNotTheExtension) {
    const std::string path = write("data.xlsx", "2\n2\na\n1\nb\n2\n");
    const DataBase asText = velkora::loadDataBase(path, velkora::DataBaseKind::Text, {});
    EXPECT_EQ(asText.dbRowCount, 6u);
    const DataBase asVsdb = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
    EXPECT_EQ(asVsdb.dbColCount, 2u);
}

TEST_F(DataBaseFiles, UnreadableFilesNameTheFile) {
    for (const std::string& path : {(dir / "missing.vsdb").string(), dir.string(),
                                    write("binary.vsdb", std::string("2\n2\n\0\0", 6))}) {
        try {
            velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {});
            ADD_FAILURE() << path << " accepted";
        } catch (const LoadError& e) {
            const std::string name = std::filesystem::path(path).filename().string();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

namespace {

struct Recognised {
    const char* name;
    std::string start;
    std::optional<velkora::DataBaseKind> kind;
};

class RecognisedKind : public TestFiles, public testing::WithParamInterface<Recognised> {};

}  // namespace

// What a file's start shows of its kind, for the message of a reader that refuses it.
TEST_P(RecognisedKind, FromTheFilesStart) {
    EXPECT_EQ(velkora::recognisedKind(write("f", GetParam().start)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecognisedKind,
    testing::Values(
        Recognised{"zip", std::string("PK\x03\x04\x14\0\0\0", 8), velkora::DataBaseKind::Workbook},
        Recognised{"compoundFile", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",
                   velkora::DataBaseKind::Workbook},
        Recognised{"vsdb", "2\r\n4\r\nt\r\n", velkora::DataBaseKind::Vsdb},
        Recognised{"vsdbWithBomAndBlanks", "\xEF\xBB\xBF 2 \n+4\nt\n", velkora::DataBaseKind::Vsdb},
        Recognised{"oneColumnText", "t\n1\n2\n", std::nullopt},
        Recognised{"countThenName", "2\nx\n", std::nullopt},
        Recognised{"negativeCount", "-2\n4\n", std::nullopt},
        Recognised{"oneLine", "2", std::nullopt}, Recognised{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<Recognised>& info) { return std::string(info.param.name); });

TEST(RecognisedKindOfAMissingFile, IsNone) {
    EXPECT_EQ(velkora::recognisedKind("/nonexistent/velkora/f.vsdb"), std::nullopt);
}

// The extension decides, case-sensitively, as on the command line.
TEST(FileKind, ByTheExtensionCaseSensitively) {
    using velkora::FileKind;
    const std::pair<const char*, std::optional<FileKind>> cases[] = {
        {"a.xls", FileKind::Workbook},    {"a.XLSX", FileKind::Workbook},
        {"dir.v/a.vsdb", FileKind::Vsdb}, {"a.b.VSDB", FileKind::Vsdb},
        {"a.TXT", FileKind::Text},        {"a.vsp", FileKind::Project},
        {"a.VSP", FileKind::Project},     {"a.Xlsx", std::nullopt},
        {"a.Txt", std::nullopt},          {"vsdb", std::nullopt},
        {"a.vsdb.bak", std::nullopt},     {"", std::nullopt},
        {"a.csv", FileKind::Measured},    {"a.DAT", FileKind::Measured},
        {"a.Csv", std::nullopt}};
    for (const auto& [name, kind] : cases) EXPECT_EQ(velkora::fileKindOfName(name), kind) << name;
    EXPECT_EQ(velkora::dataBaseKindOf(FileKind::Text), velkora::DataBaseKind::Text);
    EXPECT_EQ(velkora::dataBaseKindOf(FileKind::Project), std::nullopt);
    for (FileKind kind : {FileKind::Workbook, FileKind::Vsdb, FileKind::Text, FileKind::Measured})
        EXPECT_EQ(velkora::fileKindOf(*velkora::dataBaseKindOf(kind)), kind);
}
