// VELKORA_converter INPUT [OUTPUT]: converts a workbook, a one-column .txt file or delimited
// text into a .vsdb data base. OUTPUT defaults to INPUT with the extension .vsdb.
#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "data/text_file.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr,
                     "Usage: VELKORA_converter INPUT [OUTPUT]\n"
                     "Converts a workbook (.xlsx, .xls), a one-column .txt file or a\n"
                     "delimited text file (comma, semicolon or tab) into a .vsdb data base.\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output =
        argc == 3 ? argv[2] : std::filesystem::path(input).replace_extension(".vsdb").string();
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error)) {
        std::fprintf(stderr, "VELKORA_converter: the output would replace the input \"%s\".\n",
                     input.c_str());
        return 1;
    }
    try {
        const velkora::VsdbText vsdb = velkora::convertToVsdb(input, formatFromEnvironment());
        for (const std::string& warning : vsdb.warnings)
            std::fprintf(stderr, "VELKORA_converter: warning: %s\n", warning.c_str());
        velkora::writeTextFileAtomically(output, vsdb.content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VELKORA_converter: %s\n", e.what());
        return 1;
    }
    return 0;
}
