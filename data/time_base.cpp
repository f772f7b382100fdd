#include "data/time_base.h"

#include <array>
#include <utility>

#include "data/data_table.h"
#include "data/number_format.h"

namespace velkora {
namespace {

const NumberFormat kPointOnly{'.', false};

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

TimeBase columnTimeBase(const DataTable& table, std::size_t column, std::size_t samples,
                        bool dates) {
    TimeBase base;
    base.kind = TimeBase::Kind::Column;
    base.column = column;
    base.dates = dates;
    base.times.assign(samples, std::nan(""));
    for (std::size_t s = 0; s < samples; ++s)
        if (const auto t = parseNumber(table.cell(column, s + 1), kPointOnly)) base.times[s] = *t;
    return base;
}

std::optional<double> intervalSeconds(std::string_view text) {
    text = trimmed(text);
    // The unit: what follows the number's last digit or separator.
    std::size_t end = text.size();
    while (end > 0 && !(text[end - 1] >= '0' && text[end - 1] <= '9') && text[end - 1] != '.' &&
           text[end - 1] != ',')
        --end;
    const std::string_view unit = trimmed(text.substr(end));
    std::string number(trimmed(text.substr(0, end)));
    for (char& c : number)
        if (c == ',') c = '.';
    const std::optional<double> value = parseNumber(number, kPointOnly);
    if (!value || !(*value > 0) || !std::isfinite(*value)) return std::nullopt;
    // The units in English and in Russian.
    static const std::array<std::pair<std::string_view, double>, 14> kSeconds = {{
        {"", 1.0},
        {"s", 1.0},
        {"\u0441", 1.0},
        {"ms", 1e-3},
        {"\u043c\u0441", 1e-3},
        {"us", 1e-6},
        {"\u00b5s", 1e-6},
        {"\u03bcs", 1e-6},
        {"\u043c\u043a\u0441", 1e-6},
        {"ns", 1e-9},
        {"min", 60.0},
        {"\u043c\u0438\u043d", 60.0},
        {"h", 3600.0},
        {"\u0447", 3600.0},
    }};
    for (const auto& [name, seconds] : kSeconds)
        if (unit == name) return *value * seconds;
    if (unit == "Hz" || unit == "\u0413\u0446") return 1.0 / *value;
    if (unit == "kHz" || unit == "\u043a\u0413\u0446") return 1e-3 / *value;
    return std::nullopt;
}

}  // namespace velkora
