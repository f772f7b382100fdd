// What the converter's command line and its window share: the number format and the language
// of the user's environment, the default output name and one conversion.
#pragma once

#include <string>
#include <vector>

#include "data/number_format.h"
#include "data/text_file.h"

namespace velkora::converter {

// Numbers are written and recognised with the decimal separator of the user's locale.
// Not thread-safe (it sets the C locale for a moment): call it before starting a conversion.
NumberFormat formatFromEnvironment();

// The language of the user's messages is Russian: old texts are then taken as Windows-1251.
bool russianLocale();

// INPUT with the extension .vsdb.
std::string defaultOutputPath(const std::string& input);

// Converts input into the .vsdb data base output and returns the warnings. Throws LoadError
// naming the input, std::runtime_error naming the output, also when output is the input.
std::vector<std::string> convert(const std::string& input, const std::string& output,
                                 const NumberFormat& format, const TextDecoding& decoding);

}  // namespace velkora::converter
