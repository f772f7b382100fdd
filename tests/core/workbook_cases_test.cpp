// The readers against reference dumps of real workbooks written by many programs (the cases
// folder beside the project, when present): every cell's text and the last used cell.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/load_error.h"
#include "data/number_format.h"
#include "data/workbook_reader.h"

namespace velkora {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = VELKORA_CASES_DIR;
const fs::path kWorkbooks = kCases / "workbooks";

// Dates in ISO form, so that they compare with the dumps as text.
NumberFormat isoFormat() {
    NumberFormat format;
    format.shortDate = "yyyy-MM-dd";
    format.shortTime = "HH:mm:ss";
    return format;
}

std::string unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char c = field[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<std::vector<std::string>> readDump(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t begin = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', begin);
            fields.push_back(unescape(line.substr(begin, tab - begin)));
            if (tab == std::string::npos) break;
            begin = tab + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

// Numbers compare as numbers: the dumps write 15 significant digits in %G form.
bool sameCell(const std::string& expected, std::string_view actual) {
    if (expected == actual) return true;
    const NumberFormat plain;
    const auto a = parseNumber(expected, plain);
    const auto b = parseNumber(actual, plain);
    return a && b && std::fabs(*a - *b) <= 1e-14 * std::fmax(std::fabs(*a), std::fabs(*b));
}

// Workbooks whose reference dump cannot be matched, with the reason.
const std::map<std::string, std::string> kKnownGaps = {};

class WorkbookCase : public ::testing::TestWithParam<std::string> {};

// The one case there is when the cases folder is missing: it reports the test skipped.
constexpr const char* kNoCasesFolder = "no cases folder";

TEST_P(WorkbookCase, MatchesReferenceDump) {
    const std::string name = GetParam();
    if (name == kNoCasesFolder) GTEST_SKIP() << "no cases folder at " << kCases;
    if (const auto gap = kKnownGaps.find(name); gap != kKnownGaps.end())
        GTEST_SKIP() << gap->second;
    const auto expected = readDump(kWorkbooks / "expected" / (name + ".tsv"));
    const DataBase db = readWorkbook((kWorkbooks / name).string(), isoFormat());
    const std::size_t rows = expected.empty() ? 1 : expected.size();
    const std::size_t columns = expected.empty() ? 1 : expected.front().size();
    EXPECT_EQ(db.dbRowCount, rows);
    EXPECT_EQ(db.dbColCount, columns);
    EXPECT_EQ(db.table.rowCount(), db.dbRowCount + 2);
    int mismatches = 0;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const std::string_view actual = db.table.cell(c, r);
            if (!sameCell(expected[r][c], actual) && ++mismatches <= 5)
                ADD_FAILURE() << name << " row " << r + 1 << " column " << c + 1 << ": expected \""
                              << expected[r][c] << "\", read \"" << actual << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The workbooks that have a reference dump. A cases folder without dumps gives none, and the
// test suite then fails as not instantiated.
std::vector<std::string> dumpedWorkbooks() {
    if (!fs::is_directory(kCases)) return {kNoCasesFolder};
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kWorkbooks / "expected", error)) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".tsv") && file != "SUMMARY.tsv")
            names.push_back(file.substr(0, file.size() - 4));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(RealWorkbooks, WorkbookCase, ::testing::ValuesIn(dumpedWorkbooks()),
                         testName);

// Files that must be refused with a message naming the file, never read.
class RefusedWorkbook : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedWorkbook, GivesLoadErrorNamingTheFile) {
    const fs::path path = kWorkbooks / GetParam();
    if (!fs::is_directory(kCases)) GTEST_SKIP() << "no cases folder at " << kCases;
    ASSERT_TRUE(fs::exists(path)) << "missing case " << path;
    try {
        readWorkbook(path.string(), isoFormat());
        FAIL() << "read without error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam()), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealWorkbooks, RefusedWorkbook,
    ::testing::Values("calamine__issue252.xlsx", "calamine__too_small.xls",
                      "poi__clusterfuzz-testcase-minimized-XLSX2CSVFuzzer-5636439151607808.xlsx",
                      "poi__password.xls", "poi__protected_passtika.xlsx"),
    testName);

}  // namespace
}  // namespace velkora
