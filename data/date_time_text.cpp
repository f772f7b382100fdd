#include "data/date_time_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace velkora {
namespace {

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
    return out;
}

int weekday(const DateTime& v) {
    const std::int64_t days =
        daysFromCivil(v.year, static_cast<unsigned>(v.month), static_cast<unsigned>(v.day));
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

void appendNumber(std::string& out, int value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// The date of a day number of the 1900 system, which counts the nonexistent 1900-02-29 as day
// 60, so that the days before it are shifted by one.
DateTime civilFrom1900Day(std::int64_t day) {
    if (day == 60) return DateTime{1900, 2, 29};
    return civilFromDays(daysFromCivil(1899, 12, day < 60 ? 31 : 30) + day);
}

std::string dateTimeText(const DateTime& value, bool showDate, bool showTime,
                         const NumberFormat& format) {
    std::string out;
    if (showDate) out = formatDateTimePattern(value, format.shortDate);
    if (showDate && showTime) out += ' ';
    if (showTime) out += formatDateTimePattern(value, format.shortTime);
    return out;
}

bool readDigits(std::string_view& text, std::size_t count, int& value) {
    if (text.size() < count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

bool consume(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string formatDateTimePattern(const DateTime& v, std::string_view pattern) {
    const bool twelveHour = pattern.find_first_of("Aa") != std::string_view::npos;
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t close = pattern.find('\'', i + 1);
            if (close == i + 1)
                out += '\'';
            else
                out +=
                    pattern.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
            i = close == std::string_view::npos ? pattern.size() : close + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        const int width = run >= 2 ? 2 : 1;
        const int hour12 = v.hour % 12 == 0 ? 12 : v.hour % 12;
        switch (c) {
            case 'd':
                if (run <= 2)
                    appendNumber(out, v.day, width);
                else
                    out += std::string(kDayNames[weekday(v)]).substr(0, run == 3 ? 3 : 99);
                break;
            case 'M':
                if (run <= 2)
                    appendNumber(out, v.month, width);
                else
                    out += std::string(kMonthNames[v.month - 1]).substr(0, run == 3 ? 3 : 99);
                break;
            case 'y':
                if (run >= 4)
                    appendNumber(out, v.year, 4);
                else if (run >= 2)
                    appendNumber(out, v.year % 100, 2);
                else
                    out += 'y';
                break;
            case 'h':
                appendNumber(out, twelveHour ? hour12 : v.hour, width);
                break;
            case 'H':
                appendNumber(out, v.hour, width);
                break;
            case 'm':
                appendNumber(out, v.minute, width);
                break;
            case 's':
                appendNumber(out, v.second, width);
                break;
            case 'z':
                out += run >= 3 ? "000" : "0";
                break;
            case 't':
                break;  // no time zone: workbook times have none
            case 'A':
            case 'a': {
                const bool upper = c == 'A';
                out += v.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
                // "AP" and "ap" are one marker.
                if (run == 1 && i + 1 < pattern.size() &&
                    (pattern[i + 1] == 'P' || pattern[i + 1] == 'p'))
                    ++run;
                break;
            }
            default:
                out.append(run, c);
        }
        i += run;
    }
    return out;
}

bool isBuiltInDateTimeFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool isDateTimeFormatCode(std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';') return false;  // only the first section counts
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // an escaped, padding or fill character
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) return false;
            const std::string_view inner = code.substr(i + 1, close - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else ([Red], [$-409]) is a modifier.
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = close;
        } else {
            switch (c) {
                case 'd':
                case 'D':
                case 'm':
                case 'M':
                case 'y':
                case 'Y':
                case 'h':
                case 'H':
                case 's':
                case 'S':
                    return true;
                case 'G':
                case 'g':
                    if (code.size() - i >= 7) {
                        std::string word(code.substr(i, 7));
                        for (char& ch : word) ch = static_cast<char>(ch | 0x20);
                        if (word == "general") {
                            i += 6;
                            break;
                        }
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return false;
}

std::optional<std::string> dateSerialText(double serial, bool date1904,
                                          const NumberFormat& format) {
    constexpr double kLastSerial1900 = 2958466.0;  // 10000-01-01
    const double last = date1904 ? kLastSerial1900 - 1462.0 : kLastSerial1900;
    if (!std::isfinite(serial) || serial < 0.0 || serial >= last) return std::nullopt;
    const auto seconds = static_cast<std::int64_t>(std::llround(serial * 86400.0));
    const std::int64_t day = seconds / 86400;
    const std::int64_t timeOfDay = seconds % 86400;
    if (static_cast<double>(day) >= last) return std::nullopt;  // rounded up to 10000-01-01
    DateTime value =
        date1904 ? civilFromDays(daysFromCivil(1904, 1, 1) + day) : civilFrom1900Day(day);
    value.hour = static_cast<int>(timeOfDay / 3600);
    value.minute = static_cast<int>(timeOfDay / 60 % 60);
    value.second = static_cast<int>(timeOfDay % 60);
    const bool timeOnly = serial < 1.0 && day == 0;
    return dateTimeText(value, !timeOnly, timeOnly || timeOfDay != 0, format);
}

std::optional<std::string> isoDateTimeText(std::string_view text, const NumberFormat& format) {
    DateTime v;
    std::string_view rest = text;
    if (!readDigits(rest, 4, v.year) || !consume(rest, '-') || !readDigits(rest, 2, v.month) ||
        !consume(rest, '-') || !readDigits(rest, 2, v.day))
        return std::nullopt;
    bool hasTime = false;
    if (consume(rest, 'T') || consume(rest, ' ')) {
        if (!readDigits(rest, 2, v.hour) || !consume(rest, ':') || !readDigits(rest, 2, v.minute))
            return std::nullopt;
        if (consume(rest, ':') && !readDigits(rest, 2, v.second)) return std::nullopt;
        if (consume(rest, '.'))
            while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9')
                rest.remove_prefix(1);
        hasTime = v.hour != 0 || v.minute != 0 || v.second != 0;
    }
    consume(rest, 'Z');
    if (!rest.empty() && rest.front() != '+' && rest.front() != '-') return std::nullopt;
    if (v.month < 1 || v.month > 12 || v.day < 1 || v.day > 31 || v.hour > 23 || v.minute > 59 ||
        v.second > 59)
        return std::nullopt;
    return dateTimeText(v, true, hasTime, format);
}

}  // namespace velkora
