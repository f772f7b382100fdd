#include "converter/conversion.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include <fstream>

#include "data/atomic_file.h"
#include "data/load_error.h"
#include "data/number_table_conversion.h"
#include "data/vsdb_writer.h"
#include "data/workbook_reader.h"

namespace velkora::converter {

NumberFormat formatFromEnvironment() {
    std::setlocale(LC_NUMERIC, "");
    NumberFormat format;
    const std::lconv* conventions = std::localeconv();
    if (conventions != nullptr && conventions->decimal_point != nullptr &&
        conventions->decimal_point[0] != '\0' && conventions->decimal_point[1] == '\0')
        format.decimalSeparator = conventions->decimal_point[0];
    std::setlocale(LC_NUMERIC, "C");
    format.shortDate = "yyyy-MM-dd";
    format.shortTime = "HH:mm:ss";
    return format;
}

bool russianLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ru");
    }
    return false;
}

std::string defaultOutputPath(const std::string& input) {
    return std::filesystem::path(input).replace_extension(".vsdb").string();
}

namespace {

constexpr std::size_t kHeadBytes = 1 << 20;

// The column a --time-column names: its number from 1 or its name.
std::optional<std::size_t> namedColumn(const std::string& input, const std::string& name,
                                       const MeasuredOptions& options,
                                       const TextDecoding& decoding) {
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
        return std::stoul(name) - 1;
    MeasuredOptions head = options;
    head.timeColumn.reset();
    head.otherLength = OtherLengthRows::Keep;
    bool atEnd = false;
    const MeasuredImport names =
        readMeasuredText(readTextHead(input, kHeadBytes, decoding, atEnd), head, "head");
    for (std::size_t c = 0; c < names.db.dbColCount; ++c)
        if (names.db.table.cell(c, 0) == name) return c;
    throw LoadError("There is no column \"" + name + "\" for --time-column.");
}

}  // namespace

// A workbook or a .txt file goes through the converter as before; anything else is measured text.
bool isMeasuredText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    if (startsLikeWorkbook(std::string_view(head, static_cast<std::size_t>(in.gcount()))))
        return false;
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension != ".txt";
}

MeasuredOptions measuredOptions(const std::string& input, const TextDecoding& decoding,
                                const MeasuredChoices& choices) {
    bool atEnd = false;
    const std::string head = readTextHead(input, kHeadBytes, decoding, atEnd);
    MeasuredGuess guess = guessMeasuredLayout(head, atEnd);
    MeasuredOptions& o = guess.options;
    if (choices.delimiter) o.delimiter = *choices.delimiter;
    if (choices.namesLine) o.namesLine = *choices.namesLine;
    if (choices.noNames) o.noNames = true;
    if (choices.skipAfterNames) {
        o.unitsRow = o.unitsRow && *choices.skipAfterNames > 0;
        o.skipAfterNames = *choices.skipAfterNames;
    }
    if (choices.decimal) o.decimal = *choices.decimal;
    if (choices.thousands) o.thousands = *choices.thousands;
    o.missing.insert(o.missing.end(), choices.missing.begin(), choices.missing.end());
    if (choices.timeColumn) {
        o.timeColumn.reset();
        o.timeOfDayColumn.reset();
        o.timeParts.clear();
        if (*choices.timeColumn != "none")
            o.timeColumn = namedColumn(input, *choices.timeColumn, o, decoding);
        if (o.timeColumn && o.timeFormat.empty() && !choices.timeFormat)
            throw LoadError("Give the form of the times in column " +
                            std::to_string(*o.timeColumn + 1) + " with --time-format.");
    }
    if (choices.timeFormat) o.timeFormat = *choices.timeFormat;
    if (choices.timeZone) o.timeZone = *choices.timeZone == "file" ? "" : *choices.timeZone;
    if (choices.shortRows) o.otherLength = *choices.shortRows;
    if (choices.interval) o.interval = *choices.interval;
    o.keepText = choices.keepText;
    const bool separatorsChosen = choices.decimal || choices.thousands;
    if (!guess.questions.empty() && !separatorsChosen)
        throw LoadError("\"" + std::filesystem::path(input).filename().string() +
                        "\" cannot be read without a choice: " + guess.questions.front() +
                        " Give --decimal and --thousands.");
    return o;
}

std::vector<std::string> convert(const std::string& input, const std::string& output,
                                 const NumberFormat& format, const TextDecoding& decoding,
                                 const MeasuredChoices& choices) {
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw std::runtime_error("the output would replace the input \"" + input + "\".");
    if (!isMeasuredText(input))
        return convertToVsdb(input, output, format, decoding, choices.interval.value_or(0.0));
    return convertMeasured(input, output, format, decoding,
                           measuredOptions(input, decoding, choices), choices.gaps,
                           choices.keepText);
}

std::vector<std::string> convertMeasured(const std::string& input, const std::string& output,
                                         const NumberFormat& format, const TextDecoding& decoding,
                                         const MeasuredOptions& options, GapRule gaps,
                                         bool keepText) {
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw std::runtime_error("the output would replace the input \"" + input + "\".");
    MeasuredOptions o = options;
    o.keepText = keepText;
    if (auto warnings = convertNumberTable(input, output, o, gaps, format))
        return std::move(*warnings);
    MeasuredImport read = readMeasuredFile(input, o, decoding);
    std::vector<std::string> warnings = std::move(read.warnings);
    const DataBase ready = vsdbReady(read.db, gaps, keepText, warnings);
    AtomicFile file(output);
    writeVsdb(ready, format, NumberFormat{'.', false}, file, warnings);
    file.commit();
    return warnings;
}

}  // namespace velkora::converter
