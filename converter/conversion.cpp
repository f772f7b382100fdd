#include "converter/conversion.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "data/vsdb_writer.h"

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

std::vector<std::string> convert(const std::string& input, const std::string& output,
                                 const NumberFormat& format, const TextDecoding& decoding) {
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error))
        throw std::runtime_error("the output would replace the input \"" + input + "\".");
    return convertToVsdb(input, output, format, decoding);
}

}  // namespace velkora::converter
