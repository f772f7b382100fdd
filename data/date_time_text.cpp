#include "data/date_time_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace velkora {

DateTime civilFromDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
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

namespace {

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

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

std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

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

namespace velkora {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads up to `most` digits (at least one) into value.
bool readUpTo(std::string_view& text, std::size_t most, long long& value) {
    std::size_t n = 0;
    value = 0;
    while (n < most && n < text.size() && isDigit(text[n])) value = value * 10 + (text[n++] - '0');
    text.remove_prefix(n);
    return n > 0;
}

bool isTimeField(char c) { return c == 'H' || c == 'm' || c == 's' || c == 'f'; }

// A zone at the end of a time: "Z", "+hh", "+hhmm" or "+hh:mm". Nothing read leaves offset empty.
bool readZone(std::string_view rest, std::optional<int>& offset) {
    if (rest.empty()) return true;
    if (rest == "Z" || rest == "z") {
        offset = 0;
        return true;
    }
    if (rest.front() != '+' && rest.front() != '-') return false;
    const int sign = rest.front() == '-' ? -1 : 1;
    rest.remove_prefix(1);
    int hours = 0, minutes = 0;
    if (!readDigits(rest, 2, hours)) return false;
    consume(rest, ':');
    if (!rest.empty() && !readDigits(rest, 2, minutes)) return false;
    if (!rest.empty() || hours > 23 || minutes > 59) return false;
    offset = sign * (hours * 60 + minutes);
    return true;
}

struct Fields {
    long long year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0.0;
};

bool fieldsValid(const Fields& f) {
    return f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(static_cast<int>(f.year), static_cast<int>(f.month)) &&
           f.hour <= 23 && f.minute <= 59 && f.second <= 60;
}

// Reads the text by the pattern; false when it does not follow it.
bool readPattern(std::string_view& text, std::string_view pattern, Fields& f) {
    std::size_t i = 0;
    bool day = false, minutes = false, seconds = false;  // read so far
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (text.empty()) {
            // Text may stop before a separator that only time fields follow.
            // "12.5" is no time of "HH.mm.ss", but "10:20" is one of "HH:mm:ss".
            if (isTimeField(c) || !(day || seconds || (minutes && c == ':'))) return false;
            for (std::size_t j = i; j < pattern.size(); ++j)
                if (std::string_view("yMd").find(pattern[j]) != std::string_view::npos)
                    return false;
            return true;
        }
        long long value = 0;
        switch (c) {
            case 'y':
                if (run != 4 || !readUpTo(text, 4, value) || value < 1000) return false;
                f.year = value;
                break;
            case 'M':
            case 'd':
            case 'H':
            case 'm':
            case 's':
                if (!readUpTo(text, 2, value)) return false;
                (c == 'M'   ? f.month
                 : c == 'd' ? f.day
                 : c == 'H' ? f.hour
                 : c == 'm' ? f.minute
                            : f.second) = value;
                day = day || c == 'd';
                minutes = minutes || c == 'm';
                seconds = seconds || c == 's';
                break;
            case 'f': {
                std::size_t n = 0;
                double scale = 0.1;
                while (n < text.size() && isDigit(text[n])) {
                    f.fraction += (text[n++] - '0') * scale;
                    scale /= 10;
                }
                if (n == 0) return false;
                text.remove_prefix(n);
                break;
            }
            default:
                for (std::size_t k = 0; k < run; ++k) {
                    const bool either =
                        (c == 'T' || c == ' ') && (text.front() == 'T' || text.front() == ' ');
                    if (!either && text.front() != c) return false;
                    text.remove_prefix(1);
                    if (text.empty() && k + 1 < run) return false;
                }
        }
        i += run;
    }
    return true;
}

std::optional<WrittenTime> parseEpoch(std::string_view text, std::string_view format) {
    double unit = 1.0;
    if (format == "unix-ms") unit = 1e-3;
    if (format == "unix-us") unit = 1e-6;
    if (format == "unix-ns") unit = 1e-9;
    const bool negative = consume(text, '-');
    long long whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error != std::errc{} || end == text.data()) return std::nullopt;
    std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
    double fraction = 0.0;
    if (consume(rest, '.')) {
        double scale = 0.1;
        for (; !rest.empty() && isDigit(rest.front()); rest.remove_prefix(1), scale /= 10)
            fraction += (rest.front() - '0') * scale;
    }
    if (!rest.empty()) return std::nullopt;
    // The whole seconds apart from the rest, so that 19-digit nanoseconds keep what a double can.
    const auto perSecond = static_cast<long long>(std::llround(1.0 / unit));
    const long long wholeSeconds = whole / perSecond;  // exact: the division is meant whole
    double seconds = static_cast<double>(wholeSeconds) +
                     (static_cast<double>(whole % perSecond) + fraction) * unit;
    if (negative) seconds = -seconds;
    return WrittenTime{seconds, 0};
}

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether the format reads every sample, or with `tolerant` all but a few (a tenth and one).
bool readsAll(const std::vector<std::string_view>& samples, std::string_view format,
              bool tolerant = false) {
    std::size_t unread = 0;
    for (const std::string_view sample : samples)
        if (!parseWrittenTime(sample, format)) ++unread;
    const std::size_t allowed = tolerant ? samples.size() / 10 + 1 : 0;
    return !samples.empty() && unread <= allowed && unread < samples.size() - unread;
}

bool nameSpeaksOf(std::string_view name, std::initializer_list<std::string_view> words) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const std::string_view word : words)
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// The epoch unit of large counts: the unit that puts the first count between 1973 and 2096.
std::string epochFormatOf(const std::vector<std::string_view>& samples, bool namedTime) {
    if (!readsAll(samples, "unix-s")) return {};
    double count = 0.0;
    const auto [end, error] = std::from_chars(
        samples.front().data(), samples.front().data() + samples.front().size(), count);
    (void)end;
    if (error != std::errc{}) return {};
    count = std::fabs(count);
    for (int exponent = 0; exponent < 4; ++exponent) {
        const double scaled = count / std::pow(1000.0, exponent);
        if (scaled >= 1e8 && scaled < 4e9 && (exponent > 0 || namedTime))
            return kEpochFormats[exponent];
    }
    return {};
}

}  // namespace

std::optional<WrittenTime> parseWrittenTime(std::string_view text, std::string_view format) {
    text = withoutBlanks(text);
    if (text.empty()) return std::nullopt;
    if (format.starts_with("unix-")) return parseEpoch(text, format);
    Fields f;
    std::string_view rest = text;
    if (!readPattern(rest, format, f) || !fieldsValid(f)) return std::nullopt;
    WrittenTime out;
    if (!readZone(rest, out.offsetMinutes)) return std::nullopt;
    const double timeOfDay =
        static_cast<double>(f.hour * 3600 + f.minute * 60 + f.second) + f.fraction;
    const std::int64_t days =
        formatHasDate(format)
            ? daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day))
            : 0;
    out.seconds = static_cast<double>(days) * 86400.0 + timeOfDay;
    return out;
}

bool formatHasDate(std::string_view format) {
    return format.starts_with("unix-") || format.find("yyyy") != std::string_view::npos;
}

bool formatIsTimeOfDay(std::string_view format) {
    return !formatHasDate(format) && format.find('H') != std::string_view::npos;
}

std::string guessTimeFormat(const std::vector<std::string_view>& samples, std::string_view name) {
    if (samples.empty()) return {};
    // Each date form with its time parts, shortest first, so that the pattern shown is the one
    // the cells use. Every sample must read; failing that, all but a few, which are then told.
    static constexpr std::string_view kDates[] = {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy",
                                                  "MM/dd/yyyy", "yyyy/MM/dd"};
    static constexpr std::string_view kTimes[] = {"", " HH:mm", " HH:mm:ss", " HH:mm:ss.f"};
    static constexpr std::string_view kOthers[] = {"yyyy-MM", "HH:mm", "HH:mm:ss", "HH:mm:ss.f",
                                                   "HH.mm.ss"};
    const bool t = samples.front().find('T') != std::string_view::npos;
    for (const bool tolerant : {false, true}) {
        for (const std::string_view date : kDates) {
            for (const std::string_view time : kTimes) {
                std::string format(date);
                format += time;
                if (t && !time.empty()) format[date.size()] = 'T';
                if (readsAll(samples, format, tolerant)) return format;
            }
        }
        for (const std::string_view format : kOthers)
            if (readsAll(samples, format, tolerant)) return std::string(format);
    }
    const bool namedTime = nameSpeaksOf(name, {"time", "stamp", "epoch", "unix", "date"});
    if (nameSpeaksOf(name, {"year", "date", "jahr"}) && readsAll(samples, "yyyy")) return "yyyy";
    return epochFormatOf(samples, namedTime);
}

namespace {

// The text of a time given as whole seconds since 1970 (or midnight) and nanoseconds.
std::string timeTextOf(std::int64_t whole, std::int64_t nanos, bool hasDate) {
    const std::int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
    const std::int64_t ofDay = whole - days * 86400;
    std::string out;
    if (hasDate) {
        const DateTime date = civilFromDays(days);
        appendNumber(out, date.year, 4);
        out += '-';
        appendNumber(out, date.month, 2);
        out += '-';
        appendNumber(out, date.day, 2);
        if (ofDay == 0 && nanos == 0) return out;
        out += ' ';
    }
    appendNumber(out, static_cast<int>(hasDate ? ofDay / 3600 : whole / 3600), 2);
    out += ':';
    appendNumber(out, static_cast<int>(ofDay / 60 % 60), 2);
    out += ':';
    appendNumber(out, static_cast<int>(ofDay % 60), 2);
    if (nanos != 0) {
        std::string digits = std::to_string(nanos);
        digits.insert(0, 9 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += '.' + digits;
    }
    return out;
}

}  // namespace

std::string timeText(double seconds, bool hasDate, int fractionDigits) {
    fractionDigits = std::clamp(fractionDigits, 0, 9);
    const double scale = std::pow(10.0, fractionDigits);
    const double ticks = std::round(seconds * scale);
    const double wholeSeconds = std::floor(ticks / scale);
    const auto fraction = static_cast<std::int64_t>(ticks - wholeSeconds * scale);
    const auto toNanos =
        static_cast<std::int64_t>(std::llround(std::pow(10.0, 9 - fractionDigits)));
    return timeTextOf(static_cast<std::int64_t>(wholeSeconds), fraction * toNanos, hasDate);
}

std::optional<std::string> epochText(std::string_view count, std::string_view format) {
    count = withoutBlanks(count);
    std::int64_t perSecond = 1;
    for (int i = 0; i < 4; ++i, perSecond *= 1000)
        if (format == kEpochFormats[i]) break;
    if (perSecond > 1'000'000'000) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (error != std::errc{} || end != count.data() + count.size()) return std::nullopt;
    std::int64_t whole = value / perSecond, rest = value % perSecond;
    if (rest < 0) {
        rest += perSecond;
        --whole;
    }
    return timeTextOf(whole, rest * (1'000'000'000 / perSecond), true);
}

}  // namespace velkora
