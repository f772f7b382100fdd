#include "data/text_limits.h"

#include <cstdint>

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

namespace {

std::string memoryText() {
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    return std::to_string((DataTable::memoryBytes() + kGiB / 2) / kGiB) + " GB of memory";
}

}  // namespace

std::string moreLinesThanRows() {
    return "it has more than " + std::to_string(DataTable::maxRows()) +
           " lines, more than a table has rows in this machine's " + memoryText();
}

std::string rowLimitText() {
    return std::to_string(DataTable::maxRows()) + " at most in this machine's " + memoryText();
}

}  // namespace velkora
