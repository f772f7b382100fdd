#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/number_format.h"

using velkora::NumberFormat;

const std::string kFourHundredNines(400, '9');
const std::string kLongCommaHalf = "0,5" + std::string(100, '0');

struct ParseCase {
    const char* name;
    const char* text;
    char separator;
    std::optional<double> expected;
    bool readEitherSeparator = false;
};

class ParseNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, AcceptsOnlyWhatTheLocaleConversionAccepts) {
    const ParseCase& c = GetParam();
    const NumberFormat format{c.separator, c.readEitherSeparator};
    EXPECT_EQ(velkora::parseNumber(c.text, format), c.expected) << c.text;
    EXPECT_EQ(velkora::isNumber(c.text, format), c.expected.has_value()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumber,
    testing::Values(
        ParseCase{"integer", "42", '.', 42.0}, ParseCase{"negative", "-1.5", '.', -1.5},
        ParseCase{"plusSign", "+2", '.', 2.0},
        ParseCase{"surroundingBlanks", "  3.25\t", '.', 3.25},
        ParseCase{"leadingSeparator", ".5", '.', 0.5},
        ParseCase{"trailingSeparator", "5.", '.', 5.0},
        ParseCase{"exponent", "1.5E+3", '.', 1500.0},
        ParseCase{"smallExponent", "2e-3", '.', 0.002}, ParseCase{"commaLocale", "1,5", ',', 1.5},
        ParseCase{"pointInCommaLocale", "1.5", ',', std::nullopt},
        ParseCase{"groupSeparator", "1,000", '.', std::nullopt},
        ParseCase{"groupSeparatorCommaLocale", "1.000,5", ',', std::nullopt},
        ParseCase{"inf", "inf", '.', std::nullopt}, ParseCase{"nan", "nan", '.', std::nullopt},
        ParseCase{"overflow", "1e999", '.', std::nullopt},
        ParseCase{"longOverflow", kFourHundredNines.c_str(), '.', std::nullopt},
        ParseCase{"hex", "0x10", '.', std::nullopt}, ParseCase{"empty", "", '.', std::nullopt},
        ParseCase{"blanksOnly", "   ", '.', std::nullopt},
        ParseCase{"signOnly", "-", '.', std::nullopt},
        ParseCase{"separatorOnly", ".", '.', std::nullopt},
        ParseCase{"exponentWithoutDigits", "1e", '.', std::nullopt},
        ParseCase{"innerBlank", "1 2", '.', std::nullopt},
        ParseCase{"word", "Speed", '.', std::nullopt},
        ParseCase{"commaWhereEitherReads", "1,5", '.', 1.5, true},
        ParseCase{"groupedThousandWhereEitherReads", "1,000", '.', 1.0, true},
        ParseCase{"longCommaDecimal", kLongCommaHalf.c_str(), '.', 0.5, true}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Either separator reads, under a dot and under a comma locale alike.
struct EitherCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
};

class EitherSeparator : public testing::TestWithParam<EitherCase> {};

TEST_P(EitherSeparator, ReadsTheSameUnderADotAndACommaLocale) {
    const EitherCase& c = GetParam();
    for (const char separator : {'.', ','}) {
        const NumberFormat format{separator};
        EXPECT_EQ(velkora::parseNumber(c.text, format), c.expected) << separator;
        EXPECT_EQ(velkora::isNumber(c.text, format), c.expected.has_value()) << separator;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EitherSeparator,
                         testing::Values(EitherCase{"point", "0.5", 0.5},
                                         EitherCase{"comma", "0,5", 0.5},
                                         EitherCase{"commaWithBlanks", " 1,5 ", 1.5},
                                         EitherCase{"negativeComma", "-2,25", -2.25},
                                         EitherCase{"exponent", "1e3", 1000.0},
                                         EitherCase{"commaAndExponent", "1,5e-3", 1.5e-3},
                                         EitherCase{"groupAndDecimal", "1.000,5", std::nullopt},
                                         EitherCase{"twoCommas", "1,2,3", std::nullopt},
                                         EitherCase{"twoPoints", "1.2.3", std::nullopt},
                                         EitherCase{"commaOnly", ",", std::nullopt},
                                         EitherCase{"commaInExponent", "1e1,5", std::nullopt}),
                         [](const testing::TestParamInfo<EitherCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ParseNumber, UnderflowReadsAsTinyOrZero) {
    const auto v = velkora::parseNumber("1e-400", NumberFormat{});
    ASSERT_TRUE(v.has_value());
    EXPECT_GE(*v, 0.0);
    EXPECT_LT(*v, 1e-300);
}

// Random decimals of every shape that the conversion takes a short way for (up to 19 digits,
// exponents near the exact powers of ten) or not, read bit for bit as strtod reads them.
TEST(ParseNumber, GivesTheCorrectlyRoundedValueOfRandomDecimals) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        std::string digits;
        const int count = 1 + static_cast<int>(random() % 20);
        for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + random() % 10);
        std::string text = random() % 2 ? "-" : "";
        const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
        text += digits.substr(0, point) + "." + digits.substr(point);
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        const double expected = std::strtod(text.c_str(), nullptr);
        std::string comma = text;
        comma[comma.find('.')] = ',';
        for (const std::string& written : {text, comma}) {
            const auto value = velkora::parseNumber(written, NumberFormat{});
            ASSERT_TRUE(value.has_value()) << written;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected))
                << written << " read as " << *value << ", strtod gives " << expected;
        }
    }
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

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGeneral,
    testing::Values(FormatCase{0.0, '.', "0"}, FormatCase{7.0, '.', "7"},
                    FormatCase{-2.5, '.', "-2.5"}, FormatCase{2.5, ',', "2,5"},
                    FormatCase{0.1 + 0.2, '.', "0.3"},
                    FormatCase{1.0 / 3.0, '.', "0.333333333333333"},
                    FormatCase{123456789012345.0, '.', "123456789012345"},
                    FormatCase{1e15, '.', "1E+15"}, FormatCase{1.5e20, '.', "1.5E+20"},
                    FormatCase{0.00001, '.', "0.00001"}, FormatCase{0.000001, '.', "1E-06"},
                    FormatCase{-3.25e-7, ',', "-3,25E-07"}, FormatCase{100.0, '.', "100"}));

class FormatSignificant : public testing::TestWithParam<FormatCase> {};

// Four significant digits, rounded (never cut), the exponent where fixed notation would need
// more digits or a run of zeros.
TEST_P(FormatSignificant, RoundsToFourDigits) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(velkora::formatSignificant(c.value, 4, NumberFormat{c.separator}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatSignificant,
    testing::Values(FormatCase{0.9975, '.', "0.9975"}, FormatCase{1.09876, '.', "1.099"},
                    FormatCase{25.5, ',', "25,5"}, FormatCase{1234.4, '.', "1234"},
                    FormatCase{9999.6, '.', "1E+04"}, FormatCase{12345.678, '.', "1.235E+04"},
                    FormatCase{1.76056590625865e18, '.', "1.761E+18"},
                    FormatCase{0.00123456, '.', "0.001235"},
                    FormatCase{-0.0004567, ',', "-4,567E-04"}, FormatCase{1e-300, '.', "1E-300"},
                    FormatCase{0.0, '.', "0"}, FormatCase{-7.0, '.', "-7"}));

namespace {

// The general format as the C library's correctly rounded printf gives it: 15 significant
// digits without trailing zeros, fixed notation for exponents from -5 to 14.
std::string generalByPrintf(double value, char separator) {
    if (value == 0.0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (char c : text.substr(0, e))
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = value < 0 ? "-" : "";
    if (exponent < -5 || exponent > 14) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        return out + buffer;
    }
    if (exponent < 0) return out + "0" + separator + std::string(-exponent - 1, '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + separator + digits.substr(whole);
}

double fromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(FormatGeneral, AgreesWithPrintfOverTheRangeOfNormalDoubles) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        // Random bit patterns cover every exponent; the others lie near 15-digit boundaries.
        double value = fromBits(random());
        if (i % 3 == 1) value = std::nextafter(std::round(value * 1e6) / 1e6, 0.0);
        if (i % 3 == 2)
            value = std::pow(10.0, static_cast<int>(random() % 40) - 20) *
                    (1.0 + static_cast<double>(random() % 3) * 1e-15);
        if (!std::isfinite(value) || std::fabs(value) < 1e-300) continue;
        ASSERT_EQ(velkora::formatGeneral(value, NumberFormat{','}), generalByPrintf(value, ','))
            << std::hexfloat << value;
    }
    EXPECT_EQ(velkora::formatGeneral(1.7976931348623157e308, NumberFormat{}),
              "1.79769313486232E+308");
}

TEST(FormatGeneral, AgreesWithPrintfWhereCellNumbersLie) {
    // From 1e-5 to 1e15 the digits are made from the double's bits; halfway cases round to
    // even there as printf rounds them.
    std::mt19937_64 random(13);
    std::vector<double> values = {123456789012345.5,
                                  123456789012344.5,
                                  12345678901234.25,
                                  12345678901234.75,
                                  999999999999999.5,
                                  99999999999999.95,
                                  1e-5,
                                  1e15,
                                  0.1,
                                  9.99999999999999e-6};
    for (int i = 0; i < 300000; ++i)
        values.push_back(
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 70) - 70) *
            (random() % 2 ? -1 : 1));
    for (const double value : values) {
        ASSERT_EQ(velkora::formatGeneral(value, NumberFormat{','}), generalByPrintf(value, ','))
            << std::hexfloat << value;
        std::string appended = "x";
        velkora::appendFormatGeneral(value, NumberFormat{','}, appended);
        ASSERT_EQ(appended, "x" + generalByPrintf(value, ',')) << std::hexfloat << value;
    }
}

namespace {

// Decimal texts as workbooks hold them, and harder ones: shortest and 16- and 17-digit texts
// of random doubles, random digit strings, and digits just around halfway after the 15th.
std::vector<std::string> decimalTexts() {
    std::vector<std::string> texts;
    std::mt19937_64 random(11);
    char buffer[64];
    for (int i = 0; i < 60000; ++i) {
        const double value = std::ldexp(static_cast<double>(random() >> 11),
                                        static_cast<int>(random() % 120) - 100) *
                             (random() % 2 ? -1 : 1);
        for (const char* pattern : {"%.15f", "%.16g", "%.17g", "%.3f", "%.1f"}) {
            std::snprintf(buffer, sizeof buffer, pattern, value);
            if (std::strchr(buffer, 'e') == nullptr) texts.emplace_back(buffer);
        }
        const auto shortest =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (shortest.ec == std::errc() && shortest.ptr - buffer < 40)
            texts.emplace_back(buffer, shortest.ptr);
        std::string digits;
        const std::size_t length = 1 + random() % 22, point = random() % (length + 1);
        for (std::size_t k = 0; k <= length; ++k)
            digits += k == point ? '.' : static_cast<char>('0' + random() % 10);
        texts.push_back(digits);
    }
    for (const char* prefix : {"1.23456789012345", "99999999999999.9", "0.0000999999999999999",
                               "999999999999999", "1.00000000000000", "0.1"})
        for (const char* tail : {"5", "38", "379", "3799", "62", "620", "6199", "49999", "50001",
                                 "0000001", "9999999", "61999999", "38000001"})
            for (const char* sign : {"", "-"}) {
                std::string text = sign;
                text += prefix;
                text += tail;
                texts.push_back(text);
            }
    for (const char* text : {"0", "-0", "000.000", ".5", "5.", "007", "0.00001", "0.000001",
                             "123456789012345", "1234567890123456", "-12.50", "."})
        texts.emplace_back(text);
    return texts;
}

}  // namespace

TEST(GeneralOfDecimal, IsTheGeneralFormatOfTheValueTheDecimalReadsAs) {
    std::size_t made = 0, texts = 0;
    for (const std::string& text : decimalTexts()) {
        ++texts;
        std::string out = "x";
        if (!velkora::appendGeneralOfDecimal(text, NumberFormat{','}, out)) {
            EXPECT_EQ(out, "x") << text;
            continue;
        }
        ++made;
        const double value = std::strtod(text.c_str(), nullptr);
        std::string expected = "x";
        expected += velkora::formatGeneral(value, NumberFormat{','});
        ASSERT_EQ(out, expected) << text;
    }
    EXPECT_GT(made, texts / 2);  // the shortcut is taken for most texts
}

TEST(GeneralOfDecimal, RefusesWhatIsNotAPlainDecimal) {
    for (const char* text : {"", "-", ".", "1e5", "+1", "1.2.3", " 1", "0x10", "inf", "1,5",
                             "12345678901234567", "0.0000001"}) {
        std::string out;
        EXPECT_FALSE(velkora::appendGeneralOfDecimal(text, NumberFormat{}, out)) << text;
    }
}
