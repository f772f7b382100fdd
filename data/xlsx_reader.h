// Reading the first worksheet of an .xlsx workbook (a zip package of XML parts).
#pragma once

#include <string>
#include <string_view>

#include "data/data_base.h"

namespace velkora {

// A sheet's largest extent.
constexpr std::size_t kMaxSheetRows = 1'048'576;
constexpr std::size_t kMaxSheetColumns = 16'384;

// Reads the workbook held in bytes as readWorkbook describes. Throws std::runtime_error (or
// std::length_error, std::bad_alloc) describing the problem; the caller names the file.
DataBase readXlsx(std::string_view bytes, const NumberFormat& format);

// The same for the workbook in the file at path, read as its parts are read (never whole).
DataBase readXlsxFile(const std::string& path, const NumberFormat& format);

}  // namespace velkora
