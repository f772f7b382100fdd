#include "data/data_table.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace velkora {

void DataTable::Column::reserve(std::size_t cells, std::size_t chars) {
    ends_.reserve(cells);
    chars_.reserve(chars);
}

void DataTable::Column::append(std::string_view text) {
    if (chars_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("a column holds more than 4 GiB of text");
    chars_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
}

void DataTable::Column::set(std::size_t row, std::string_view text) {
    while (ends_.size() < row) ends_.push_back(static_cast<std::uint32_t>(chars_.size()));  // the gap reads as empty
    if (row == ends_.size()) {
        append(text);
    } else {
        rewritten_[row] = std::string(text);
    }
}

std::string_view DataTable::Column::at(std::size_t row) const {
    if (row >= ends_.size()) return {};
    if (!rewritten_.empty()) {
        const auto it = rewritten_.find(row);
        if (it != rewritten_.end()) return it->second;
    }
    const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(chars_).substr(begin, ends_[row] - begin);
}

void DataTable::setDisplaySize(std::size_t columns, std::size_t rows) {
    if (columns > kMaxColumns || rows > kMaxRows)
        throw std::length_error("a table of " + std::to_string(columns) + " columns and " +
                                std::to_string(rows) + " rows is larger than can be shown (" +
                                std::to_string(kMaxColumns) + " columns, " +
                                std::to_string(kMaxRows) + " rows at most)");
    columnCount_ = columns < 1 ? 1 : columns;
    rowCount_ = rows < 1 ? 1 : rows;
}

std::string_view DataTable::cell(std::size_t column, std::size_t row) const {
    return column < columns_.size() ? columns_[column].at(row) : std::string_view{};
}

void DataTable::setCell(std::size_t column, std::size_t row, std::string_view text) {
    storedColumn(column).set(row, text);
}

DataTable::Column& DataTable::storedColumn(std::size_t column) {
    if (column >= columns_.size()) columns_.resize(column + 1);
    return columns_[column];
}

std::size_t DataTable::storedRowCount(std::size_t column) const {
    return column < columns_.size() ? columns_[column].size() : 0;
}

}  // namespace velkora
