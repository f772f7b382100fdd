// Loading a data base: a .vsdb file, a one-column .txt file or a workbook.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_table.h"
#include "data/number_format.h"

namespace velkora {

// The table of a data base and its size as the reader set it (DbColCount, DbRowCount). The
// table's displayed size may differ: counts below 1 are shown as 1, and a workbook's grid
// has two empty rows more than its sheet.
struct DataBase {
    DataTable table;
    std::size_t dbColCount = 0;
    std::size_t dbRowCount = 0;
};

enum class DataBaseKind { Workbook, Vsdb, Text };

// The kind chosen by the open dialog's filter index (1 workbooks, 2 .vsdb, 3 .txt).
std::optional<DataBaseKind> kindForFilterIndex(int filterIndex);

// Readers on text already decoded to UTF-8. fileName is used in messages only. They throw
// LoadError with a message naming the file and the problem.
DataBase readVsdb(std::string_view text, const NumberFormat& format, const std::string& fileName);
DataBase readTextColumn(std::string_view text, const std::string& fileName);

// Reads the file with the reader of the given kind. Throws LoadError.
DataBase loadDataBase(const std::string& path, DataBaseKind kind, const NumberFormat& format);

// Reads a column-major cell list (the body of .vsdb and project files) into table starting
// with the first line at (0, 0). Lines that are numbers continue the current column; any
// other line starts the next column as its header.
void readColumnMajorCells(std::string_view lines, const NumberFormat& format, DataTable& table);

}  // namespace velkora
