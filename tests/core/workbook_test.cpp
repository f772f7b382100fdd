// The workbook readers on small workbooks made here: by libxlsxwriter and by hand as zip
// packages of XML parts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "data/load_error.h"
#include "data/workbook_reader.h"
#include "tests/core/xlsx_package.h"

namespace velkora {
namespace {

namespace fs = std::filesystem;
using namespace velkora::test;

NumberFormat commaFormat() {
    NumberFormat format;
    format.decimalSeparator = ',';
    format.shortDate = "dd.MM.yyyy";
    format.shortTime = "HH:mm:ss";
    return format;
}

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velkora-wb-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

DataBase read(const std::string& bytes, const NumberFormat& format = commaFormat()) {
    return readWorkbookBytes(bytes, format, "book.xlsx");
}

TEST(XlsxWriterWorkbook, CellKindsGapsAndUsedRangeBeyondTheData) {
    TempDir dir;
    const std::string path = dir.file("kinds.xlsx");
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Данные");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy\\-mm\\-dd hh:mm");
    lxw_format* builtInDate = workbook_add_format(book);
    format_set_num_format_index(builtInDate, 14);
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, "[h]:mm:ss");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_write_string(sheet, 0, 0, "Время", nullptr);
    worksheet_write_string(sheet, 0, 1, "x", nullptr);
    worksheet_write_number(sheet, 1, 0, 1.5, nullptr);
    worksheet_write_number(sheet, 1, 1, -123456789012345678.0, nullptr);
    worksheet_write_boolean(sheet, 2, 0, 1, nullptr);
    worksheet_write_boolean(sheet, 2, 1, 0, nullptr);
    worksheet_write_formula_num(sheet, 3, 0, "=A2*2", nullptr, 3.0);
    worksheet_write_formula_str(sheet, 3, 1, "=\"a\"&\"b\"", nullptr, "ab");
    lxw_datetime moment = {2021, 3, 4, 5, 6, 7.0};
    worksheet_write_datetime(sheet, 4, 0, &moment, date);
    lxw_datetime day = {1999, 12, 31, 0, 0, 0.0};
    worksheet_write_datetime(sheet, 4, 1, &day, builtInDate);
    worksheet_write_number(sheet, 5, 0, 0.75, time);
    worksheet_write_number(sheet, 5, 1, 0.1 + 0.2, nullptr);
    // A gap (row 7 is left out) and a formatted empty cell beyond the data: the used range.
    worksheet_write_string(sheet, 7, 2, "z", nullptr);
    worksheet_write_blank(sheet, 9, 4, bold);
    workbook_add_worksheet(book, "second");
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const DataBase db = readWorkbook(path, commaFormat());
    EXPECT_EQ(db.dbRowCount, 10u);
    EXPECT_EQ(db.dbColCount, 5u);
    EXPECT_EQ(db.table.rowCount(), 12u);
    EXPECT_EQ(db.table.columnCount(), 5u);
    const std::map<std::pair<int, int>, std::string> expected = {
        {{0, 0}, "Время"},
        {{1, 0}, "x"},
        {{0, 1}, "1,5"},
        {{1, 1}, "-1,23456789012346E+17"},
        {{0, 2}, "TRUE"},
        {{1, 2}, "FALSE"},
        {{0, 3}, "3"},
        {{1, 3}, "ab"},
        {{0, 4}, "04.03.2021 05:06:07"},
        {{1, 4}, "31.12.1999"},
        {{0, 5}, "18:00:00"},
        {{1, 5}, "0,3"},
        {{2, 7}, "z"},
    };
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 12; ++r) {
            const auto it = expected.find({c, r});
            EXPECT_EQ(db.table.cell(c, r), it == expected.end() ? "" : it->second)
                << "cell " << c << "," << r;
        }
}

TEST(XlsxWriterWorkbook, OnlyA1GivesOneCell) {
    TempDir dir;
    const std::string path = dir.file("a1.xlsx");
    lxw_workbook* book = workbook_new(path.c_str());
    worksheet_write_number(workbook_add_worksheet(book, nullptr), 0, 0, 42, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const DataBase db = readWorkbook(path, commaFormat());
    EXPECT_EQ(db.dbRowCount, 1u);
    EXPECT_EQ(db.dbColCount, 1u);
    EXPECT_EQ(db.table.rowCount(), 3u);
    EXPECT_EQ(db.table.cell(0, 0), "42");
}

TEST(XlsxWriterWorkbook, RecognisedByContentNotName) {
    TempDir dir;
    const std::string path = dir.file("renamed.xls");
    lxw_workbook* book = workbook_new(path.c_str());
    worksheet_write_string(workbook_add_worksheet(book, nullptr), 0, 0, "t", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    EXPECT_EQ(readWorkbook(path, commaFormat()).table.cell(0, 0), "t");
}

TEST(XlsxPackage, FirstWorksheetInTheWorkbooksOrder) {
    // The first tab is a chart sheet, the second a worksheet stored as sheet2.xml; sheet1.xml is
    // the third tab.
    const std::string bytes = packageOf(
        "<sheet name=\"C\" sheetId=\"1\" r:id=\"rId3\"/><sheet name=\"B\" sheetId=\"2\" "
        "r:id=\"rId2\"/><sheet name=\"A\" sheetId=\"3\" r:id=\"rId1\"/>",
        {{"rId1", {"worksheet", "worksheets/sheet1.xml"}},
         {"rId2", {"worksheet", "/xl/worksheets/sheet2.xml"}},
         {"rId3", {"chartsheet", "chartsheets/sheet1.xml"}}},
        {{"xl/worksheets/sheet1.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>third</t></is>"
          "</c></row></sheetData></worksheet>"},
         {"xl/worksheets/sheet2.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second</t></is>"
          "</c></row></sheetData></worksheet>"},
         {"xl/chartsheets/sheet1.xml", "<chartsheet/>"}});
    EXPECT_EQ(read(bytes).table.cell(0, 0), "second");
}

TEST(XlsxPackage, StringsRichRunsEscapesErrorsAndIsoDates) {
    const std::string strings =
        "<si><t>plain</t></si>"
        "<si><r><rPr><b/></rPr><t>ri</t></r><r><t xml:space=\"preserve\">ch </t></r>"
        "<rPh><t>PHONETIC</t></rPh></si>"
        "<si><t>a_x000D_b_x005F_x</t></si>";
    const DataBase db = read(oneSheet(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
        "<c r=\"B2\" t=\"e\"><v>#N/A</v></c><c r=\"C2\" t=\"d\"><v>2021-01-02T03:04:05Z</v></c>"
        "</row><row><c t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
        "<c><v>1.03434343E8</v></c></row>",
        strings));
    EXPECT_EQ(db.table.cell(0, 0), "plain");
    EXPECT_EQ(db.table.cell(1, 0), "rich ");
    EXPECT_EQ(db.table.cell(2, 0), "a\rb_x");
    EXPECT_EQ(db.table.cell(0, 1), "#DIV/0!");
    EXPECT_EQ(db.table.cell(1, 1), "#N/A");
    EXPECT_EQ(db.table.cell(2, 1), "02.01.2021 03:04:05");
    EXPECT_EQ(db.table.cell(0, 2), "inline");  // row and cells without r follow the previous ones
    EXPECT_EQ(db.table.cell(1, 2), "103434343");
    EXPECT_EQ(db.dbRowCount, 3u);
    EXPECT_EQ(db.dbColCount, 3u);
}

TEST(XlsxPackage, DimensionTagIsNotTrusted) {
    const std::string bytes = packageOf(
        "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>", {{"rId1", {"worksheet", "s.xml"}}},
        {{"xl/s.xml",
          "<x:worksheet xmlns:x=\"urn:x\"><x:dimension ref=\"A1:Z900\"/><x:sheetData>"
          "<x:row r=\"3\"><x:c r=\"B3\"><x:v>7</x:v></x:c></x:row></x:sheetData>"
          "<x:mergeCells><x:mergeCell ref=\"C1:D2\"/></x:mergeCells></x:worksheet>"}});
    const DataBase db = read(bytes);
    EXPECT_EQ(db.dbRowCount, 3u);
    EXPECT_EQ(db.dbColCount, 4u);  // the merged area reaches column D
    EXPECT_EQ(db.table.cell(1, 2), "7");
}

TEST(XlsxPackage, ReferencesWithDollarsAndElementsOfManyAttributes) {
    // Duplicates among many attributes are found by a hash, not by comparing every pair.
    std::string manyAttributes;
    for (int i = 0; i < 100'000; ++i) manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    const DataBase db = read(oneSheet("<row r=\"2\"><c r=\"$C$2\"" + manyAttributes +
                                      "><v>5</v></c><c r=\"d$2\"><v>6</v></c></row>"));
    EXPECT_EQ(db.table.cell(2, 1), "5");
    EXPECT_EQ(db.table.cell(3, 1), "6");
    EXPECT_EQ(db.dbColCount, 4u);
}

struct BadPackage {
    std::string name;
    std::string bytes;
    std::string problem;  // a part of the message
};

void PrintTo(const BadPackage& package, std::ostream* out) { *out << package.name; }

class BadWorkbook : public ::testing::TestWithParam<BadPackage> {};

TEST_P(BadWorkbook, IsRefusedWithAMessageNamingTheFile) {
    try {
        read(GetParam().bytes);
        FAIL() << "read without error";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("book.xlsx"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::vector<BadPackage> badPackages() {
    const std::string kSheet = "the part \"xl/worksheets/data.xml\": ";
    const std::string kLong(300'000, 'x');
    const auto cellAt = [](const std::string& ref) {
        return oneSheet("<row r=\"1\"><c r=\"" + ref + "\"><v>1</v></c></row>");
    };
    const auto rowAt = [](const std::string& r) {
        return oneSheet("<row r=\"" + r + "\"><c><v>1</v></c></row>");
    };
    const std::string valid = oneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    const std::string billionLaughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>";
    return {
        {"NotAWorkbook", "just some text", "not an Excel workbook: it starts with text"},
        {"Empty", "", "empty"},
        {"TruncatedArchive", valid.substr(0, valid.size() / 2), "damaged"},
        {"NoWorksheet", packageOf("", {}, {}), "no worksheet"},
        {"OnlyAChartSheet",
         packageOf("<sheet name=\"C\" sheetId=\"1\" r:id=\"rId1\"/>",
                   {{"rId1", {"chartsheet", "c.xml"}}}, {{"xl/c.xml", "<chartsheet/>"}}),
         "no worksheet"},
        {"DoctypeWithEntities",
         oneSheet("<row><c t=\"inlineStr\"><is><t>&lol2;</t></is></c></row>", "", billionLaughs),
         "document type declaration"},
        {"MalformedXml", oneSheet("<row><c><v>1</c></row>"), "malformed"},
        {"TooManyRows", oneSheet("<row r=\"1048577\"><c><v>1</v></c></row>"), "1048576 rows"},
        {"TooManyColumns", oneSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
         "16384 columns"},
        {"FourLetterColumn", oneSheet("<row r=\"1\"><c r=\"AAAA1\"><v>1</v></c></row>"),
         "16384 columns"},
        {"MissingSharedString", oneSheet("<row><c t=\"s\"><v>5</v></c></row>", "<si><t>a</t></si>"),
         "shared string"},
        {"ValuesFarDownManyColumns", oneSheet([] {
             std::string cells = "<row r=\"1048576\">";
             for (int c = 1; c <= 100; ++c) cells += "<c><v>1</v></c>";
             return cells + "</row>";
         }()),
         "more cells than can be shown"},
        // Cell references and row numbers that would shift cells: refused, naming the part
        // and the reference.
        {"CellRefRowZero", cellAt("A0"), kSheet + "the cell reference \"A0\" is not valid"},
        {"CellRefDigitsFirst", cellAt("1A"), kSheet + "the cell reference \"1A\" is not valid"},
        {"CellRefNegativeRow", cellAt("A-1"), kSheet + "the cell reference \"A-1\" is not"},
        {"CellRefEmpty", cellAt(""), kSheet + "the cell reference \"\" is not valid"},
        {"CellRefDollarOnly", cellAt("$"), kSheet + "the cell reference \"$\" is not valid"},
        {"CellRefRange", cellAt("A1:B2"), kSheet + "the cell reference \"A1:B2\" is not valid"},
        {"CellRefNonAsciiLetter",
         cellAt("\xC3\x84"
                "1"),
         kSheet + "the cell reference \"\xC3\x84"
                  "1\" is not valid"},
        {"CellRefRowOf23Digits", cellAt("A12345678901234567890123"),
         kSheet + "the cell reference \"A12345678901234567890123\" lies beyond"},
        {"RowNumberZero", rowAt("0"), kSheet + "the row number \"0\" is not valid"},
        {"RowNumberNegative", rowAt("-1"), kSheet + "the row number \"-1\" is not valid"},
        {"RowNumberOf23Digits", rowAt("12345678901234567890123"),
         kSheet + "the row number \"12345678901234567890123\" lies beyond"},
        {"MergedAreaCutShort",
         oneSheet("</sheetData><mergeCells><mergeCell ref=\"A1:\"/></mergeCells><sheetData>"),
         kSheet + "the merged area \"A1:\" is not valid"},
        {"WorksheetIsTheWorkbook",
         packageOf("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>",
                   {{"rId1", {"worksheet", "workbook.xml"}}}, {}),
         "the part \"xl/workbook.xml\": it holds <workbook>, not a worksheet"},
        // Text is limited before it is stored: a cell's text, and all the text together.
        {"SharedStringBeyondACell",
         oneSheet("<row><c t=\"s\"><v>0</v></c></row>", "<si><t>" + kLong + "</t></si>"),
         "the part \"xl/sharedStrings.xml\": a cell's text takes more than"},
        {"InlineStringBeyondACell",
         oneSheet("<row><c t=\"inlineStr\"><is><t>" + kLong + "</t></is></c></row>"),
         kSheet + "a cell's text takes more than"},
        {"NumberBeyondACell",
         oneSheet("<row><c><v>" + std::string(kLong.size(), '1') + "</v></c></row>"),
         kSheet + "a cell's text takes more than"},
        {"CellsBeyondTheMemoryLimit",
         oneSheet(repeated("<row><c t=\"s\"><v>0</v></c></row>", 7000),
                  "<si><t>" + std::string(30'000, 'x') + "</t></si>"),
         kSheet + "its cells and strings would take more than 200 MB of memory"},
        // An error found while storing cells comes before one of the XML after them, also when
        // the parser has run far ahead.
        {"MissingSharedStringThenMalformedXml",
         oneSheet("<row><c t=\"s\"><v>9</v></c></row>" +
                  repeated("<row><c><v>1</v></c></row>", 50'000) + "<row><c><v>1</c></row>"),
         kSheet + "a cell refers to a shared string that does not exist"},
        {"MissingSharedStringThenManyCells",
         oneSheet("<row><c t=\"s\"><v>9</v></c></row>" +
                  repeated("<row><c><v>1</v></c></row>", 400'000)),
         kSheet + "a cell refers to a shared string that does not exist"},
        {"ZipBomb",
         zipOf({{"_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + kRelsType +
                                    "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                    "</Relationships>"},
                {"xl/workbook.xml", "<workbook>" + std::string(40 << 20, ' ') + "</workbook>"}},
               ZIP_CM_BZIP2),  // spaces compress with bzip2 far beyond what deflate can reach
         "expand"},
    };
}

INSTANTIATE_TEST_SUITE_P(Xlsx, BadWorkbook, ::testing::ValuesIn(badPackages()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velkora

namespace velkora {
namespace {

// A value that reads as no finite number keeps the text Excel shows for it, never 0.
TEST(XlsxNumberCell, NotFiniteShowsNum) {
    const DataBase db =
        read(oneSheet("<row><c><v>inf</v></c><c><v>-nan</v></c><c><v>-INF</v>"
                      "</c><c><v>NaN</v></c></row>"));
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(db.table.cell(c, 0), "#NUM!") << c;
}

// Number cells are shown as formatGeneral shows their value, whatever form the XML gives them.
class NumberCell : public ::testing::TestWithParam<std::string> {};

TEST_P(NumberCell, ShowsTheGeneralFormatOfItsValue) {
    const std::string text = GetParam();
    const DataBase db = read(oneSheet("<row><c><v>" + text + "</v></c></row>"));
    EXPECT_EQ(db.table.cell(0, 0),
              formatGeneral(std::strtod(text.c_str(), nullptr), commaFormat()));
}

INSTANTIATE_TEST_SUITE_P(Xlsx, NumberCell,
                         ::testing::Values("-12.50", "0.00001", "0.000001", "123456789012345",
                                           "1234567890123456", "007", "-0", "0.1", ".5", "5.",
                                           "1.7452406437283512E-2", "99999999999999.9",
                                           "0.123456789012345678", "2.343434343E9"));

}  // namespace
}  // namespace velkora
