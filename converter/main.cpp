// VELKORA_converter [--encoding NAME] INPUT [OUTPUT]: converts a workbook, a one-column .txt
// file or delimited text into a .vsdb data base. OUTPUT defaults to INPUT with the extension
// .vsdb.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/vsdb_writer.h"

namespace {

// Numbers are written and recognised with the decimal separator of the user's locale.
velkora::NumberFormat formatFromEnvironment() {
    std::setlocale(LC_NUMERIC, "");
    velkora::NumberFormat format;
    const std::lconv* conventions = std::localeconv();
    if (conventions != nullptr && conventions->decimal_point != nullptr &&
        conventions->decimal_point[0] != '\0' && conventions->decimal_point[1] == '\0')
        format.decimalSeparator = conventions->decimal_point[0];
    std::setlocale(LC_NUMERIC, "C");
    format.shortDate = "yyyy-MM-dd";
    format.shortTime = "HH:mm:ss";
    return format;
}

// The language of the user's messages is Russian: old texts are then taken as Windows-1251.
bool russianLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ru");
    }
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "Usage: VELKORA_converter [--encoding NAME] INPUT [OUTPUT]\n"
                 "Converts a workbook (.xlsx, .xls), a one-column .txt file or a\n"
                 "delimited text file (comma, semicolon or tab) into a .vsdb data base.\n"
                 "--encoding names the encoding of old text files that are not UTF-8:\n"
                 "Automatic (the default: Windows-1251 under a Russian locale, else\n"
                 "Windows-1252), UTF-8 (refuse them), Windows-1251, Windows-1252, KOI8-R\n"
                 "or CP866.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    velkora::TextDecoding decoding{velkora::TextEncoding::Automatic, russianLocale()};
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
    const std::string input = arguments[0];
    const std::string output =
        arguments.size() == 2 ? arguments[1]
                              : std::filesystem::path(input).replace_extension(".vsdb").string();
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error)) {
        std::fprintf(stderr, "VELKORA_converter: the output would replace the input \"%s\".\n",
                     input.c_str());
        return 1;
    }
    try {
        for (const std::string& warning :
             velkora::convertToVsdb(input, output, formatFromEnvironment(), decoding))
            std::fprintf(stderr, "VELKORA_converter: warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VELKORA_converter: %s\n", e.what());
        return 1;
    }
    return 0;
}
