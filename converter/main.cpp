// VELKORA_converter [--encoding NAME] [OPTIONS] INPUT [OUTPUT]: converts a workbook, a
// one-column .txt file or a measured text into a .vsdb data base. OUTPUT defaults to INPUT with
// the extension .vsdb. Without arguments it opens a window to pick them; --help and --version
// answer and end, an unknown option gives the usage and exit status 2.
// VELKORA_converter --sql CONNINFO QUERY [OUTPUT]: writes the result of a query (OUTPUT
// defaults to query.vsdb).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "app/command_line.h"
#include "companions/companion_form.h"
#include "converter/conversion.h"
#include "converter/converter_window.h"
#include "converter/sql_conversion.h"
#include "data/time_base.h"

namespace {

using velkora::converter::MeasuredChoices;

constexpr const char* kUsage =
    "Usage: VELKORA_converter [--encoding NAME] [OPTIONS] INPUT [OUTPUT]\n"
    "       VELKORA_converter --sql CONNINFO QUERY [OUTPUT]\n"
    "       VELKORA_converter [--help] [--version]\n";

constexpr const char* kHelp =
    "Usage: VELKORA_converter [--encoding NAME] [OPTIONS] INPUT [OUTPUT]\n"
    "Converts a workbook (.xlsx, .xls), a one-column .txt file or a\n"
    "measured text (CSV, TSV, columns aligned by blanks) into a .vsdb data base.\n"
    "OUTPUT defaults to INPUT with the extension .vsdb.\n"
    "Without arguments it opens a window to pick the files.\n"
    "\n"
    "Usage: VELKORA_converter --sql CONNINFO QUERY [OUTPUT]\n"
    "Writes the result of the SELECT QUERY as a .vsdb data base (OUTPUT,\n"
    "query.vsdb by default). CONNINFO is a PostgreSQL connection string or\n"
    "URI (\"host=... port=... dbname=...\", \"postgresql://...\"; passwords\n"
    "from ~/.pgpass or PGPASSFILE) or sqlite:PATH.\n"
    "\n"
    "Options:\n"
    "  --encoding NAME  the encoding of old text files that are not UTF-8:\n"
    "                   Automatic (the default: Windows-1251 under a Russian\n"
    "                   locale, else Windows-1252), UTF-8 (refuse them),\n"
    "                   Windows-1251, Windows-1252, KOI8-R or CP866\n"
    "A measured text's layout is guessed; these options choose it instead:\n"
    "  --delimiter comma|semicolon|tab|blanks|pipe|CHAR\n"
    "  --header-line N|none   the line of the names (from 1), or no names\n"
    "  --skip N               lines after the names that are not rows\n"
    "  --decimal CHAR         the decimal separator\n"
    "  --thousands CHAR|none  the thousands separator\n"
    "  --missing A,B,...      markers of missing values besides NA, NaN, -, ...\n"
    "  --time-column N|NAME|none  --time-format PATTERN (yyyy-MM-dd HH:mm:ss.f,\n"
    "                         dd.MM.yyyy, unix-s, unix-ms, unix-us, unix-ns, ...)\n"
    "  --time-zone file|UTC|local|ZONE  the zone of times written without one\n"
    "  --interval SECONDS     seconds per sample without a time column (0.004, 4ms,\n"
    "                         250Hz); also for a workbook or a .txt file\n"
    "  --text-columns keep|drop    (drop: the default)\n"
    "  --short-rows pad|skip|refuse (pad: the default)\n"
    "  --gaps drop-rows|fill-previous|fill-linear|refuse|shift\n"
    "                         (drop-rows: the default; shift moves values up)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "      --                 the next arguments are files, also when they start with '-'\n"
    "\n"
    "Exit status: 0 when the data base was written, 1 when the conversion failed,\n"
    "2 for a wrong command line.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return velkora::kUsageStatus;
}

int runQuery(const std::vector<std::string>& arguments) {
    if (arguments.size() < 3 || arguments.size() > 4) return usage();
    // Qt's SQLite driver is a plug-in, which needs an application object to be found.
    int argc = 1;
    char name[] = "VELKORA_converter";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    const std::string output = arguments.size() == 4 ? arguments[3] : "query.vsdb";
    try {
        for (const std::string& warning : velkora::converter::convertQuery(
                 arguments[1], arguments[2], output, velkora::converter::formatFromEnvironment()))
            std::fprintf(stderr, "VELKORA_converter: warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VELKORA_converter: %s\n", e.what());
        return 1;
    }
    return 0;
}

// A value that is one character, or one of the names given for characters.
std::optional<char> characterOf(const std::string& value) {
    static const std::pair<const char*, char> kNames[] = {
        {"comma", ','}, {"semicolon", ';'}, {"tab", '\t'},  {"blanks", velkora::kBlanks},
        {"pipe", '|'},  {"point", '.'},     {"none", '\0'}, {"space", ' '}};
    for (const auto& [name, c] : kNames)
        if (value == name) return c;
    if (value == "\\t") return '\t';
    if (value.size() == 1) return value[0];
    return std::nullopt;
}

// A character or its name, when it is one of allowed.
std::optional<char> separatorOf(const std::string& value, const std::string& allowed) {
    const std::optional<char> c = characterOf(value);
    if (!c || allowed.find(*c) == std::string::npos) return std::nullopt;
    return c;
}

std::optional<std::size_t> countOf(const std::string& value) {
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoul(value);
}

std::vector<std::string> splitAtCommas(const std::string& value) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t comma; (comma = value.find(',', at)) != std::string::npos; at = comma + 1)
        parts.push_back(value.substr(at, comma - at));
    parts.push_back(value.substr(at));
    return parts;
}

// Sets the choice an option names; false when the option or its value is not known.
bool choose(const std::string& option, const std::string& value, MeasuredChoices& c) {
    using velkora::GapRule;
    using velkora::OtherLengthRows;
    if (option == "--delimiter") return (c.delimiter = characterOf(value)).has_value();
    if (option == "--decimal") return (c.decimal = separatorOf(value, ".,")).has_value();
    if (option == "--thousands")
        return (c.thousands = separatorOf(value, std::string(",. '") + '\0')).has_value();
    if (option == "--missing") {
        c.missing = splitAtCommas(value);
        return true;
    }
    if (option == "--header-line") {
        if (value == "none") return c.noNames = true;
        const std::optional<std::size_t> line = countOf(value);
        if (!line || *line == 0) return false;
        c.namesLine = *line - 1;
        return true;
    }
    if (option == "--skip") return (c.skipAfterNames = countOf(value)).has_value();
    if (option == "--time-column") return !(c.timeColumn = value)->empty();
    if (option == "--time-format") return !(c.timeFormat = value)->empty();
    if (option == "--time-zone") return !(c.timeZone = value)->empty();
    if (option == "--interval") return (c.interval = velkora::intervalSeconds(value)).has_value();
    if (option == "--text-columns") {
        c.keepText = value == "keep";
        return value == "keep" || value == "drop";
    }
    if (option == "--short-rows") {
        static const std::pair<const char*, OtherLengthRows> kRules[] = {
            {"pad", OtherLengthRows::Keep},
            {"skip", OtherLengthRows::Skip},
            {"refuse", OtherLengthRows::Refuse}};
        for (const auto& [name, rule] : kRules)
            if (value == name) return (c.shortRows = rule).has_value();
        return false;
    }
    if (option == "--gaps") {
        static const std::pair<const char*, GapRule> kRules[] = {
            {"drop-rows", GapRule::DropRows},
            {"fill-previous", GapRule::FillPrevious},
            {"fill-linear", GapRule::FillLinear},
            {"refuse", GapRule::Refuse},
            {"shift", GapRule::Shift}};
        for (const auto& [name, rule] : kRules)
            if (value == name) {
                c.gaps = rule;
                return true;
            }
        return false;
    }
    return false;
}

int runCommandLine(std::vector<std::string> arguments) {
    if (!arguments.empty() && arguments.front() == "--sql") return runQuery(arguments);
    velkora::TextDecoding decoding{velkora::TextEncoding::Automatic,
                                   velkora::converter::russianLocale()};
    MeasuredChoices choices;
    bool optionsEnded = false;
    while (!arguments.empty() && arguments.front().starts_with("--")) {
        if (arguments.front() == "--") {
            arguments.erase(arguments.begin());
            optionsEnded = true;
            break;
        }
        if (arguments.size() < 2) return usage();
        const std::string option = arguments[0], value = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
        if (option == "--encoding") {
            const auto encoding = velkora::encodingNamed(value);
            if (!encoding) {
                std::fprintf(stderr, "VELKORA_converter: unknown encoding \"%s\".\n",
                             value.c_str());
                return usage();
            }
            decoding.oldFiles = *encoding;
        } else if (!choose(option, value, choices)) {
            std::fprintf(stderr, "VELKORA_converter: unknown option or value: %s %s\n",
                         option.c_str(), value.c_str());
            return usage();
        }
    }
    for (const std::string& argument : arguments)
        if (!optionsEnded && velkora::isOption(argument)) {
            std::fprintf(stderr, "VELKORA_converter: unknown option \"%s\".\n", argument.c_str());
            return usage();
        }
    if (arguments.empty() || arguments.size() > 2) return usage();
    const std::string& input = arguments[0];
    const std::string output =
        arguments.size() == 2 ? arguments[1] : velkora::converter::defaultOutputPath(input);
    try {
        for (const std::string& warning : velkora::converter::convert(
                 input, output, velkora::converter::formatFromEnvironment(), decoding, choices))
            std::fprintf(stderr, "VELKORA_converter: warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VELKORA_converter: %s\n", e.what());
        return 1;
    }
    return 0;
}

// A window can be shown: a display, or a platform the user chose for Qt.
bool windowPossible() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    velkora::keepToolkitQuiet();
    if (argc <= 1) {
        if (windowPossible()) return velkora::converter::runWindow(argc, argv);
        std::fprintf(stderr, "VELKORA_converter: there is no display for its window.\n");
        return usage();
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (const auto status =
            velkora::answerHelpOrVersion(arguments, "VELKORA_converter", kHelp, stdout))
        return *status;
    return runCommandLine(std::move(arguments));
}
