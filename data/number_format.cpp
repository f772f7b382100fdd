#include "data/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace velkora {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a number: where its parts are, or nothing when the text is not one.
struct NumberShape {
    bool negative = false;
    std::string_view body;  // digits, separator and exponent, without sign and blanks
    std::size_t separatorAt = std::string_view::npos;
    int exponentDigits = 0;     // digits written in the exponent (0: none)
    int exponentMagnitude = 0;  // its value, saturated
    bool negativeExponent = false;
    std::uint64_t mantissa = 0;  // the mantissa's digits as an integer, while they fit
    bool mantissaFits = true;    // false past 19 digits
    int fractionDigits = 0;      // digits after the separator
};

bool scan(std::string_view text, const NumberFormat& format, NumberShape& shape) {
    text = trimBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        shape.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    shape.body = text;
    std::size_t i = 0;
    int mantissaDigits = 0;
    auto readDigits = [&] {
        for (; i < text.size() && isDigit(text[i]); ++i, ++mantissaDigits) {
            if (shape.mantissa >= 1'000'000'000'000'000'000ULL) shape.mantissaFits = false;
            shape.mantissa = shape.mantissa * 10 + static_cast<unsigned>(text[i] - '0');
        }
    };
    readDigits();
    if (i < text.size() && readsAsDecimalSeparator(text[i], format)) {
        shape.separatorAt = i++;
        const int before = mantissaDigits;
        readDigits();
        shape.fractionDigits = mantissaDigits - before;
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            shape.negativeExponent = text[i++] == '-';
        while (i < text.size() && isDigit(text[i])) {
            if (shape.exponentMagnitude < 100000)
                shape.exponentMagnitude = shape.exponentMagnitude * 10 + (text[i] - '0');
            ++i, ++shape.exponentDigits;
        }
        if (shape.exponentDigits == 0) return false;
    }
    return i == text.size();
}

// The decimal exponent of the leading digit, roughly: enough to tell overflow from underflow.
long long magnitudeOf(const NumberShape& shape) {
    const std::string_view body = shape.body;
    const std::size_t mantissaEnd = std::min(body.find_first_of("eE"), body.size());
    const long long exponent =
        shape.negativeExponent ? -shape.exponentMagnitude : shape.exponentMagnitude;
    const std::size_t intEnd = std::min(shape.separatorAt, mantissaEnd);
    const std::size_t firstNonZero = body.find_first_not_of('0');
    if (firstNonZero < intEnd) return exponent + static_cast<long long>(intEnd - firstNonZero);
    return exponent;  // the integer part is zero: any fraction is below 1
}

// The value when the mantissa and the power of ten it is scaled by are both exact doubles: one
// multiplication or division of the two is then correctly rounded, as from_chars rounds.
bool exactlyScaled(const NumberShape& shape, double& value) {
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kLargestExactPower = 22;
    if (!shape.mantissaFits || shape.mantissa > (std::uint64_t{1} << 53)) return false;
    const int exponent =
        (shape.negativeExponent ? -shape.exponentMagnitude : shape.exponentMagnitude) -
        shape.fractionDigits;
    if (exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
    const auto mantissa = static_cast<double>(shape.mantissa);
    value = exponent < 0 ? mantissa / kPowersOfTen[-exponent] : mantissa * kPowersOfTen[exponent];
    if (shape.negative) value = -value;
    return true;
}

// The value of a number's shape; false when it overflows.
bool convert(const NumberShape& shape, double& value) {
    if (exactlyScaled(shape, value)) return true;
    // from_chars reads '.' alone: any other separator is replaced in a copy, on the stack for
    // all but very long texts.
    std::string_view body = shape.body;
    char local[64];
    std::string large;
    if (shape.separatorAt != std::string_view::npos && body[shape.separatorAt] != '.') {
        char* copy = local;
        if (body.size() > sizeof local) {
            large.resize(body.size());
            copy = large.data();
        }
        std::memcpy(copy, body.data(), body.size());
        copy[shape.separatorAt] = '.';
        body = std::string_view(copy, body.size());
    }
    value = 0.0;
    const char* const last = body.data() + body.size();
    const auto [end, error] = std::from_chars(body.data(), last, value);
    if (end != last) return false;
    if (error == std::errc::result_out_of_range) {
        // An overflow would be infinity, which the locale conversion rejects; an underflow
        // reads as zero.
        if (magnitudeOf(shape) > 0) return false;
        value = 0.0;
    } else if (error != std::errc()) {
        return false;
    }
    if (!std::isfinite(value)) return false;
    if (shape.negative) value = -value;
    return true;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, const NumberFormat& format) {
    NumberShape shape;
    double value = 0.0;
    if (!scan(text, format, shape) || !convert(shape, value)) return std::nullopt;
    return value;
}

bool isNumber(std::string_view text, const NumberFormat& format) {
    NumberShape shape;
    if (!scan(text, format, shape)) return false;
    // Without a large exponent or very many digits the value is finite for sure.
    if (shape.exponentDigits == 0 && shape.body.size() < 300) return true;
    if (shape.exponentDigits > 0 && shape.exponentMagnitude < 200 && shape.body.size() < 100)
        return true;
    double value = 0.0;
    return convert(shape, value);
}

namespace {

// value in scientific notation with `digits` significant digits, independent of the C locale.
std::string scientific(double value, int digits) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, digits - 1);
    return std::string(buffer, result.ptr);
}

double readBack(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

namespace {

// Where a number's text is in fixed notation: from 10^lowest up to below 10^end of its first
// significant digit; scientific elsewhere.
struct FixedRange {
    int lowest = -5;
    int end = 15;
};

// The general format's text of a number whose significant digits (no trailing zeros) are
// digits, the first of them at 10^exponent.
void appendGeneral(std::string& out, bool negative, std::string_view digits, int exponent,
                   char separator, FixedRange fixed = {}) {
    if (negative) out += '-';
    if (exponent >= fixed.lowest && exponent < fixed.end) {
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
            return;
        }
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += separator;
            out += digits.substr(intDigits);
        }
        return;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += separator;
        out += digits.substr(1);
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

std::string_view withoutTrailingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.remove_suffix(1);
    return digits;
}

}  // namespace

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the count decimal digits of value (below 10^count, leading zeros included) at out.
void writeDigits(std::uint32_t value, char* out, int count) {
    for (; count >= 2; count -= 2, value /= 100)
        std::memcpy(out + count - 2, &kDigitPairs[2 * (value % 100)], 2);
    if (count == 1) *out = static_cast<char>('0' + value);
}

// Appends the fixed notation of a number whose count significant digits (the last not 0) are
// digits, the first at 10^exponent, from -5 to 14.
void appendFixed(std::string& out, bool negative, const char* digits, int count, int exponent,
                 char separator) {
    char text[32];
    char* end = text;
    if (negative) *end++ = '-';
    if (exponent < 0) {
        *end++ = '0';
        *end++ = separator;
        end = std::copy_n(digits, count, std::fill_n(end, -exponent - 1, '0'));
    } else if (count <= exponent + 1) {
        end = std::fill_n(std::copy_n(digits, count, end), exponent + 1 - count, '0');
    } else {
        end = std::copy_n(digits, exponent + 1, end);
        *end++ = separator;
        end = std::copy_n(digits + exponent + 1, count - exponent - 1, end);
    }
    out.append(text, static_cast<std::size_t>(end - text));
}

// Appends the general format of a value whose magnitude lies from 1e-5 to 1e15, where cells'
// numbers usually lie: its 15 significant digits (rounded to nearest, ties to even) are
// computed exactly from the double's bits, as the value times a power of ten below 10^20
// fits in 128 bits. False, with out unchanged, for other values.
bool appendFifteenDigitGeneral(double value, char separator, std::string& out) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
    // A normal double: magnitude = mantissa / 2^shift, with a 53-bit mantissa and shift > 3.
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int binaryExponent = static_cast<int>(bits >> 52) - 1022;  // magnitude < 2^it
    const int shift = 53 - binaryExponent;
    // log10(2) is about 78913 / 2^18: the estimate is the decimal exponent or one below it.
    for (int exponent = ((binaryExponent - 1) * 78913) >> 18, attempt = 0; attempt < 2;
         ++attempt, ++exponent) {
        const int scale = 14 - exponent;
        if (scale < 0 || scale > 19) return false;
        const Uint128 scaled = Uint128{mantissa} * kPowersOfTen[scale];
        Uint128 whole = scaled >> shift;
        if (whole >= kPowersOfTen[15]) continue;  // the exponent is one more
        if (whole < kPowersOfTen[14]) return false;
        const Uint128 rest = scaled - (whole << shift);
        const Uint128 half = Uint128{1} << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        auto fifteen = static_cast<std::uint64_t>(whole);
        if (fifteen == kPowersOfTen[15]) {  // it rounds up to the next power of ten
            fifteen = kPowersOfTen[14];
            ++exponent;
        }
        if (exponent > 14) return false;  // 1E+15, in scientific notation
        char digits[15];
        writeDigits(static_cast<std::uint32_t>(fifteen / 100000000), digits, 7);
        writeDigits(static_cast<std::uint32_t>(fifteen % 100000000), digits + 7, 8);
        int count = 15;
        while (digits[count - 1] == '0') --count;
        appendFixed(out, value < 0, digits, count, exponent, separator);
        return true;
    }
    return false;
}

}  // namespace

void appendFormatGeneral(double value, const NumberFormat& format, std::string& out) {
    if (!appendFifteenDigitGeneral(value, format.decimalSeparator, out))
        out += formatGeneral(value, format);
}

std::string formatGeneral(double value, const NumberFormat& format) {
    if (std::string fast; appendFifteenDigitGeneral(value, format.decimalSeparator, fast))
        return fast;
    if (!std::isfinite(value) || value == 0.0) return "0";
    // The fewest significant digits that give back the value rounded to 15 digits. Among
    // normal doubles every 15-digit decimal reads back as a double of its own, so those are
    // the digits of the value rounded to 15 digits. Near the smallest doubles the rounded value
    // is read back, and its shortest text taken.
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto written = magnitude > 1e-300 ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                            std::chars_format::scientific, 14)
                                            : std::to_chars(buffer, buffer + sizeof buffer,
                                                            readBack(scientific(value, 15)),
                                                            std::chars_format::scientific);
    // buffer is [-]d[.ddd]e±xx
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    int exponent = 0;
    const std::size_t exponentAt = text[e + 1] == '+' ? e + 2 : e + 1;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);
    char digits[32];
    std::size_t count = 0;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') digits[count++] = c;
    std::string out;
    appendGeneral(out, negative, withoutTrailingZeros(std::string_view(digits, count)), exponent,
                  format.decimalSeparator);
    return out;
}

std::string formatSignificant(double value, int digits, const NumberFormat& format) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    digits = std::clamp(digits, 1, 17);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, digits - 1);
    // buffer is [-]d[.ddd]e±xx
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    int exponent = 0;
    const std::size_t exponentAt = text[e + 1] == '+' ? e + 2 : e + 1;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);
    std::string significant;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') significant += c;
    std::string out;
    // Fixed notation only where it needs no more digits than these and no long run of zeros.
    appendGeneral(out, text.front() == '-', withoutTrailingZeros(significant), exponent,
                  format.decimalSeparator, FixedRange{-3, digits});
    return out;
}

bool appendGeneralOfDecimal(std::string_view text, const NumberFormat& format, std::string& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return false;
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (!isDigit(c)) return false;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    std::size_t leadingZeros = 0;  // of the fraction, when the whole part is zero
    if (whole.empty())
        while (leadingZeros < fraction.size() && fraction[leadingZeros] == '0') ++leadingZeros;
    if (whole.empty() && leadingZeros == fraction.size()) {
        out += '0';
        return true;
    }
    if (whole.size() > 15 || leadingZeros > 4) return false;  // scientific notation
    fraction.remove_prefix(leadingZeros);
    int exponent =
        whole.empty() ? -static_cast<int>(leadingZeros) - 1 : static_cast<int>(whole.size()) - 1;
    // The first 18 significant digits; beyond 15 they tell which way the value rounds.
    char digits[18];
    std::size_t count = 0;
    for (std::string_view part : {whole, fraction})
        for (std::size_t i = 0; i < part.size() && count < sizeof digits; ++i)
            digits[count++] = part[i];
    const std::size_t significant = whole.size() + fraction.size();
    if (significant > 15) {
        // The value that the decimal reads as lies within 0.111 units of the 15th digit from
        // the decimal (half a binary step); the decimal's rounding is its own only when the
        // digits after the 15th keep it further than that from halfway.
        int beyond = 0;
        for (std::size_t i = 15; i < 18; ++i)
            beyond = beyond * 10 + (i < count ? digits[i] - '0' : 0);
        if (beyond >= 380 && beyond < 620) return false;
        count = 15;
        if (beyond >= 620) {
            std::size_t i = count;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            if (i == 0) {
                digits[0] = '1';
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
        if (exponent > 14) return false;
    }
    appendGeneral(out, negative, withoutTrailingZeros(std::string_view(digits, count)), exponent,
                  format.decimalSeparator);
    return true;
}

}  // namespace velkora
