// Reading the first worksheet of an .xls workbook (BIFF in an OLE2 compound file) with FreeXL.
#pragma once

#include <string>
#include <string_view>

#include "data/data_base.h"

namespace velkora {

// Whether the compound file's workbook stream starts with a password record (FILEPASS): the
// workbook is encrypted and cannot be read without the password.
bool isEncryptedXls(std::string_view bytes);

// Reads the workbook at path as readWorkbook describes. Throws std::runtime_error describing
// the problem; the caller names the file.
DataBase readXls(const std::string& path, const NumberFormat& format);

}  // namespace velkora
