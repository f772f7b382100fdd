// Delimited text (CSV): fields separated by a comma, a semicolon or a tab, quoted fields as
// RFC 4180 has them ("a ""quoted"" word", delimiters and line breaks inside quotes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkora {

using TextRows = std::vector<std::vector<std::string>>;

// The delimiter of a text: among tab, semicolon and comma (in that order of preference) the
// first one that appears outside quotes on every one of the first lines; a comma when none does.
char detectDelimiter(std::string_view text);

// The records of the text. Lines end with CR LF, LF or CR; a line break at the end adds no
// record. A quote that is never closed runs to the end of the text.
TextRows readDelimitedText(std::string_view text, char delimiter);

}  // namespace velkora
