// What a line of a text data base may hold, and the messages that refuse more. The window's
// readers and the converter share them, so that both name a file's problem in the same words.
#pragma once

#include <cstddef>
#include <string>

#include "data/load_error.h"

namespace velkora {

// A cell of this many bytes is no measured value or name.
inline constexpr std::size_t kMaxFieldBytes = 1 << 20;

// "\"fileName\" cannot be read: problem."
LoadError unreadableText(const std::string& fileName, const std::string& problem);

// The problems: line (from 1) longer than kMaxFieldBytes, as one cell or as a field of it;
// more lines than a table has rows.
std::string lineTooLong(std::size_t line);
std::string fieldTooLong(std::size_t line);
std::string moreLinesThanRows();

// "N at most in this machine's M GB of memory": the table's row limit and why it is that.
std::string rowLimitText();

}  // namespace velkora
