// Measured text as instruments, loggers and spreadsheets write it (CSV, TSV, columns aligned
// by blanks): its layout guessed from its head, and the whole text read into a data base whose
// gaps keep their rows, whose time column becomes its time base and whose text columns stay
// text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_base.h"
#include "data/delimited_text.h"
#include "data/text_file.h"

namespace velkora {

// How local times that a daylight-saving change skips or repeats are read.
enum class RepeatedTimes { Earlier, Later };

// The time zone of a MeasuredOptions that names this computer's own.
inline constexpr const char* kLocalTimeZone = "local";

struct MeasuredOptions {
    char delimiter = ',';            // kBlanks: runs of blanks
    std::size_t namesLine = 0;       // lines above the names (or above the first row)
    bool noNames = false;            // columns are named "Column 1", "Column 2", ...
    std::size_t skipAfterNames = 0;  // lines after the names that are not rows
    bool unitsRow = false;           // the first of them holds the columns' units
    char decimal = '.';
    char thousands = '\0';                                       // none
    std::vector<std::string> missing = defaultMissingMarkers();  // besides empty cells
    std::optional<std::size_t> timeColumn;       // none: the data base has no time column
    std::string timeFormat;                      // see parseWrittenTime
    std::optional<std::size_t> timeOfDayColumn;  // times of day joined to timeColumn's dates
    std::string timeOfDayFormat;
    // Columns of the month, day, hour, minute and second (as many as the file has, in that
    // order) joined to a time column of years ("yyyy").
    std::vector<std::size_t> timeParts;
    std::string timeZone;  // empty: the file's own offsets, times without one as UTC; or a zone
                           // name ("Europe/Berlin") of the local times written, or
                           // kLocalTimeZone: this computer's zone
    RepeatedTimes repeated = RepeatedTimes::Earlier;
    double interval = 0.0;  // without a time column: seconds per sample, when known (0: none)
    bool keepText = true;   // text columns stay in the data base (as text)
    OtherLengthRows otherLength = OtherLengthRows::Keep;

    static std::vector<std::string> defaultMissingMarkers() {
        return {"NA", "NaN", "nan", "N/A", "n/a", "#N/A", "-", "null", "NULL"};
    }
};

struct MeasuredGuess {
    MeasuredOptions options;
    // What the file cannot tell, each naming a column and a cell: the user must choose.
    std::vector<std::string> questions;
};

// The unit a column's name ends with in brackets or parentheses ("Temp [°C]", "p (kPa)"),
// of at most 16 bytes; empty when it names none. Parentheses straight after the name hold a
// unit only when it looks like one ("T(°C)", "p(kPa)", not "CO(GT)").
std::string unitInName(std::string_view name);

// Guesses the layout from the head of a text decoded to UTF-8; atEnd: head is the whole text
// (else its last, perhaps cut, line is not looked at).
MeasuredGuess guessMeasuredLayout(std::string_view head, bool atEnd);

struct MeasuredImport {
    DataBase db;  // keepsGaps; columns and timeBase filled
    std::vector<std::string> warnings;
};

// Reads a whole measured text (decoded) or file as options say. Throws LoadError naming the
// file: for an unreadable file, a line of another length under OtherLengthRows::Refuse, an
// unknown time zone. Time cells that do not read are warnings, their times unknown (NaN).
MeasuredImport readMeasuredText(std::string_view text, const MeasuredOptions& options,
                                const std::string& fileName);
MeasuredImport readMeasuredFile(const std::string& path, const MeasuredOptions& options,
                                const TextDecoding& decoding = {});

// The first bytes of a file (about maxBytes), decoded as the file will be, for the guess and
// the preview; atEnd is set when they are the whole file.
std::string readTextHead(const std::string& path, std::size_t maxBytes,
                         const TextDecoding& decoding, bool& atEnd);

// The options guessed from the head of the file at path.
MeasuredOptions guessedMeasuredOptions(const std::string& path, const TextDecoding& decoding);

// Reads a cell of a number column with the decimal and thousands separators given. Nothing
// when it is not a number; else its text as the table keeps it ('.' as the decimal separator).
std::optional<std::string> measuredNumber(std::string_view cell, char decimal, char thousands);

}  // namespace velkora
