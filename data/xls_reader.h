// Reading the first worksheet of an .xls workbook: BIFF5/7 or BIFF8 records in an OLE2
// compound file, or the bare BIFF2, BIFF3 or BIFF4 stream that Excel 2.1 to 4.0 write.
#pragma once

#include <string_view>

#include "data/data_base.h"

namespace velkora {

// Whether bytes start as a bare BIFF stream does: with the BOF record of a sheet or workbook.
bool startsWithBiffRecord(std::string_view bytes);

// Reads the workbook held in bytes, a compound file or a bare BIFF stream, as readWorkbook
// describes. Throws std::runtime_error (or std::length_error) describing the problem; the
// caller names the file.
DataBase readXls(std::string_view bytes, const NumberFormat& format);

}  // namespace velkora
