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

// Whether a file that starts with head (8 bytes are enough) is read as a workbook: a zip
// package, an OLE2 compound file or a bare BIFF stream.
bool startsLikeWorkbook(std::string_view head);

// The same as readWorkbook for a workbook held in memory; fileName is used in messages only.
DataBase readWorkbookBytes(std::string_view bytes, const NumberFormat& format,
                           const std::string& fileName);

}  // namespace velkora
