// Text of workbook cells that hold dates and times: date serials (days since the workbook's
// epoch, the fraction being the time of day), number format codes that show a date or time, and
// the locale's date and time patterns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace velkora
