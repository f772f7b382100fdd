// The project file: what a save writes (checked against hand-written lines), the places where
// a table will not read back the same, the reader's checks of the header lines, and saves that
// fail.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/load_error.h"
#include "project/project_file.h"
#include "tests/core/test_files.h"

using velkora::DataTable;
using velkora::LoadError;
using velkora::NumberFormat;
using velkora::PortraitRecord;
using velkora::ProjectContent;
using velkora::ProjectFile;
using Cells = std::vector<std::string>;
using Columns = std::vector<Cells>;

namespace {

// The lines, each ended by CR LF: the file as it is written by hand.
std::string crlf(const Cells& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

Cells repeated(const std::string& line, std::size_t n) { return Cells(n, line); }

Cells operator+(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A table of the given columns, each listed from its header down ("" for an empty cell); the
// displayed size is the number of columns and of the longest column's cells.
struct Table {
    explicit Table(const Columns& columns) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            rows = std::max(rows, columns[c].size());
            for (std::size_t r = 0; r < columns[c].size(); ++r)
                if (!columns[c][r].empty()) table.setCell(c, r, columns[c][r]);
        }
        this->columns = columns.size();
        table.setDisplaySize(this->columns, rows);
    }
    DataTable table;
    std::size_t columns = 0;
    std::size_t rows = 0;
};

const std::vector<std::string> kNoRecord;
const PortraitRecord kNotBuilt;

std::string write(const Table& t, const std::vector<std::string>& record = kNoRecord,
                  const PortraitRecord& phase = kNotBuilt,
                  const PortraitRecord& pseudo = kNotBuilt) {
    return velkora::writeProject(ProjectContent{t.table, t.columns, t.rows, record, phase, pseudo},
                                 NumberFormat{})
        .content;
}

ProjectFile read(const std::string& text) {
    return velkora::readProject(text, NumberFormat{}, "p.vsp");
}

Cells cellsOf(const DataTable& table, std::size_t columns, std::size_t rows) {
    Cells cells;
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows; ++r) cells.emplace_back(table.cell(c, r));
    return cells;
}

const Cells kTwoColumns = {"t", "0", "1", "2", "x", "5", "6", "7"};

}  // namespace

// ---- Writing

TEST(ProjectWriter, CountsGroupsPortraitsThenTheCellsColumnByColumn) {
    const Table t(Columns{{"t", "0", "1", "2"}, {"x", "5", "6", "7"}});
    const std::vector<std::string> record = {"1", "2", "1", "4", "0", "1", "0", "7"};
    const PortraitRecord phase{true, 1, 0, 1, 5};
    const PortraitRecord pseudo{true, 0, 1, 2, 7};
    EXPECT_EQ(write(t, record, phase, pseudo),
              crlf(Cells{"2", "4", "1", "2", "1", "4", "0", "1", "0", "7"} + repeated("-1", 16) +
                   Cells{"1", "1", "5", "0", "1", "2", "7"} + kTwoColumns));
    // Nothing constructed: 31 empty slots.
    EXPECT_EQ(write(t), crlf(Cells{"2", "4"} + repeated("-1", 31) + kTwoColumns));
}

// The slots a reload replays are the ones the saved file reads back, for full and empty records.
TEST(ProjectWriter, SlotsAreThoseTheWrittenFileReadsBack) {
    const Table t(Columns{{"t", "0", "1"}, {"x", "5", "6"}});
    std::vector<std::string> seven;
    for (int i = 0; i < 7 * 4; ++i) seven.push_back(std::to_string(i % 5));
    const PortraitRecord phase{true, 1, 0, 2, 9};
    const PortraitRecord pseudo{true, 0, 1, 1, 3};
    struct Case {
        std::vector<std::string> record;
        PortraitRecord phase, pseudo;
    };
    for (const Case& c : {Case{kNoRecord, kNotBuilt, kNotBuilt}, Case{seven, phase, pseudo},
                          Case{{"1", "2", "1", "4", "", "3"}, kNotBuilt, pseudo}}) {
        const ProjectContent content{t.table, t.columns, t.rows, c.record, c.phase, c.pseudo};
        EXPECT_EQ(velkora::projectSlots(content),
                  read(write(t, c.record, c.phase, c.pseudo)).slots);
    }
}

// A text column cannot be held by the cell list: it is left out, and every recorded column
// index, the time column and the units name the same columns in the file as in the grid.
TEST(ProjectWriter, TextColumnsAreLeftOutAndIndicesFollowTheirColumns) {
    const Table t(Columns{{"t", "0", "1"}, {"wind", "N", "NE"}, {"x", "5", "6"}, {"y", "7", "8"}});
    const std::vector<std::string> record = {"2", "1", "0", "7", "0", "1", "0", "7"};
    const PortraitRecord phase{true, 3, 0, 1, 5};
    const PortraitRecord pseudo{true, 2, 3, 2, 7};
    std::vector<velkora::ColumnInfo> columns(4);
    columns[1].kind = velkora::ColumnKind::Text;
    columns[3].unit = "kPa";
    velkora::TimeBase base;
    base.kind = velkora::TimeBase::Kind::Column;
    base.column = 2;
    base.dates = false;
    const std::vector<std::string> notes = velkora::projectNotes(base, columns, 4);
    EXPECT_EQ(notes,
              (std::vector<std::string>{"velkora:time-column 2 seconds", "velkora:unit 3 kPa"}));
    const std::string text = velkora::writeProject(ProjectContent{t.table,
                                                                  t.columns,
                                                                  t.rows,
                                                                  record,
                                                                  phase,
                                                                  pseudo,
                                                                  notes,
                                                                  {false, true, false, false}},
                                                   NumberFormat{})
                                 .content;
    const ProjectFile back = read(text);
    EXPECT_EQ(back.data.dbColCount, 3u);
    EXPECT_EQ(cellsOf(back.data.table, 3, 3), (Cells{"t", "0", "1", "x", "5", "6", "y", "7", "8"}));
    // Schedule columns x then t, the Phase portrait on y, the Pseudo-phase on x and y.
    EXPECT_EQ(back.slots[0], 1);
    EXPECT_EQ(back.slots[4], 0);
    EXPECT_EQ(back.slots[velkora::kPhaseSlot], 2);
    EXPECT_EQ(back.slots[velkora::kPseudoSlot], 1);
    EXPECT_EQ(back.slots[velkora::kPseudoSlot + 1], 2);
    EXPECT_EQ(back.data.timeBase.column, 1u);
    EXPECT_EQ(back.data.columnInfo(2).unit, "kPa");
    // Without text columns the file is the one every earlier version wrote.
    EXPECT_EQ(velkora::projectNotes(base, std::vector<velkora::ColumnInfo>(4), 4),
              (std::vector<std::string>{"velkora:time-column 3 seconds"}));
}

// Gaps of a measured data base keep their rows through a project: written as placeholders
// and listed in a note, they are empty again when the project opens.
TEST(ProjectWriter, GapsKeepTheirRows) {
    const Table t(Columns{{"t", "0", "1", "2", "3", "4"}, {"x", "", "6", "", "", "9"}});
    const velkora::ProjectText written = velkora::writeProject(
        ProjectContent{t.table, t.columns, t.rows, kNoRecord, kNotBuilt, kNotBuilt, {}, {}, true},
        NumberFormat{});
    EXPECT_FALSE(written.lossy.has_value());
    EXPECT_NE(written.content.find("velkora:gaps 2 1,3-4\r\n"), std::string::npos);
    const ProjectFile back = read(written.content);
    EXPECT_TRUE(back.data.keepsGaps);
    EXPECT_EQ(cellsOf(back.data.table, 2, 6),
              (Cells{"t", "0", "1", "2", "3", "4", "x", "", "6", "", "", "9"}));
    // Without gaps kept, an empty cell is told as a table that will not read back the same.
    EXPECT_EQ(velkora::writeProject(
                  ProjectContent{t.table, t.columns, t.rows, kNoRecord, kNotBuilt, kNotBuilt},
                  NumberFormat{})
                  .lossy->kind,
              velkora::LossyKind::EmptyCell);
}

TEST(ProjectWriter, NeverMoreThanSixGroups) {
    const Table t(Columns{{"t", "0"}});
    std::vector<std::string> record;
    for (int i = 0; i < 7 * 4; ++i) record.push_back(std::to_string(100 + i));
    const PortraitRecord pseudo{true, 3, 4, 1, 6};
    const std::string text = write(t, record, kNotBuilt, pseudo);
    Cells groups(record.begin(), record.begin() + 24);
    EXPECT_EQ(text, crlf(Cells{"1", "2"} + groups + repeated("-1", 3) +
                         Cells{"3", "4", "1", "6", "t", "0"}));
}

TEST(ProjectWriter, RecordCopyStopsAtTheFirstEmptyEntry) {
    const Table t(Columns{{"t", "0"}});
    const std::string text = write(t, {"1", "2", "0", "7", "", "3", "0", "7"});
    EXPECT_EQ(text,
              crlf(Cells{"1", "2", "1", "2", "0", "7"} + repeated("-1", 27) + Cells{"t", "0"}));
}

TEST(ProjectWriter, OnlyTheDeclaredSizeIsWrittenAndEmptyCellsAreLeftOut) {
    Table t(Columns{{"t", "0", "1"}, {"x", "5", ""}, {"y", "8", "9"}});
    t.columns = 2;  // column y lies beyond the declared size
    EXPECT_EQ(write(t),
              crlf(Cells{"2", "3"} + repeated("-1", 31) + Cells{"t", "0", "1", "x", "5"}));
}

TEST(ProjectWriter, ATableOfEmptyHeadersAloneStillOpensAgain) {
    Table t(Columns{{"", ""}, {""}});
    const std::string text = write(t);
    EXPECT_EQ(text, crlf(Cells{"2", "2"} + repeated("-1", 31) + Cells{""}));
    const ProjectFile back = read(text);
    EXPECT_EQ(back.data.dbColCount, 2u);
    EXPECT_EQ(back.data.table.cell(0, 0), "");
}

TEST(ProjectWriter, LongTablesWrittenSideBySideKeepTheColumnOrder) {
    // Enough cells for the columns to be written on several threads.
    constexpr std::size_t kLong = 700'000;
    std::string vsdb = "4\n" + std::to_string(kLong) + "\n";
    for (const char* header : {"a", "b", "c", "d"}) {
        vsdb += std::string(header) + "\n";
        for (std::size_t r = 1; r < kLong; ++r) vsdb += std::to_string(r % 97) + "\n";
    }
    velkora::DataBase db = velkora::readVsdb(vsdb, NumberFormat{}, "long.vsdb");
    db.table.setCell(3, 10, "");
    db.table.setCell(1, 500'000, "n/a");
    const velkora::ProjectText text = velkora::writeProject(
        ProjectContent{db.table, 4, kLong, kNoRecord, kNotBuilt, kNotBuilt}, NumberFormat{});
    std::string expected = crlf(Cells{"4", std::to_string(kLong)} + repeated("-1", 31));
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t r = 0; r < kLong; ++r)
            if (!db.table.cell(c, r).empty()) expected += std::string(db.table.cell(c, r)) + "\r\n";
    EXPECT_EQ(text.content, expected);
    ASSERT_TRUE(text.lossy);
    EXPECT_EQ(text.lossy->column, 1u);
    EXPECT_EQ(text.lossy->row, 500'000u);
}

// ---- Tables that will not read back the same

namespace {

struct LossyCase {
    const char* name;
    Columns columns;
    bool lossy;
    std::size_t column = 0;
    std::size_t row = 0;
    velkora::LossyKind kind = velkora::LossyKind::EmptyCell;
    const char* says = "";
};

class ProjectLossyTable : public testing::TestWithParam<LossyCase> {};

}  // namespace

TEST_P(ProjectLossyTable, WarnsAtTheFirstCauseAndOnlyWhenTheTableChanges) {
    const LossyCase& c = GetParam();
    const Table t(c.columns);
    const velkora::ProjectText text = velkora::writeProject(
        ProjectContent{t.table, t.columns, t.rows, kNoRecord, kNotBuilt, kNotBuilt},
        NumberFormat{});
    // The oracle: the table the reader makes of the file.
    const ProjectFile back = read(text.content);
    const bool changed =
        cellsOf(back.data.table, t.columns, t.rows) != cellsOf(t.table, t.columns, t.rows);
    EXPECT_EQ(changed, c.lossy);
    ASSERT_EQ(text.lossy.has_value(), c.lossy);
    if (!c.lossy) return;
    EXPECT_EQ(text.lossy->column, c.column);
    EXPECT_EQ(text.lossy->row, c.row);
    EXPECT_EQ(text.lossy->kind, c.kind);
    EXPECT_NE(text.lossy->message.find(c.says), std::string::npos) << text.lossy->message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectLossyTable,
    testing::Values(LossyCase{"plain", {{"t", "0", "1"}, {"x", "-5", "6e3"}}, false},
                    LossyCase{
                        "emptyCellsAtTheEnd", {{"t", "0", "", ""}, {"x", "5", "6", "7"}}, false},
                    LossyCase{"emptyLastColumn", {{"t", "0"}, {"", ""}}, false},
                    LossyCase{"firstHeaderReadsAsANumber", {{"2010", "0"}, {"x", "5"}}, false},
                    LossyCase{"eitherDecimalSeparator", {{"t", "1,5", "2.5"}}, false},
                    LossyCase{"emptyCellInsideAColumn",
                              {{"t", "0", "", "2"}, {"x", "5", "6", "7"}},
                              true,
                              0,
                              2,
                              velkora::LossyKind::EmptyCell,
                              "row 3 of column 1 (\"t\") is empty"},
                    LossyCase{"emptyHeader",
                              {{"t", "0"}, {"", "5"}},
                              true,
                              1,
                              0,
                              velkora::LossyKind::EmptyHeader,
                              "header of column 2 is empty"},
                    LossyCase{"emptyColumnBeforeAnother",
                              {{"t", "0"}, {"", ""}, {"x", "5"}},
                              true,
                              1,
                              0,
                              velkora::LossyKind::EmptyHeader,
                              "header of column 2 is empty"},
                    LossyCase{"emptyFirstHeader",
                              {{"", "0"}, {"x", "5"}},
                              true,
                              0,
                              0,
                              velkora::LossyKind::EmptyHeader,
                              "header of column 1 is empty"},
                    LossyCase{"headerReadsAsANumber",
                              {{"t", "0"}, {"2010", "5"}},
                              true,
                              1,
                              0,
                              velkora::LossyKind::NumericHeader,
                              "header of column 2 (\"2010\") reads as a number"},
                    LossyCase{"valueIsNotANumber",
                              {{"t", "n/a", "2"}, {"x", "5", "6"}},
                              true,
                              0,
                              1,
                              velkora::LossyKind::NotANumber,
                              "row 2 of column 1 (\"t\") is not a number (\"n/a\")"},
                    LossyCase{"lineBreakInACell",
                              {{"t", "0"}, {"a\nb", "1"}},
                              true,
                              1,
                              0,
                              velkora::LossyKind::LineBreak,
                              "holds a line break"},
                    LossyCase{"theFirstCauseIsNamed",
                              {{"t", "0", "", "1"}, {"x", "n/a"}},
                              true,
                              0,
                              2,
                              velkora::LossyKind::EmptyCell,
                              "is empty"}),
    [](const testing::TestParamInfo<LossyCase>& info) { return std::string(info.param.name); });

// ---- Reading

TEST(ProjectReader, ReadsTheSlotsAndTheTableBlock) {
    Cells slots = repeated("-1", 31);
    slots[0] = "1", slots[1] = "3", slots[2] = "0", slots[3] = "7";
    slots[24] = "300", slots[25] = "2", slots[26] = "7";
    // Line ends of every kind, a byte-order mark, and blanks around a slot's number.
    slots[29] = " +2 ";
    std::string text =
        "\xEF\xBB\xBF"
        "2\n4\r\n";
    for (const std::string& line : slots) text += line + "\r";
    text += "t\n0\n1,5\n2.5\nx\n5\n6\n7";
    const ProjectFile p =
        velkora::readProject(velkora::decodeText(text, "p.vsp"), NumberFormat{}, "p.vsp");
    EXPECT_EQ(p.data.dbColCount, 2u);
    EXPECT_EQ(p.data.dbRowCount, 4u);
    EXPECT_EQ(p.data.table.columnCount(), 2u);
    EXPECT_EQ(p.data.table.rowCount(), 4u);
    EXPECT_EQ(p.slots[0], 1);
    EXPECT_EQ(p.slots[3], 7);
    EXPECT_EQ(p.slots[4], -1);
    EXPECT_EQ(p.slots[24], 300);  // a portrait column beyond 255
    EXPECT_EQ(p.slots[29], 2);
    EXPECT_EQ(cellsOf(p.data.table, 2, 4), (Cells{"t", "0", "1,5", "2.5", "x", "5", "6", "7"}));
}

TEST(ProjectReader, TheCountsDecideTheSizeWhateverTheBlockHolds) {
    const ProjectFile p = read(crlf(Cells{"1", "2"} + repeated("-1", 31) + kTwoColumns));
    EXPECT_EQ(p.data.table.columnCount(), 1u);
    EXPECT_EQ(p.data.table.rowCount(), 2u);
    // Cells beyond the counts stay stored, unseen.
    EXPECT_EQ(p.data.table.cell(0, 3), "2");
    EXPECT_EQ(p.data.table.cell(1, 0), "x");
}

TEST(ProjectReader, ReadsPastSixtyFiveThousandLines) {
    constexpr std::size_t kValues = 70'000;
    Cells column = {"v"};
    for (std::size_t i = 0; i < kValues; ++i) column.push_back(std::to_string(i));
    const Table t(Columns{column});
    const ProjectFile p = read(write(t, {}, PortraitRecord{true, 300, 0, 1, 7}));
    EXPECT_EQ(p.data.dbRowCount, kValues + 1);
    EXPECT_EQ(p.data.table.storedRowCount(0), kValues + 1);
    EXPECT_EQ(p.data.table.cell(0, kValues), std::to_string(kValues - 1));
    EXPECT_EQ(p.slots[24], 300);
}

namespace {

struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

class ProjectReaderRefuses : public testing::TestWithParam<BadFile> {};

}  // namespace

TEST_P(ProjectReaderRefuses, NamingTheFileAndTheLine) {
    try {
        read(GetParam().text);
        FAIL() << "read a bad file";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"p.vsp\" is not a project"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
}

namespace {
// A good header with one line replaced (lines counted from 1).
std::string headerWith(std::size_t line, const std::string& text) {
    Cells lines = Cells{"2", "4"} + repeated("-1", 31);
    lines[line - 1] = text;
    return crlf(lines + kTwoColumns);
}
// A good header with some lines replaced.
std::string headerWith(std::initializer_list<std::pair<std::size_t, std::string>> replaced) {
    Cells lines = Cells{"2", "4"} + repeated("-1", 31);
    for (const auto& [line, text] : replaced) lines[line - 1] = text;
    return crlf(lines + kTwoColumns);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectReaderRefuses,
    testing::Values(
        BadFile{"empty", "", "it has 0 lines"},
        BadFile{"thirtyTwoLines", crlf(Cells{"2", "4"} + repeated("-1", 30)), "it has 32 lines"},
        BadFile{"noTable", crlf(Cells{"3", "5"} + repeated("-1", 31)),
                "line 34: the file ends where its table should begin"},
        BadFile{"noTableNorLastLineBreak",
                [] {
                    std::string text = crlf(Cells{"3", "5"} + repeated("-1", 31));
                    text.resize(text.size() - 2);
                    return text;
                }(),
                "line 34"},
        BadFile{"noColumns", headerWith(1, "0"), "line 1: the column count is 0"},
        BadFile{"columnCountNotANumber", headerWith(1, "two"), "line 1: \"two\" is not a whole"},
        BadFile{"rowCountNegative", headerWith(2, "-4"), "line 2: the row count -4 is negative"},
        BadFile{"columnCountTooLarge", headerWith(1, "100000"), "line 1: the column count"},
        BadFile{"slotNotANumber", headerWith(7, "abc"), "line 7: \"abc\" is not a whole number"},
        BadFile{"slotWithAFraction", headerWith(30, "1.5"), "line 30:"},
        BadFile{"slotEmpty", headerWith(33, ""), "line 33:"},
        BadFile{"slotBeyondAnInteger", headerWith(3, "2147483648"),
                "line 3: \"2147483648\" is too large (2147483647 at most)"},
        BadFile{"slotBeyondLongLong", headerWith(3, "9223372036854775808"),
                "line 3: \"9223372036854775808\" is too large (2147483647 at most)"},
        BadFile{"slotInExponentForm", headerWith(4, "1e20"),
                "line 4: \"1e20\" is too large (2147483647 at most)"},
        BadFile{"slotBelowAnInteger", headerWith(5, "-2147483649"),
                "line 5: \"-2147483649\" is too small (-2147483648 at least)"},
        BadFile{"columnCountBeyondLongLong", headerWith(1, "9223372036854775808"),
                "line 1: the column count 9223372036854775808 is larger than can be shown"},
        // Smoothing kinds of a later version: a Schedule group's above 6, a portrait's above 5.
        BadFile{"scheduleKindUnknown", headerWith({{3, "0"}, {4, "7"}}),
                "line 4: the smoothing 7 is of a kind this version does not know"},
        BadFile{"secondLayerKindUnknown", headerWith({{3, "0"}, {4, "6"}, {7, "1"}, {8, "12"}}),
                "line 8: the smoothing 12"},
        BadFile{"phaseKindUnknown", headerWith({{27, "0"}, {28, "6"}}), "line 28: the smoothing 6"},
        BadFile{"pseudoKindUnknown", headerWith({{30, "0"}, {31, "1"}, {32, "6"}}),
                "line 32: the smoothing 6"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The kinds this version knows read, and so does any code where nothing is replayed (after a
// layer whose column ends the replay, or in a portrait that was not built).
TEST(ProjectReader, ReadsEveryKnownKindAndIgnoresWhatIsNotReplayed) {
    for (const std::string& text :
         {headerWith({{3, "0"}, {4, "6"}, {7, "1"}, {8, "4"}, {27, "0"}, {28, "5"}}),
          headerWith({{3, "-1"}, {4, "9"}, {28, "9"}, {32, "9"}})})
        EXPECT_NO_THROW(read(text));
}

// ---- Saves that fail

namespace {

constexpr int kSkipped = 77;

// Runs body in a child process (so that it may drop rights or mount a file system of its own)
// and returns its exit code; the child reports what went wrong on standard error.
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kOldProject = crlf(Cells{"1", "2"} + repeated("-1", 31) + Cells{"t", "0"});

// Tries to replace the old project by a large one; 0 when the save failed with a message
// naming the file and the cause, and left the old file and nothing else in its folder.
int saveFails(const std::filesystem::path& dir, const char* cause) {
    const auto path = dir / "p.vsp";
    try {
        velkora::writeProjectFile(path.string(), std::string(1 << 20, '7'));
        std::fprintf(stderr, "the save did not fail\n");
        return 1;
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        if (message.find("\"p.vsp\"") == std::string::npos ||
            message.find(cause) == std::string::npos) {
            std::fprintf(stderr, "message: %s\n", e.what());
            return 2;
        }
    }
    if (contentOf(path) != kOldProject) {
        std::fprintf(stderr, "the old project was changed\n");
        return 3;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path() != path) {
            std::fprintf(stderr, "left behind: %s\n", entry.path().c_str());
            return 4;
        }
    return 0;
}

}  // namespace

class ProjectSave : public TestFiles {};

TEST_F(ProjectSave, IntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    // The old file itself may be written: only the folder refuses.
    ASSERT_EQ(::chmod(write("p.vsp", kOldProject).c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    const int result = inChild([&] {
        // Root writes into any folder; the save runs as an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kSkipped;
        return saveFails(dir, "Permission denied");
    });
    ::chmod(dir.c_str(), 0755);
    if (result == kSkipped) GTEST_SKIP() << "cannot run the save as an ordinary user here";
    EXPECT_EQ(result, 0);
}

TEST_F(ProjectSave, ToAFullDiskFailsAndKeepsTheOldFile) {
    const int result = inChild([&] {
        // A small file system of the child's own, unseen by any other process.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("velkora-test", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kSkipped;
        std::ofstream(dir / "p.vsp", std::ios::binary) << kOldProject;
        return saveFails(dir, "No space left on device");
    });
    if (result == kSkipped)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (it needs the right to mount in a "
                        "mount namespace of its own)";
    EXPECT_EQ(result, 0);
}

TEST_F(ProjectSave, KeepsTheReplacedFileModeAndWritesThroughALink) {
    const std::string real = write("real.vsp", kOldProject);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const auto link = dir / "link.vsp";
    std::filesystem::create_symlink("real.vsp", link);
    velkora::writeProjectFile(link.string(), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(contentOf(real), "new");
    struct stat after {};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}
