#include <gtest/gtest.h>

#include <vector>

#include "data/column_series.h"
#include "data/load_error.h"

using velkora::ColumnSeries;
using velkora::DataTable;
using velkora::NumberFormat;

namespace {

DataTable tableOf(const std::vector<std::vector<std::string>>& columns) {
    DataTable table;
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (std::size_t r = 0; r < columns[c].size(); ++r) table.setCell(c, r, columns[c][r]);
    return table;
}

}  // namespace

TEST(ColumnSeries, EndsAtTheFirstEmptyOrBlankCell) {
    const DataTable table = tableOf({{"a", "1", "2", "", "4"}, {"b", "-3", "   ", "5"}});
    const ColumnSeries a = velkora::columnSeries(table, 0, NumberFormat{});
    EXPECT_EQ(a.values, (std::vector<double>{1, 2}));
    EXPECT_EQ(a.absMax, 2.0);
    const ColumnSeries b = velkora::columnSeries(table, 1, NumberFormat{});
    EXPECT_EQ(b.values, (std::vector<double>{-3}));
    EXPECT_EQ(b.absMax, 3.0);
}

TEST(ColumnSeries, SpacesAreRemovedAndThePointWorksInAnyLocale) {
    const DataTable table = tableOf({{"v", " 1 000.5 ", "2,5", "1.5e2"}});
    const ColumnSeries comma = velkora::columnSeries(table, 0, NumberFormat{','});
    EXPECT_EQ(comma.values, (std::vector<double>{1000.5, 2.5, 150.0}));
    EXPECT_THROW(velkora::columnSeries(table, 0, NumberFormat{'.'}), velkora::DataError);
}

TEST(ColumnSeries, NoNumberForHeaderOnlyMissingOrNegativeColumns) {
    const DataTable table = tableOf({{"only header"}, {"b", ""}});
    for (long long c : {0LL, 1LL, 2LL, -1LL})
        EXPECT_THROW(velkora::columnSeries(table, c, NumberFormat{}), velkora::NoNumberInColumn)
            << c;
}

TEST(ColumnSeries, TextThatIsNotANumberNeverBecomesOne) {
    for (const char* cell : {"inf", "nan", "1,000", "12abc", "0x1F"}) {
        const DataTable table = tableOf({{"v", "1", cell}});
        try {
            velkora::columnSeries(table, 0, NumberFormat{});
            ADD_FAILURE() << cell << " accepted";
        } catch (const velkora::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(cell), std::string::npos) << e.what();
        }
    }
}
