#include "data/vsdb_writer.h"

#include <filesystem>
#include <fstream>

#include "data/load_error.h"
#include "data/text_file.h"
#include "data/workbook_reader.h"

namespace velkora {
namespace {

std::string columnName(const DataBase& db, std::size_t column) {
    return "column " + std::to_string(column + 1) + " (\"" + std::string(db.table.cell(column, 0)) +
           "\")";
}

// The row of the column's last non-empty cell, or 0 for a column of its header only.
std::size_t lastFilledRow(const DataBase& db, std::size_t column) {
    for (std::size_t row = db.dbRowCount; row-- > 1;)
        if (!db.table.cell(column, row).empty()) return row;
    return 0;
}

void appendLine(std::string& out, std::string_view cell, bool& hadLineBreak) {
    const std::size_t start = out.size();
    out += cell;
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\r' || out[i] == '\n') {
            out[i] = ' ';
            hadLineBreak = true;
        }
    }
    out += "\r\n";
}

// A number cell, its decimal separator (if any) written as separator.
void appendNumber(std::string& out, std::string_view cell, char separator) {
    const std::size_t start = out.size();
    out += cell;
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '.' || out[i] == ',') out[i] = separator;
    out += "\r\n";
}

bool startsWithWorkbookSignature(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    const std::string_view bytes(head, static_cast<std::size_t>(in.gcount()));
    return startsLikeWorkbook(bytes);
}

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

VsdbText writeVsdb(const DataBase& db, const NumberFormat& format) {
    return writeVsdb(db, format, format);
}

VsdbText writeVsdb(const DataBase& db, const NumberFormat& format, const NumberFormat& cells) {
    VsdbText out;
    out.content = std::to_string(db.dbColCount) + "\r\n" + std::to_string(db.dbRowCount) + "\r\n";
    for (std::size_t column = 0; column < db.dbColCount; ++column) {
        const std::string_view header = db.table.cell(column, 0);
        if (column > 0 && isNumber(header, format))
            out.warnings.push_back(columnName(db, column) +
                                   ": the header reads as a number, so the column continues the "
                                   "previous one");
        bool hadLineBreak = false;
        appendLine(out.content, header, hadLineBreak);
        const std::size_t last = lastFilledRow(db, column);
        for (std::size_t row = 1; row <= last; ++row) {
            const std::string_view cell = db.table.cell(column, row);
            if (isNumber(cell, cells)) {
                appendNumber(out.content, cell, format.decimalSeparator);
                continue;
            }
            if (!isNumber(cell, format))
                out.warnings.push_back(columnName(db, column) + ": row " + std::to_string(row + 1) +
                                       (cell.empty()
                                            ? " is empty"
                                            : " is not a number (\"" + std::string(cell) + "\")") +
                                       ", so a new column starts there");
            appendLine(out.content, cell, hadLineBreak);
        }
        if (hadLineBreak)
            out.warnings.push_back(columnName(db, column) +
                                   ": line breaks inside cells are written as spaces");
    }
    return out;
}

DataBase tableFromRecords(const TextRows& records, std::vector<std::string>& warnings) {
    DataBase db;
    db.dbRowCount = records.size();
    for (const auto& record : records) db.dbColCount = std::max(db.dbColCount, record.size());
    for (std::size_t row = 0; row < records.size(); ++row) {
        const auto& record = records[row];
        if (record.size() != records.front().size())
            warnings.push_back("line " + std::to_string(row + 1) + " has " +
                               std::to_string(record.size()) + " fields, the header line " +
                               std::to_string(records.front().size()));
        for (std::size_t column = 0; column < record.size(); ++column)
            if (!record[column].empty()) db.table.setCell(column, row, record[column]);
    }
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount);
    return db;
}

VsdbText convertToVsdb(const std::string& inputPath, const NumberFormat& format,
                       const TextDecoding& decoding) {
    const std::string name = std::filesystem::path(inputPath).filename().string();
    std::vector<std::string> readWarnings;
    DataBase db;
    NumberFormat cells = format;
    if (startsWithWorkbookSignature(inputPath)) {
        db = readWorkbook(inputPath, format);
    } else if (lowerExtension(inputPath) == ".txt") {
        db = readTextColumn(readTextFile(inputPath, decoding), name);
    } else {
        const std::string text = readTextFile(inputPath, decoding);
        const char delimiter = detectDelimiter(text);
        // As spreadsheet programs read it: a comma between fields is no decimal separator.
        if (delimiter == ',') {
            cells.decimalSeparator = '.';
            cells.readEitherSeparator = false;
        }
        const TextRows records = readDelimitedText(text, delimiter);
        if (records.empty()) throw LoadError("\"" + name + "\" is empty: it has no lines to read.");
        db = tableFromRecords(records, readWarnings);
    }
    VsdbText out = writeVsdb(db, format, cells);
    out.warnings.insert(out.warnings.begin(), readWarnings.begin(), readWarnings.end());
    return out;
}

}  // namespace velkora
