#include "data/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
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
    int exponentDigits = 0;  // digits written in the exponent (0: none)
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

std::optional<double> convert(const NumberShape& shape) {
    std::string buffer(shape.body);
    if (shape.separatorAt != std::string_view::npos) buffer[shape.separatorAt] = '.';
    double value = 0.0;
    const auto [end, error] = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (end != buffer.data() + buffer.size()) return std::nullopt;
    // An underflow gives a denormal or zero, which the locale conversion accepts; an overflow
    // would be infinity, which it does not.
    if (error == std::errc::result_out_of_range && std::isinf(value)) return std::nullopt;
    if (error != std::errc() && error != std::errc::result_out_of_range) return std::nullopt;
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

std::string formatGeneral(double value, const NumberFormat& format) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) return "0";
    // The shortest of up to 15 significant digits that reads back as the 15-digit rounding.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14E", value);
    const double rounded = std::strtod(buffer, nullptr);
    int digits = 1;
    for (; digits < 15; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, value);
        if (std::strtod(buffer, nullptr) == rounded) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, rounded);
    // buffer now holds d.dddE±xx with `digits` significant digits.
    std::string text(buffer);
    const std::size_t e = text.find('E');
    const int exponent = std::stoi(text.substr(e + 1));
    std::string mantissa = text.substr(0, e);
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.erase(0, 1);
    std::string significant;
    for (char c : mantissa)
        if (c != '.') significant += c;
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out += format.decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += significant;
        } else {
            const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            if (significant.size() <= intDigits) {
                out += significant;
                out.append(intDigits - significant.size(), '0');
            } else {
                out += significant.substr(0, intDigits);
                out += format.decimalSeparator;
                out += significant.substr(intDigits);
            }
        }
        return out;
    }
    out += significant.substr(0, 1);
    if (significant.size() > 1) {
        out += format.decimalSeparator;
        out += significant.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
}

}  // namespace velkora
