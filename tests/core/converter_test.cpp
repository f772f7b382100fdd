// The converter's core: delimited text, the .vsdb writer and its read-back warnings.
#include <gtest/gtest.h>

#include "data/data_base.h"
#include "data/vsdb_writer.h"

namespace velkora {
namespace {

TEST(DelimitedText, DetectsTheDelimiterAndReadsQuotedFields) {
    const std::string text = "t;\"x; y\"\r\n0;\"1,5\"\n1;\"a \"\"b\"\"\nc\"\r";
    EXPECT_EQ(detectDelimiter(text), ';');
    const TextRows rows = readDelimitedText(text, ';');
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"t", "x; y"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "1,5"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "a \"b\"\nc"}));
    EXPECT_EQ(detectDelimiter("a\tb\n1,5\t2\n"), '\t');
    EXPECT_EQ(detectDelimiter("a,b\n1,2\n"), ',');
}

TEST(VsdbWriter, WritesCountsAndColumnsThatReadBackAsTheTable) {
    std::vector<std::string> warnings;
    const DataBase db = tableFromRecords({{"t", "x"}, {"0", "5"}, {"1", "6"}, {"2", ""}}, warnings);
    const VsdbText vsdb = writeVsdb(db, NumberFormat{});
    EXPECT_EQ(vsdb.content, "2\r\n4\r\nt\r\n0\r\n1\r\n2\r\nx\r\n5\r\n6\r\n");
    EXPECT_TRUE(vsdb.warnings.empty());
    const DataBase back = readVsdb(vsdb.content, NumberFormat{}, "back.vsdb");
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(back.table.cell(c, r), db.table.cell(c, r));
}

TEST(VsdbWriter, WarnsNamingTheColumnWhereReadingBackDiffers) {
    std::vector<std::string> warnings;
    const DataBase db = tableFromRecords(
        {{"t", "2011", "z"}, {"0", "1", "a"}, {"", "2", "3"}, {"4", "3"}}, warnings);
    ASSERT_EQ(warnings.size(), 1u);  // the last line has two fields
    EXPECT_NE(warnings[0].find("line 4"), std::string::npos);
    const VsdbText vsdb = writeVsdb(db, NumberFormat{});
    auto warned = [&](const std::string& what) {
        for (const auto& w : vsdb.warnings)
            if (w.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(warned("column 1 (\"t\"): row 3 is empty"));
    EXPECT_TRUE(warned("column 2 (\"2011\"): the header reads as a number"));
    EXPECT_TRUE(warned("column 3 (\"z\"): row 2 is not a number"));
    EXPECT_EQ(vsdb.warnings.size(), 3u);
}

}  // namespace
}  // namespace velkora
