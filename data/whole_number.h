// A whole number written on a line of a file (a count, a setting of a project), told apart
// from one too large or too small for what reads it, so that a message can say which.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

#include "data/number_format.h"

namespace velkora {

struct WholeNumber {
    enum class Kind { Value, TooLarge, TooSmall, NotWhole };
    Kind kind = Kind::NotWhole;
    long long value = 0;  // for Value
};

// A decimal integer with an optional sign and blanks around it. A number beyond the range of
// long long, in digits or in another form (1e20), is TooLarge or TooSmall; any other text,
// also a number that is not written as a whole one (2.5, 1e3), is NotWhole.
inline WholeNumber readWholeNumber(std::string_view line) {
    std::string_view text = trimBlanks(line);
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    long long value = 0;
    const auto whole = std::from_chars(text.data(), end, value);
    const bool negative = text.starts_with('-');
    const auto beyond = negative ? WholeNumber::Kind::TooSmall : WholeNumber::Kind::TooLarge;
    if (!text.empty() && whole.ptr == end) {
        if (whole.ec == std::errc()) return {WholeNumber::Kind::Value, value};
        if (whole.ec == std::errc::result_out_of_range) return {beyond, 0};
    }
    double number = 0;
    const auto real = std::from_chars(text.data(), end, number);
    if (text.empty() || real.ptr != end) return {};
    constexpr double kBound = 0x1p63;  // the first double beyond long long's range
    if (real.ec == std::errc::result_out_of_range) return {beyond, 0};
    if (real.ec == std::errc() && std::isfinite(number) && std::abs(number) >= kBound)
        return {beyond, 0};
    return {};
}

}  // namespace velkora
