#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/column_series.h"
#include "data/load_error.h"
#include "numerics/vkd.h"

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

// The cell read literally as CM reads it: ProbelDel, TchkVZpt, then the number conversion.
std::optional<double> readLiterally(std::string_view cell, const NumberFormat& format) {
    const std::string cleaned = vkd::removeSpaces(cell);
    if (cleaned.empty()) return std::nullopt;
    return velkora::parseNumber(vkd::pointToSeparator(cleaned, format.decimalSeparator), format);
}

}  // namespace

TEST(ColumnSeries, EndsAtTheFirstEmptyOrBlankCell) {
    const DataTable table = tableOf({{"a", "1", "2", "", "4"}, {"b", "-3", "   ", "5"}});
    const ColumnSeries a = velkora::columnSeries(table, 0, NumberFormat{});
    EXPECT_EQ(a.values, (velkora::Samples{1, 2}));
    EXPECT_EQ(a.absMax, 2.0);
    const ColumnSeries b = velkora::columnSeries(table, 1, NumberFormat{});
    EXPECT_EQ(b.values, (velkora::Samples{-3}));
    EXPECT_EQ(b.absMax, 3.0);
}

TEST(ColumnSeries, SpacesAreRemovedAndEitherSeparatorReadsInAnyLocale) {
    const DataTable table = tableOf({{"v", " 1 000.5 ", "2,5", "1.5e2"}});
    for (const char separator : {'.', ','}) {
        const ColumnSeries series = velkora::columnSeries(table, 0, NumberFormat{separator});
        EXPECT_EQ(series.values, (velkora::Samples{1000.5, 2.5, 150.0})) << separator;
    }
    // Where the locale's separator alone reads, the point still does (it is turned into the
    // locale's separator first), the comma only under a comma locale.
    EXPECT_EQ(velkora::columnSeries(table, 0, NumberFormat{',', false}).values,
              (velkora::Samples{1000.5, 2.5, 150.0}));
    EXPECT_THROW(velkora::columnSeries(table, 0, NumberFormat{'.', false}), velkora::DataError);
}

TEST(ColumnSeries, ReadsEachCellAsTheVkdCleanUpsAndTheConversionDo) {
    const char* const cells[] = {"1",   " 1 000.5 ", "2,5",  "1.5",  "1.000,5", "1 , 5",
                                 "\t3", "3\t",       "- 4",  "1e3",  "1,5 e-3", "1. 5",
                                 ".",   ",",         "1..5", "1,,5", "x",       "1 2 3"};
    for (const NumberFormat& format : {NumberFormat{'.'}, NumberFormat{','},
                                       NumberFormat{'.', false}, NumberFormat{',', false}}) {
        for (const char* cell : cells) {
            const DataTable table = tableOf({{"v", cell}});
            const auto expected = readLiterally(cell, format);
            SCOPED_TRACE(std::string("\"") + cell + "\" under '" + format.decimalSeparator +
                         (format.readEitherSeparator ? "' or either" : "' alone"));
            if (expected) {
                EXPECT_EQ(velkora::columnSeries(table, 0, format).values,
                          velkora::Samples{*expected});
            } else {
                EXPECT_THROW(velkora::columnSeries(table, 0, format), velkora::DataError);
            }
        }
    }
}

TEST(ColumnSeries, NoNumberForHeaderOnlyMissingOrNegativeColumns) {
    const DataTable table = tableOf({{"only header"}, {"b", ""}});
    for (long long c : {0LL, 1LL, 2LL, -1LL})
        EXPECT_THROW(velkora::columnSeries(table, c, NumberFormat{}), velkora::NoNumberInColumn)
            << c;
}

TEST(ColumnSeries, TextThatIsNotANumberNeverBecomesOne) {
    for (const char* cell : {"inf", "nan", "1,000,000", "1.000,5", "12abc", "0x1F"}) {
        const DataTable table = tableOf({{"v", "1", cell}});
        try {
            velkora::columnSeries(table, 0, NumberFormat{});
            ADD_FAILURE() << cell << " accepted";
        } catch (const velkora::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(cell), std::string::npos) << e.what();
        }
    }
}

// The message names the cell's row and column as the grid numbers them, and the column's name
// where it has one (a worksheet's data often start below a first row left empty).
TEST(ColumnSeries, AMessageNamesTheColumnByItsNumberAndItsName) {
    const struct {
        const char* header;
        const char* where;
    } cases[] = {{"Temp", "(row 3 of column 2 \"Temp\")."},
                 {"", "(row 3 of column 2)."},
                 {"  ", "(row 3 of column 2)."}};
    for (const auto& c : cases) {
        const DataTable table = tableOf({{"t", "1", "2"}, {c.header, "1", "HeartRate"}});
        try {
            velkora::columnSeries(table, 1, NumberFormat{});
            ADD_FAILURE() << "accepted";
        } catch (const velkora::DataError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("\"HeartRate\" is not a valid number ") + c.where);
        }
    }
}

TEST(ColumnSeries, AVeryLongCellIsShortenedInItsMessage) {
    // A line of a megabyte in a cell and in the header; the Cyrillic text is cut between its
    // two-byte characters.
    std::string cyrillic;
    for (int i = 0; i < 500'000; ++i) cyrillic += "ж";
    const DataTable table = tableOf({{"x" + cyrillic, "1", "2" + cyrillic}});
    try {
        velkora::columnSeries(table, 0, NumberFormat{});
        FAIL() << "accepted";
    } catch (const velkora::DataError& e) {
        const std::string message = e.what();
        EXPECT_LT(message.size(), 300u);
        EXPECT_TRUE(message.starts_with("\"2жжж")) << message;
        EXPECT_NE(message.find("жж...\" is not a valid number (row 3 of column 1 \"xжж"),
                  std::string::npos)
            << message;
        EXPECT_TRUE(message.ends_with("жж...\").")) << message;
    }
}

// Long columns are read in parts: what the first stop in row order says holds, wherever the
// parts begin.
TEST(ColumnSeries, LongColumnStopsAtItsFirstEmptyOrBadCellInRowOrder) {
    constexpr std::size_t kRows = 400'000;
    auto longColumn = [](std::size_t emptyRow, std::size_t badRow) {
        DataTable table;
        table.setCell(0, 0, "v");
        for (std::size_t row = 1; row < kRows; ++row)
            table.setCell(0, row,
                          row == emptyRow ? " "
                          : row == badRow ? "x"
                                          : std::to_string(row));
        return table;
    };
    const ColumnSeries whole = velkora::columnSeries(longColumn(0, 0), 0, NumberFormat{});
    ASSERT_EQ(whole.values.size(), kRows - 1);
    for (std::size_t row = 1; row < kRows; ++row)
        ASSERT_EQ(whole.values[row - 1], static_cast<double>(row)) << row;
    EXPECT_EQ(whole.absMax, kRows - 1.0);

    const ColumnSeries ended =
        velkora::columnSeries(longColumn(250'001, 390'000), 0, NumberFormat{});
    EXPECT_EQ(ended.values.size(), 250'000u);
    EXPECT_EQ(ended.values.back(), 250'000.0);
    try {
        velkora::columnSeries(longColumn(390'000, 250'001), 0, NumberFormat{});
        FAIL() << "accepted";
    } catch (const velkora::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("row 250002"), std::string::npos) << e.what();
    }
}
