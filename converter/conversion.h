// What the converter's command line and its window share: the number format and the language
// of the user's environment, the default output name and one conversion.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/measured_text.h"
#include "data/number_format.h"
#include "data/text_file.h"
#include "data/vsdb_gaps.h"

namespace velkora::converter {

// Numbers are written and recognised with the decimal separator of the user's locale.
// Not thread-safe (it sets the C locale for a moment): call it before starting a conversion.
NumberFormat formatFromEnvironment();

// The language of the user's messages is Russian: old texts are then taken as Windows-1251.
bool russianLocale();

// INPUT with the extension .vsdb.
std::string defaultOutputPath(const std::string& input);

// What the user chose for a measured text (delimited, not a .txt file); what is not chosen is
// guessed from the file as the program's import window guesses it.
struct MeasuredChoices {
    std::optional<char> delimiter;         // kBlanks: runs of blanks
    std::optional<std::size_t> namesLine;  // lines above the names
    bool noNames = false;
    std::optional<std::size_t> skipAfterNames;
    std::optional<char> decimal;
    std::optional<char> thousands;          // '\0': none
    std::vector<std::string> missing;       // markers besides the usual ones
    std::optional<std::string> timeColumn;  // a number from 1, a name, or "none"
    std::optional<std::string> timeFormat;
    std::optional<std::string> timeZone;  // "UTC" or a zone name
    bool keepText = false;
    std::optional<OtherLengthRows> shortRows;
    GapRule gaps = GapRule::DropRows;
    // Seconds per sample, kept as the data base's time base where it has no time column.
    std::optional<double> interval;
};

// The options of a measured text: the guess of its head with the choices laid over it. Throws
// LoadError naming a column and a cell where the file cannot tell and nothing was chosen.
MeasuredOptions measuredOptions(const std::string& input, const TextDecoding& decoding,
                                const MeasuredChoices& choices);

// A file the converter reads as measured text: neither a workbook nor a .txt file.
bool isMeasuredText(const std::string& path);

// Converts the measured text input with the options given (as its window shows them), its gaps
// written by rule and its text columns kept or left out. Throws as convert below.
std::vector<std::string> convertMeasured(const std::string& input, const std::string& output,
                                         const NumberFormat& format, const TextDecoding& decoding,
                                         const MeasuredOptions& options, GapRule gaps,
                                         bool keepText);

// Converts input into the .vsdb data base output and returns the warnings. Throws LoadError
// naming the input, std::runtime_error naming the output, also when output is the input.
// Delimited text is read as a measured text with the choices given, and written without moving
// a value to another row (unless GapRule::Shift).
std::vector<std::string> convert(const std::string& input, const std::string& output,
                                 const NumberFormat& format, const TextDecoding& decoding,
                                 const MeasuredChoices& choices = {});

}  // namespace velkora::converter
