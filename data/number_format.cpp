#include "data/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace velkora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The shape of a number: where its parts are, or nothing when the text is not one.
struct NumberShape {
    bool negative = false;
    std::string_view body;  // digits, separator and exponent, without sign and blanks
    std::size_t separatorAt = std::string_view::npos;
    int exponentDigits = 0;     // digits written in the exponent (0: none)
    int exponentMagnitude = 0;  // its value, saturated
};

bool scan(std::string_view text, char separator, NumberShape& shape) {
    text = trimBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        shape.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    shape.body = text;
    std::size_t i = 0;
    int mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == separator) {
        shape.separatorAt = i++;
        while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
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
    long long exponent = 0;
    if (shape.exponentDigits > 0) {
        exponent = shape.exponentMagnitude;
        if (body[mantissaEnd + 1] == '-') exponent = -exponent;
    }
    const std::size_t intEnd = std::min(shape.separatorAt, mantissaEnd);
    const std::size_t firstNonZero = body.find_first_not_of("0");
    if (firstNonZero < intEnd) return exponent + static_cast<long long>(intEnd - firstNonZero);
    return exponent;  // the integer part is zero: any fraction is below 1
}

std::optional<double> convert(const NumberShape& shape) {
    std::string buffer(shape.body);
    if (shape.separatorAt != std::string_view::npos) buffer[shape.separatorAt] = '.';
    double value = 0.0;
    const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (end != buffer.data() + buffer.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // An overflow would be infinity, which the locale conversion rejects; an underflow
        // reads as zero.
        if (magnitudeOf(shape) > 0) return std::nullopt;
        value = 0.0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return shape.negative ? -value : value;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text, const NumberFormat& format) {
    NumberShape shape;
    if (!scan(text, format.decimalSeparator, shape)) return std::nullopt;
    return convert(shape);
}

bool isNumber(std::string_view text, const NumberFormat& format) {
    NumberShape shape;
    if (!scan(text, format.decimalSeparator, shape)) return false;
    // Without a large exponent or very many digits the value is finite for sure.
    if (shape.exponentDigits == 0 && shape.body.size() < 300) return true;
    if (shape.exponentDigits > 0 && shape.exponentMagnitude < 200 && shape.body.size() < 100)
        return true;
    return convert(shape).has_value();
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

std::string formatGeneral(double value, const NumberFormat& format) {
    if (!std::isfinite(value) || value == 0.0) return "0";
    // The fewest significant digits that give back the value rounded to 15 digits.
    // The shortest text that reads back as the rounded value has at most 15 digits, since every
    // 15-digit decimal reads back as its own double.
    const double rounded = readBack(scientific(value, 15));
    char buffer[64];
    const auto shortest =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::scientific);
    const std::string text(buffer, shortest.ptr);
    // text is [-]d[.ddd]e±xx
    const std::size_t e = text.find('e');
    const int exponent = std::stoi(text.substr(e + 1));
    const bool negative = text.front() == '-';
    std::string significant;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') significant += c;
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out += format.decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += significant;
            return out;
        }
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (significant.size() <= intDigits) {
            out += significant;
            out.append(intDigits - significant.size(), '0');
        } else {
            out += significant.substr(0, intDigits);
            out += format.decimalSeparator;
            out += significant.substr(intDigits);
        }
        return out;
    }
    out += significant.substr(0, 1);
    if (significant.size() > 1) {
        out += format.decimalSeparator;
        out += significant.substr(1);
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

}  // namespace velkora
