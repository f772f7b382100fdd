// The data table: a sparse store of text cells addressed by (column, row), both from 0.
// Row 0 holds the parameter names. The displayed size (the grid's column and row counts, each
// at least 1) is separate from what is stored: cells outside it stay stored and can be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkora {

// A text whose lines table columns share instead of copying them: what keeps it alive, and the
// text itself, which a NUL follows.
struct SharedText {
    std::shared_ptr<const void> owner;
    std::string_view text;
};
// Moves text where columns can share it.
SharedText shareText(std::string text);

class DataTable {
  public:
    // The largest displayed size accepted; larger declared sizes are refused by the readers.
    // The grid's headers and the column selectors cost memory for every displayed row and
    // column, so these bound what a tiny file can make the program allocate.
    static constexpr std::size_t kMaxColumns = 16'384;
    // The most rows: what this machine's memory holds at kBytesPerRow a row, never fewer than
    // kFewestMaxRows. setMaxRows lowers it (a test that reaches it); 0 gives it back.
    static constexpr std::size_t kFewestMaxRows = 10'000'000;
    static constexpr std::size_t kBytesPerRow = 40;  // its line, its cell's end, two doubles
    static std::size_t maxRows();
    static void setMaxRows(std::size_t rows);
    // The machine's memory that maxRows() follows, in bytes.
    static std::uint64_t memoryBytes();

    // One stored column: its cells from row 0 down, packed into one character buffer, or
    // consecutive lines of a text that the column shares instead of copying them.
    class Column {
      public:
        void reserve(std::size_t cells, std::size_t chars);
        void append(std::string_view text);
        void set(std::size_t row, std::string_view text);
        std::string_view at(std::size_t row) const;
        std::size_t size() const { return ends_.size(); }
        // The first row from `row` on whose cell is not empty, or size() when there is none.
        std::size_t nextFilledRow(std::size_t row) const;

        // Makes the column, which must be empty, take its cells from lines of text. Each
        // appendLine gives the next line, the one after the previous cell's line break; the
        // first is the line at offset firstLineAt.
        void shareLines(const SharedText& text, std::size_t firstLineAt);
        void appendLine(std::string_view line) {
            pushEnd(static_cast<std::size_t>(line.data() + line.size() - chars()));
        }
        // Gives back memory reserved for cells that did not come.
        void shrinkToFit() { ends_.shrink_to_fit(); }
        // Drops the cells from row `rows` on, when there are more.
        void truncate(std::size_t rows);

      private:
        const char* chars() const { return lines_ ? lines_ + linesBegin_ : chars_.data(); }
        void pushEnd(std::size_t end) {
            if (end > std::numeric_limits<std::uint32_t>::max()) tooLong();
            ends_.push_back(static_cast<std::uint32_t>(end));
        }
        [[noreturn]] static void tooLong();
        void stopSharing();

        std::string chars_;
        std::shared_ptr<const void> linesOwner_;        // keeps the shared text alive
        const char* lines_ = nullptr;                   // the shared text, when the cells are lines
        std::size_t linesBegin_ = 0;                    // where the first cell's line starts in it
        std::vector<std::uint32_t> ends_;               // end of each cell in chars()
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
    // The column's first row from `row` on whose cell is not empty, or storedRowCount(column):
    // a run of empty cells, such as the gap above one cell far down, is passed in one step.
    std::size_t nextFilledRow(std::size_t column, std::size_t row) const;

  private:
    std::vector<Column> columns_;
    std::size_t columnCount_ = 1;
    std::size_t rowCount_ = 1;
};

inline std::string_view DataTable::cell(std::size_t column, std::size_t row) const {
    return column < columns_.size() ? columns_[column].at(row) : std::string_view{};
}

inline std::string_view DataTable::Column::at(std::size_t row) const {
    if (row >= ends_.size()) return {};
    if (!rewritten_.empty()) {
        const auto it = rewritten_.find(row);
        if (it != rewritten_.end()) return it->second;
    }
    const char* const base = chars();
    std::size_t begin = 0;
    if (row > 0) {
        begin = ends_[row - 1];
        // Shared lines are separated by CR LF, LF or CR. The text's terminating NUL makes the
        // look past a CR at its very end safe.
        if (lines_) begin += base[begin] == '\r' && base[begin + 1] == '\n' ? 2 : 1;
    }
    return std::string_view(base + begin, ends_[row] - begin);
}

}  // namespace velkora
