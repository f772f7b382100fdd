// Writing a table as a .vsdb data base, and converting other data bases into one.
#pragma once

#include <string>
#include <vector>

#include "data/data_base.h"
#include "data/text_file.h"
#include "data/text_sink.h"

namespace velkora {

// Writes the .vsdb text of the table's first dbColCount columns and dbRowCount rows to out,
// every line ended by CR LF: the two counts, then each column's header and its non-empty cells
// from the top, as project files write their cells. Its cost follows the cells stored, not the
// table's extent. Cells that `cells` reads as numbers are written with format's decimal
// separator, so that the file keeps the locale's.
//
// Where reading the text back with format would give another table, a warning naming the
// column is added to warnings (a few in full per column and kind, then their count): a header
// that reads as a number continues the previous column; a cell that is not a number starts a
// new column; empty cells left out move the values below them up; line breaks inside a cell are
// written as spaces.
void writeVsdb(const DataBase& db, const NumberFormat& format, const NumberFormat& cells,
               TextSink& out, std::vector<std::string>& warnings);

// Reads a workbook (recognised by its content), a one-column .txt file or delimited text (any
// other name) and writes it as a .vsdb data base to outputPath through an AtomicFile, so that
// the file replaced stays whole until the new one is complete. Text files are decoded as
// decoding says; in delimited text with the comma as delimiter only the point reads as a
// decimal separator. Returns the warnings of reading and writing. Throws LoadError naming the
// input and the problem, or std::runtime_error naming the output. A positive interval is kept
// as the data base's sampling interval (seconds per sample).
std::vector<std::string> convertToVsdb(const std::string& inputPath, const std::string& outputPath,
                                       const NumberFormat& format,
                                       const TextDecoding& decoding = {}, double interval = 0.0);

}  // namespace velkora
