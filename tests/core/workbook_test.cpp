// The workbook readers on small workbooks made here: by libxlsxwriter, by hand as zip packages
// of XML parts, and the .xls fixture in tests/data.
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

namespace velkora {
namespace {

namespace fs = std::filesystem;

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

// A zip archive of the given parts, compressed with method (ZIP_CM_DEFLATE by default).
std::string zipOf(const std::map<std::string, std::string>& parts,
                  zip_int32_t method = ZIP_CM_DEFLATE) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts) {
        zip_source_t* part = zip_source_buffer(zip, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), part, ZIP_FL_OVERWRITE);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    zip_close(zip);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

const std::string kRelsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A package whose workbook lists the sheets of sheetsXml (<sheet .../> elements) with the
// given relationships (id -> type suffix and target), plus further parts.
std::string packageOf(const std::string& sheetsXml,
                      const std::map<std::string, std::pair<std::string, std::string>>& rels,
                      std::map<std::string, std::string> parts) {
    parts["_rels/.rels"] = "<Relationships><Relationship Id=\"rId1\" Type=\"" + kRelsType +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts["xl/workbook.xml"] =
        "<workbook xmlns:r=\"" + kRelsType + "\"><sheets>" + sheetsXml + "</sheets></workbook>";
    std::string relsXml = "<Relationships>";
    for (const auto& [id, rel] : rels)
        relsXml += "<Relationship Id=\"" + id + "\" Type=\"" + kRelsType + "/" + rel.first +
                   "\" Target=\"" + rel.second + "\"/>";
    parts["xl/_rels/workbook.xml.rels"] = relsXml + "</Relationships>";
    return zipOf(parts);
}

// A package of one worksheet whose <sheetData> is the given XML.
std::string oneSheet(const std::string& sheetData, const std::string& sharedStrings = "",
                     const std::string& prolog = "") {
    std::map<std::string, std::pair<std::string, std::string>> rels = {
        {"rId1", {"worksheet", "worksheets/data.xml"}}};
    std::map<std::string, std::string> parts = {
        {"xl/worksheets/data.xml",
         prolog + "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!sharedStrings.empty()) {
        rels["rId2"] = {"sharedStrings", "sharedStrings.xml"};
        parts["xl/sharedStrings.xml"] = "<sst>" + sharedStrings + "</sst>";
    }
    return packageOf("<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>", rels, parts);
}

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

std::vector<BadPackage> badPackages() {
    const std::string valid = oneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    const std::string billionLaughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>";
    return {
        {"NotAWorkbook", "just some text", "neither"},
        {"Empty", "", "empty"},
        {"TruncatedArchive", valid.substr(0, valid.size() / 2), "damaged"},
        {"CompoundFileWithEncryptedPackage",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(200, '\0') +
             std::string(reinterpret_cast<const char*>(u"EncryptedPackage"), 32),
         "password"},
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
