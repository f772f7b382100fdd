// The project file's extras (the Pseudo-phase delay, in samples or seconds, the portraits'
// trail): written only when one is set, read back, absent from older files, and checked line by
// line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/load_error.h"
#include "project/project_file.h"

using velkora::DataTable;
using velkora::NumberFormat;
using velkora::PortraitDelay;
using velkora::PortraitRecord;
using velkora::ProjectExtras;

namespace {

const std::vector<std::string> kNoRecord;
const PortraitRecord kNotBuilt;
const std::string kSlots = [] {
    std::string s = "2\r\n3\r\n";
    for (int i = 0; i < 31; ++i) s += "-1\r\n";
    return s;
}();

// Column 0 is full (header, 1, 2) but column 1 stops after its 5, so one cell of the 2 by 3 table
// is empty. It comes last, so leaving it out of the file moves no other cell.
DataTable table(const std::string& firstHeader) {
    DataTable t;
    t.setCell(0, 0, firstHeader);
    t.setCell(0, 1, "1");
    t.setCell(0, 2, "2");
    t.setCell(1, 0, "x");
    t.setCell(1, 1, "5");
    t.setDisplaySize(2, 3);
    return t;
}

std::string write(const DataTable& t, const ProjectExtras& extras) {
    return velkora::writeProject({t, 2, 3, kNoRecord, kNotBuilt, kNotBuilt}, NumberFormat{}, extras)
        .content;
}

velkora::ProjectFile read(const std::string& text) {
    return velkora::readProject(text, NumberFormat{}, "p.vsp");
}

}  // namespace

// The number after the mark counts the lines that follow it in the block. A delay and a trail make
// 2. A database source or a delay in seconds adds one line, and two changed views add two. Once a
// block is written, PseudoDelay and Trail stand in it even at their defaults, as in "PseudoDelay 0
// 0 1".
TEST(ProjectExtras, WrittenOnlyWhenSetAndReadBack) {
    const std::string cells = "t\r\n1\r\n2\r\nx\r\n5\r\n";
    const struct {
        const char* name;
        ProjectExtras extras;
        std::string block;
    } cases[] = {
        {"none: the file an older program writes", {}, ""},
        {"a found delay",
         {PortraitDelay{true, true, 17}, 0},
         "#VELKORA extras 2\r\nPseudoDelay 1 1 17\r\nTrail 0\r\n"},
        {"a trail alone",
         {PortraitDelay{}, 300},
         "#VELKORA extras 2\r\nPseudoDelay 0 0 1\r\nTrail 300\r\n"},
        {"measured values on the Schedule, scales and 1:1 on the Pseudo-phase portrait",
         {PortraitDelay{},
          0,
          {{{false, velkora::Normalisation::Measured, false},
            {},
            {true, velkora::Normalisation::Range, true}}}},
         "#VELKORA extras 4\r\nPseudoDelay 0 0 1\r\nTrail 0\r\nScales Schedule 0 Measured "
         "0\r\nScales PseudoPhase 1 Range 1\r\n"},
        {"a database source",
         {PortraitDelay{}, 0, {}, "connection=sqlite:/m%20m.sqlite query=SELECT%201"},
         "#VELKORA extras 3\r\nPseudoDelay 0 0 1\r\nTrail 0\r\n"
         "DatabaseSource connection=sqlite:/m%20m.sqlite query=SELECT%201\r\n"},
        {"a delay typed in seconds",
         {PortraitDelay{true, false, 12, 0.6}, 0},
         "#VELKORA extras 3\r\nPseudoDelay 1 0 12\r\nTrail 0\r\nPseudoDelaySeconds 0.6\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = write(table("t"), c.extras);
        // The whole text is compared, so this also fixes the place of the block: after the slots
        // and before the first header.
        EXPECT_EQ(text, kSlots + c.block + cells) << c.name;
        const velkora::ProjectFile back = read(text);
        EXPECT_EQ(back.extras, c.extras) << c.name;
        // A count that is off by one would shift the table, so a cell of the last column is
        // checked too.
        EXPECT_EQ(back.data.table.cell(1, 1), "5") << c.name;
    }
}

// A first header that reads as the mark is kept a header: the block is written before it.
TEST(ProjectExtras, AHeaderLikeTheMarkStaysAHeader) {
    const std::string header = "#VELKORA extras 1";
    const velkora::ProjectFile back = read(write(table(header), {}));
    EXPECT_EQ(back.extras, ProjectExtras{});
    EXPECT_EQ(back.data.table.cell(0, 0), header);
    EXPECT_EQ(back.data.table.cell(0, 2), "2");
}

// Skipped lines still use up the count: TimeBase, Trail and a Scales line for an unknown view make
// 3, and the table begins right after them.
TEST(ProjectExtras, UnknownNamesAreSkipped) {
    const velkora::ProjectFile back =
        read(kSlots +
             "#VELKORA extras 3\r\nTimeBase 3 0.5\r\nTrail 40\r\nScales Later 1 Range 0\r\n"
             "t\r\n1\r\n");
    // Trail stands between the two skipped lines, so reading goes on after an unknown name.
    EXPECT_EQ(back.extras.trail, 40);
    EXPECT_EQ(back.extras.scales, ProjectExtras{}.scales);
    EXPECT_EQ(back.data.table.cell(0, 1), "1");
}

TEST(ProjectExtras, BadValuesNameTheirLine) {
    const std::string table = "t\r\n1\r\n";
    const struct {
        std::string block;
        std::string says;
    } cases[] = {
        {"#VELKORA extras two\r\n", "line 34: \"two\" is not a whole number from 0 to 1000"},
        {"#VELKORA extras 9\r\nTrail 5\r\n" + table, "line 38: the extras end before their count"},
        {"#VELKORA extras 1\r\nPseudoDelay 1 0\r\n", "line 35: PseudoDelay needs three values"},
        {"#VELKORA extras 1\r\nPseudoDelay 1 0 0\r\n",
         "line 35: \"0\" is not a whole number from 1"},
        {"#VELKORA extras 1\r\nPseudoDelay 2 0 5\r\n",
         "line 35: \"2\" is not a whole number from 0"},
        {"#VELKORA extras 1\r\nTrail -3\r\n", "line 35: \"-3\" is not a whole number from 0"},
        {"#VELKORA extras 1\r\nScales Phase 1 Range\r\n",
         "line 35: Scales needs a view and three values"},
        {"#VELKORA extras 1\r\nScales Phase 1 measured 0\r\n",
         "line 35: \"measured\" is none of Magnitude, Range, Measured"},
        {"#VELKORA extras 2\r\nTrail 0\r\nScales Schedule 2 Range 0\r\n",
         "line 36: \"2\" is not a whole number from 0 to 1"},
        {"#VELKORA extras 2\r\nTrail 1\r\nPseudoDelaySeconds 0,5\r\n",
         "line 36: \"0,5\" is not a positive number"},
        {"#VELKORA extras 1\r\nPseudoDelaySeconds -2\r\n", "line 35: \"-2\" is not a positive"},
    };
    for (const auto& c : cases) {
        try {
            read(kSlots + c.block + (c.block.ends_with(table) ? "" : table));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.block << ": read";
        } catch (const velkora::LoadError& e) {
            // A fragment is enough: "from 0" matches whatever upper bound the message goes on to
            // give.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.block << ": " << e.what();
        }
    }
}
