#include "data/data_table.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>
#include <stdexcept>
#include <string>

namespace velkora {
namespace {

std::atomic<std::size_t> loweredMaxRows{0};

}  // namespace

SharedText shareText(std::string text) {
    auto owner = std::make_shared<const std::string>(std::move(text));
    const std::string_view view = *owner;
    return {std::move(owner), view};
}

std::uint64_t DataTable::memoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0
               ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
               : 0;
}

std::size_t DataTable::maxRows() {
    // Rows are counted in int by the windows' progress and point indices.
    static const std::size_t machine = static_cast<std::size_t>(
        std::clamp<std::uint64_t>(memoryBytes() / kBytesPerRow, kFewestMaxRows, INT_MAX));
    const std::size_t lowered = loweredMaxRows.load(std::memory_order_relaxed);
    return lowered != 0 ? std::min(lowered, machine) : machine;
}

void DataTable::setMaxRows(std::size_t rows) {
    loweredMaxRows.store(rows, std::memory_order_relaxed);
}

void DataTable::Column::reserve(std::size_t cells, std::size_t chars) {
    ends_.reserve(cells);
    chars_.reserve(chars);
}

void DataTable::Column::tooLong() {
    throw std::length_error("a column holds more than 4 GiB of text");
}

void DataTable::Column::append(std::string_view text) {
    if (lines_) stopSharing();
    chars_.append(text);
    pushEnd(chars_.size());
}

void DataTable::Column::set(std::size_t row, std::string_view text) {
    if (row >= ends_.size() && lines_) stopSharing();
    if (ends_.size() < row) {  // the gap reads as empty
        pushEnd(chars_.size());
        ends_.resize(row, ends_.back());
    }
    if (row == ends_.size()) {
        append(text);
    } else {
        rewritten_[row] = std::string(text);
    }
}

void DataTable::Column::shareLines(const SharedText& text, std::size_t firstLineAt) {
    if (!ends_.empty()) throw std::logic_error("only an empty column can share lines");
    chars_.clear();
    linesOwner_ = text.owner;
    lines_ = text.text.data();
    linesBegin_ = firstLineAt;
}

void DataTable::Column::truncate(std::size_t rows) {
    if (rows >= ends_.size()) return;
    ends_.resize(rows);
    if (!lines_) chars_.resize(rows == 0 ? 0 : ends_.back());
    rewritten_.erase(rewritten_.lower_bound(rows), rewritten_.end());
}

// Copies the shared lines into the column's own buffer, so that cells can be appended.
void DataTable::Column::stopSharing() {
    std::string own;
    std::vector<std::uint32_t> ends;
    ends.reserve(ends_.size() + 1);
    for (std::size_t row = 0; row < ends_.size(); ++row) {
        own.append(at(row));
        ends.push_back(static_cast<std::uint32_t>(own.size()));
    }
    chars_ = std::move(own);
    ends_ = std::move(ends);
    linesOwner_.reset();
    lines_ = nullptr;
    linesBegin_ = 0;
}

std::size_t DataTable::Column::nextFilledRow(std::size_t row) const {
    if (lines_ || !rewritten_.empty()) {
        while (row < size() && at(row).empty()) ++row;
        return std::min(row, size());
    }
    // In the column's own buffer an empty cell ends where the one before it ends: a run of
    // empty cells is a run of equal ends.
    if (row >= ends_.size()) return ends_.size();
    const std::uint32_t previous = row == 0 ? 0 : ends_[row - 1];
    while (row < ends_.size() && ends_[row] == previous) ++row;
    return row;
}

void DataTable::setDisplaySize(std::size_t columns, std::size_t rows) {
    if (columns > kMaxColumns || rows > maxRows())
        throw std::length_error("a table of " + std::to_string(columns) + " columns and " +
                                std::to_string(rows) + " rows is larger than can be shown (" +
                                std::to_string(kMaxColumns) + " columns, " +
                                std::to_string(maxRows()) + " rows at most)");
    columnCount_ = columns < 1 ? 1 : columns;
    rowCount_ = rows < 1 ? 1 : rows;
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

std::size_t DataTable::nextFilledRow(std::size_t column, std::size_t row) const {
    return column < columns_.size() ? columns_[column].nextFilledRow(row) : 0;
}

}  // namespace velkora
