// Loading a data base: a .vsdb file, a one-column .txt file or a workbook.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"
#include "data/number_format.h"
#include "data/text_file.h"
#include "data/time_base.h"

namespace velkora {

// The table of a data base and its size as the reader set it (DbColCount, DbRowCount). The
// table's displayed size may differ: counts below 1 are shown as 1, and a workbook's grid
// has two empty rows more than its sheet.
struct DataBase {
    DataTable table;
    std::size_t dbColCount = 0;
    std::size_t dbRowCount = 0;
    // Per column, when the reader knows more than its cells (a measured text, a .vsdb with
    // notes); empty means every column is a number column without a unit.
    std::vector<ColumnInfo> columns;
    TimeBase timeBase;
    // Empty cells among a column's values are gaps that keep the rows below in place (a
    // measured text); otherwise a column's series ends at its first empty cell.
    bool keepsGaps = false;

    const ColumnInfo& columnInfo(std::size_t column) const {
        static const ColumnInfo kNumber;
        return column < columns.size() ? columns[column] : kNumber;
    }
};

enum class DataBaseKind { Workbook, Vsdb, Text, Measured };

// The kind chosen by the open dialog's filter index (1 workbooks, 2 .vsdb, 3 .txt, 4 measured
// data), and the index of a kind's filter.
std::optional<DataBaseKind> kindForFilterIndex(int filterIndex);
int filterIndexForKind(DataBaseKind kind);

// What a file is taken for by its extension, compared case-sensitively as the command line
// compares it: .xls .XLS .xlsx .XLSX a workbook, .vsdb .VSDB a data base, .txt .TXT a one-column
// text, .csv .tsv .dat .asc (or upper case) measured data, .vsp .VSP a project; nothing for any
// other name.
enum class FileKind { Workbook, Vsdb, Text, Measured, Project };
std::optional<FileKind> fileKindOfName(std::string_view fileName);
// The reader of a data base kind; nothing for a project. And the kind a reader reads.
std::optional<DataBaseKind> dataBaseKindOf(FileKind kind);
FileKind fileKindOf(DataBaseKind kind);

// Readers on text already decoded to UTF-8, which the table keeps: its cells are the text's
// lines. fileName is used in messages only. They throw LoadError with a message naming the file
// and the problem, also for a line longer than kMaxFieldBytes or, in a .txt file, more lines
// than a table has rows, as the converter refuses them.
DataBase readVsdb(const SharedText& text, const NumberFormat& format, const std::string& fileName);
DataBase readTextColumn(const SharedText& text, const std::string& fileName);
inline DataBase readVsdb(std::string text, const NumberFormat& format,
                         const std::string& fileName) {
    return readVsdb(shareText(std::move(text)), format, fileName);
}
inline DataBase readTextColumn(std::string text, const std::string& fileName) {
    return readTextColumn(shareText(std::move(text)), fileName);
}

// The kind a file's start shows: a workbook by its signature (a zip package, an OLE2 compound
// file, a bare BIFF stream), a .vsdb file by its first two lines being whole numbers (its
// counts; a UTF-8 byte-order mark allowed), measured data by lines of several fields. A
// one-column text shows no kind of its own.
// Nothing when the file cannot be read or shows none.
std::optional<DataBaseKind> recognisedKind(const std::string& path);

// Reads the file with the reader of the given kind; text files are decoded as decoding says.
// Measured data is read with the layout guessed from its head (see data/measured_text.h).
// Throws LoadError.
DataBase loadDataBase(const std::string& path, DataBaseKind kind, const NumberFormat& format,
                      const TextDecoding& decoding = {});

// Reads the column-major cell list that starts at offset listAt of text (the body of .vsdb and
// project files) into table, the first line at (0, 0). Lines that are numbers continue the
// current column; any other line starts the next column as its header. The table's displayed
// size should be set first: it is taken as the likely length of each column. The list ends
// where it would start column DataTable::kMaxColumns + 1. A line longer than kMaxFieldBytes is
// refused with a LoadError naming fileName and the line's number in the file, the list's first
// line being line firstLine.
void readColumnMajorCells(const SharedText& text, std::size_t listAt, const NumberFormat& format,
                          DataTable& table, const std::string& fileName = {},
                          std::size_t firstLine = 1);

}  // namespace velkora
