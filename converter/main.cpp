// VELKORA_converter [--encoding NAME] INPUT [OUTPUT]: converts a workbook, a one-column .txt
// file or delimited text into a .vsdb data base. OUTPUT defaults to INPUT with the extension
// .vsdb. Without arguments it opens a window to pick them.
// VELKORA_converter --sql CONNINFO QUERY [OUTPUT]: writes the result of a query (OUTPUT
// defaults to query.vsdb).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "companions/companion_form.h"
#include "converter/conversion.h"
#include "converter/converter_window.h"
#include "converter/sql_conversion.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "Usage: VELKORA_converter [--encoding NAME] INPUT [OUTPUT]\n"
                 "Converts a workbook (.xlsx, .xls), a one-column .txt file or a\n"
                 "delimited text file (comma, semicolon or tab) into a .vsdb data base.\n"
                 "--encoding names the encoding of old text files that are not UTF-8:\n"
                 "Automatic (the default: Windows-1251 under a Russian locale, else\n"
                 "Windows-1252), UTF-8 (refuse them), Windows-1251, Windows-1252, KOI8-R\n"
                 "or CP866.\n"
                 "Without arguments it opens a window to pick the files.\n"
                 "\n"
                 "Usage: VELKORA_converter --sql CONNINFO QUERY [OUTPUT]\n"
                 "Writes the result of the SELECT QUERY as a .vsdb data base (OUTPUT,\n"
                 "query.vsdb by default). CONNINFO is a PostgreSQL connection string or\n"
                 "URI (\"host=... port=... dbname=...\", \"postgresql://...\"; passwords\n"
                 "from ~/.pgpass or PGPASSFILE) or sqlite:PATH.\n");
    return 2;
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

int runCommandLine(std::vector<std::string> arguments) {
    if (!arguments.empty() && arguments.front() == "--sql") return runQuery(arguments);
    velkora::TextDecoding decoding{velkora::TextEncoding::Automatic,
                                   velkora::converter::russianLocale()};
    if (!arguments.empty() && arguments.front() == "--encoding") {
        if (arguments.size() < 2) return usage();
        const auto encoding = velkora::encodingNamed(arguments[1]);
        if (!encoding) {
            std::fprintf(stderr, "VELKORA_converter: unknown encoding \"%s\".\n",
                         arguments[1].c_str());
            return usage();
        }
        decoding.oldFiles = *encoding;
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.empty() || arguments.size() > 2) return usage();
    const std::string& input = arguments[0];
    const std::string output =
        arguments.size() == 2 ? arguments[1] : velkora::converter::defaultOutputPath(input);
    try {
        for (const std::string& warning : velkora::converter::convert(
                 input, output, velkora::converter::formatFromEnvironment(), decoding))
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
    return runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
