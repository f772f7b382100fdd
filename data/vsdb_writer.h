// Writing a table as a .vsdb data base, and converting other data bases into one.
#pragma once

#include <string>
#include <vector>

#include "data/data_base.h"
#include "data/delimited_text.h"

namespace velkora {

struct VsdbText {
    std::string content;                // every line ended by CR LF
    std::vector<std::string> warnings;  // where reading content back gives another table
};

// The .vsdb text of the table's first dbColCount columns and dbRowCount rows: the two counts,
// then each column's header and its cells down to its last non-empty one. Cells that `cells`
// reads as numbers are written with format's decimal separator, so that the file keeps the
// locale's. A .vsdb column ends at any cell that is not a number as format reads the file back,
// and a header that is a number continues the previous column, so each such place gets a
// warning naming the column; line breaks inside a cell are written as spaces, with a warning.
VsdbText writeVsdb(const DataBase& db, const NumberFormat& format, const NumberFormat& cells);
// The same with the cells read as format reads them.
VsdbText writeVsdb(const DataBase& db, const NumberFormat& format);

// The table of delimited text records: the first record holds the headers. Records with another
// number of fields than the first add a warning to warnings.
DataBase tableFromRecords(const TextRows& records, std::vector<std::string>& warnings);

// Reads a workbook (recognised by its content), a one-column .txt file or delimited text (any
// other name) and encodes it as .vsdb text; text files are decoded as decoding says. In
// delimited text with the comma as delimiter only the point reads as a decimal separator.
// Throws LoadError naming the file and the problem.
VsdbText convertToVsdb(const std::string& inputPath, const NumberFormat& format,
                       const TextDecoding& decoding = {});

}  // namespace velkora
