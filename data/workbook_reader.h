// Reading the first worksheet of an .xlsx or .xls workbook, from A1 to its last used cell,
// every value as text. The format is recognised by the file's content, not its name.
#pragma once

#include <string>
#include <string_view>

#include "data/data_base.h"

namespace velkora {

// Sheet row r and column c (from 1) become cell (c - 1, r - 1); dbRowCount and dbColCount
// are the last used cell's row and column, and the table shows two empty rows more. Throws
// LoadError naming the file and the problem.
DataBase readWorkbook(const std::string& path, const NumberFormat& format);

// The same for a workbook held in memory; fileName is used in messages only.
DataBase readWorkbookBytes(std::string_view bytes, const NumberFormat& format,
                           const std::string& fileName);

}  // namespace velkora
