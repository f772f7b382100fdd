#include "data/text_limits.h"

#include "data/data_table.h"

namespace velkora {

LoadError unreadableText(const std::string& fileName, const std::string& problem) {
    return LoadError("\"" + fileName + "\" cannot be read: " + problem + ".");
}

std::string lineTooLong(std::size_t line) {
    return "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxFieldBytes) +
           " bytes, more than a cell may hold";
}

std::string fieldTooLong(std::size_t line) {
    return "line " + std::to_string(line) + " has a field longer than " +
           std::to_string(kMaxFieldBytes) + " bytes, more than a cell may hold";
}

std::string moreLinesThanRows() {
    return "it has more than " + std::to_string(DataTable::kMaxRows) +
           " lines, more than a table has rows";
}

}  // namespace velkora
