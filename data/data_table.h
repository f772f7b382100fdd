// The data table: a sparse store of text cells addressed by (column, row), both from 0.
// Row 0 holds the parameter names. The displayed size (the grid's column and row counts, each
// at least 1) is separate from what is stored: cells outside it stay stored and can be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

class DataTable {
public:
    // The largest displayed size accepted; larger declared sizes are refused by the readers.
    // The grid's headers and the column selectors cost memory for every displayed row and
    // column, so these bound what a tiny file can make the program allocate.
    static constexpr std::size_t kMaxColumns = 16'384;
    static constexpr std::size_t kMaxRows = 10'000'000;

    // One stored column: its cells from row 0 down, packed into one character buffer.
    class Column {
    public:
        void reserve(std::size_t cells, std::size_t chars);
        void append(std::string_view text);
        void set(std::size_t row, std::string_view text);
        std::string_view at(std::size_t row) const;
        std::size_t size() const { return ends_.size(); }

    private:
        std::string chars_;
        std::vector<std::uint32_t> ends_;  // end of each cell in chars_
        std::map<std::size_t, std::string> rewritten_;  // cells written again after append
    };

    std::size_t columnCount() const { return columnCount_; }
    std::size_t rowCount() const { return rowCount_; }
    // Sets the displayed size; counts below 1 become 1. Throws std::length_error beyond the
    // maximum.
    void setDisplaySize(std::size_t columns, std::size_t rows);

    std::string_view cell(std::size_t column, std::size_t row) const;
    void setCell(std::size_t column, std::size_t row, std::string_view text);

    // Direct access for readers that write a column from top to bottom.
    Column& storedColumn(std::size_t column);
    std::size_t storedColumnCount() const { return columns_.size(); }
    std::size_t storedRowCount(std::size_t column) const;

private:
    std::vector<Column> columns_;
    std::size_t columnCount_ = 1;
    std::size_t rowCount_ = 1;
};

}  // namespace velkora
