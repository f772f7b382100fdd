// Text of workbook cells that hold dates and times: date serials (days since the workbook's
// epoch, the fraction being the time of day), number format codes that show a date or time, and
// the locale's date and time patterns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/number_format.h"

namespace velkora {

struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Fills a pattern of the locale (see NumberFormat::shortDate) with the fields of value.
std::string formatDateTimePattern(const DateTime& value, std::string_view pattern);

// True for the built-in number formats that show a date or a time.
bool isBuiltInDateTimeFormat(int formatId);
// True when a number format code shows a date or a time (its first section holds d, m, y, h or
// s outside quoted text, escapes and bracketed modifiers other than [h], [m], [s]).
bool isDateTimeFormatCode(std::string_view code);

// The text of a date serial in the locale's short form: the date alone for a whole day, the time
// alone below 1, both otherwise; seconds are rounded. Nothing for serials outside the years
// 1900 (1904) to 9999, which are shown as numbers instead.
std::optional<std::string> dateSerialText(double serial, bool date1904, const NumberFormat& format);

// The text of an ISO 8601 date or date and time ("2021-01-01T10:20:30Z"), as dateSerialText
// shows it. Nothing when the text is not such a date.
std::optional<std::string> isoDateTimeText(std::string_view text, const NumberFormat& format);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day);
// The date (its time fields 0) that lies the given days after 1970-01-01.
DateTime civilFromDays(std::int64_t days);

// Times of measured data. A time format is a pattern of yyyy, MM, dd, HH, mm, ss and f (a
// fraction of a second of any length), every other character standing for itself, 'T' and ' '
// for each other; the text may stop at a separator before the time fields (they are then 0)
// and may end in a zone ("Z", "+01:00", "+0100", "-05"). Or it is one of kEpochFormats: whole
// or decimal counts of seconds, milliseconds, microseconds or nanoseconds since 1970 UTC.
inline constexpr const char* kEpochFormats[] = {"unix-s", "unix-ms", "unix-us", "unix-ns"};

// A time as its text gives it: seconds since 1970-01-01 00:00 on the clock it was written by
// (since midnight for a time of day alone), and the zone's offset when the text names one.
struct WrittenTime {
    double seconds = 0.0;
    std::optional<int> offsetMinutes;
};

// The time of text in format; nothing when it does not read as one (a field out of range
// included).
std::optional<WrittenTime> parseWrittenTime(std::string_view text, std::string_view format);

// Whether a format holds a date (a year), so that its times count from 1970, not from midnight.
bool formatHasDate(std::string_view format);
// Whether a format gives a time of day alone.
bool formatIsTimeOfDay(std::string_view format);

// The format that reads every one of samples (cells of a column, their missing values left out),
// guessed among ISO 8601, dd.MM.yyyy, dd/MM/yyyy (MM/dd/yyyy when a day above 12 decides it),
// yyyy/MM/dd, yyyy-MM, times of day and, when the column's name speaks of time or the
// counts are large, epoch counts; yyyy alone when the name says year or date. Empty when none
// does.
std::string guessTimeFormat(const std::vector<std::string_view>& samples, std::string_view name);

// The text a time is shown with: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or with as many digits of
// fraction as given (at most 9) when the format has a date, "HH:mm:ss[.f]" otherwise.
std::string timeText(double seconds, bool hasDate, int fractionDigits);
// The text of a whole epoch count (kEpochFormats) as a date and time, to its last digit.
std::optional<std::string> epochText(std::string_view count, std::string_view format);

}  // namespace velkora
