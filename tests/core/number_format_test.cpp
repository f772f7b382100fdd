#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/number_format.h"

using velkora::NumberFormat;

const std::string kFourHundredNines(400, '9');

struct ParseCase {
    const char* name;
    const char* text;
    char separator;
    std::optional<double> expected;
};

class ParseNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, AcceptsOnlyWhatTheLocaleConversionAccepts) {
    const ParseCase& c = GetParam();
    const NumberFormat format{c.separator};
    EXPECT_EQ(velkora::parseNumber(c.text, format), c.expected) << c.text;
    EXPECT_EQ(velkora::isNumber(c.text, format), c.expected.has_value()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumber,
    testing::Values(ParseCase{"integer", "42", '.', 42.0},
                    ParseCase{"negative", "-1.5", '.', -1.5},
                    ParseCase{"plusSign", "+2", '.', 2.0},
                    ParseCase{"surroundingBlanks", "  3.25\t", '.', 3.25},
                    ParseCase{"leadingSeparator", ".5", '.', 0.5},
                    ParseCase{"trailingSeparator", "5.", '.', 5.0},
                    ParseCase{"exponent", "1.5E+3", '.', 1500.0},
                    ParseCase{"smallExponent", "2e-3", '.', 0.002},
                    ParseCase{"commaLocale", "1,5", ',', 1.5},
                    ParseCase{"pointInCommaLocale", "1.5", ',', std::nullopt},
                    ParseCase{"groupSeparator", "1,000", '.', std::nullopt},
                    ParseCase{"groupSeparatorCommaLocale", "1.000,5", ',', std::nullopt},
                    ParseCase{"inf", "inf", '.', std::nullopt},
                    ParseCase{"nan", "nan", '.', std::nullopt},
                    ParseCase{"overflow", "1e999", '.', std::nullopt},
                    ParseCase{"longOverflow", kFourHundredNines.c_str(), '.', std::nullopt},
                    ParseCase{"hex", "0x10", '.', std::nullopt},
                    ParseCase{"empty", "", '.', std::nullopt},
                    ParseCase{"blanksOnly", "   ", '.', std::nullopt},
                    ParseCase{"signOnly", "-", '.', std::nullopt},
                    ParseCase{"separatorOnly", ".", '.', std::nullopt},
                    ParseCase{"exponentWithoutDigits", "1e", '.', std::nullopt},
                    ParseCase{"innerBlank", "1 2", '.', std::nullopt},
                    ParseCase{"word", "Speed", '.', std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseNumber, UnderflowReadsAsTinyOrZero) {
    const auto v = velkora::parseNumber("1e-400", NumberFormat{});
    ASSERT_TRUE(v.has_value());
    EXPECT_GE(*v, 0.0);
    EXPECT_LT(*v, 1e-300);
}

struct FormatCase {
    double value;
    char separator;
    const char* expected;
};

class FormatGeneral : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneral, ShortestUpToFifteenDigits) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(velkora::formatGeneral(c.value, NumberFormat{c.separator}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatGeneral,
                         testing::Values(FormatCase{0.0, '.', "0"}, FormatCase{7.0, '.', "7"},
                                         FormatCase{-2.5, '.', "-2.5"},
                                         FormatCase{2.5, ',', "2,5"},
                                         FormatCase{0.1 + 0.2, '.', "0.3"},
                                         FormatCase{1.0 / 3.0, '.', "0.333333333333333"},
                                         FormatCase{123456789012345.0, '.', "123456789012345"},
                                         FormatCase{1e15, '.', "1E+15"},
                                         FormatCase{1.5e20, '.', "1.5E+20"},
                                         FormatCase{0.00001, '.', "0.00001"},
                                         FormatCase{0.000001, '.', "1E-06"},
                                         FormatCase{-3.25e-7, ',', "-3,25E-07"},
                                         FormatCase{100.0, '.', "100"}));
