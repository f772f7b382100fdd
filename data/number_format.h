// Conversion between numbers and their text in the user's regional settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkora {

struct NumberFormat {
    // The separator that numbers are written with (the locale's); it always reads too.
    char decimalSeparator = '.';
    // Whether '.' and ',' both read as the decimal separator, so that files written under
    // either kind of locale open everywhere. False: decimalSeparator alone reads.
    bool readEitherSeparator = true;
    // The locale's short date and time patterns (d, dd, M, MM, yy, yyyy, h, hh, H, HH, m, mm,
    // s, ss, AP/ap, 'quoted text'), used for workbook cells that hold dates and times.
    std::string shortDate = "dd.MM.yyyy";
    std::string shortTime = "HH:mm:ss";
};

// The text without the blanks (spaces and tabs) around it, which a number may have.
inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether c reads as the decimal separator under format.
inline bool readsAsDecimalSeparator(char c, const NumberFormat& format) {
    return c == format.decimalSeparator || (format.readEitherSeparator && (c == '.' || c == ','));
}

// The value of text as a number: optional blanks, an optional sign, digits with at most one
// decimal separator (see NumberFormat::readEitherSeparator), an optional exponent, optional
// blanks. Group separators, "inf", "nan", hexadecimal and values that overflow are rejected.
std::optional<double> parseNumber(std::string_view text, const NumberFormat& format);

// True when parseNumber would accept text. Cheaper: the value is not built unless the
// exponent could overflow.
bool isNumber(std::string_view text, const NumberFormat& format);

// The general format: the shortest text that gives back the value to 15 significant digits,
// in fixed notation for exponents from -5 to 14 and scientific ("1.5E+20") otherwise.
std::string formatGeneral(double value, const NumberFormat& format);
// The same, appended to out.
void appendFormatGeneral(double value, const NumberFormat& format, std::string& out);

// The value rounded to the given number of significant digits, for a short text that is still
// the number and not a cut-off part of it: fixed notation from 0.001 up to below 10^digits
// ("0.9975", "1.095", "25.5"), scientific as the general format writes it elsewhere
// ("1.761E+18", "1.235E+04", "-2.5E-05").
std::string formatSignificant(double value, int digits, const NumberFormat& format);

// Appends to out what formatGeneral gives for the value of decimal, a plain decimal as
// workbooks store numbers (an optional '-', digits, at most one '.', no exponent), made from its
// digits without converting to binary and back. False, with out unchanged, when decimal is not
// such a number, its value is shown in scientific notation, or its digits lie too near halfway
// between two 15-digit values to tell which way its binary value rounds.
bool appendGeneralOfDecimal(std::string_view text, const NumberFormat& format, std::string& out);

}  // namespace velkora
