#include "data/vsdb_writer.h"
#include "data/read_progress.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "data/atomic_file.h"
#include "data/capped_warnings.h"
#include "data/column_threads.h"
#include "data/data_base_notes.h"
#include "data/delimited_text.h"
#include "data/load_error.h"
#include "data/regular_file.h"
#include "data/utf8.h"
#include "data/workbook_reader.h"

namespace velkora {
namespace {

constexpr std::size_t kFlushSize = 1 << 20;
constexpr std::size_t kQuotedLength = 40;  // of a cell's text in a warning

// A cell's text for a warning, shortened when long, its line breaks and NUL characters as
// spaces as the data base writes them, so that each warning stays on one line and whole.
std::string quoted(std::string_view text) {
    std::string shown = shortenedUtf8(text, kQuotedLength);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; },
        ' ');
    return "\"" + shown + "\"";
}

std::string columnName(std::size_t column, std::string_view header) {
    return "column " + std::to_string(column + 1) + " (" + quoted(header) + ")";
}

// Collects lines and hands them to the sink in large pieces.
class LineWriter {
  public:
    explicit LineWriter(TextSink& out) : out_(out) { buffer_.reserve(kFlushSize + 64); }

    // A line of text that holds no line break.
    void plain(std::string_view text) {
        buffer_.append(text);
        endLine();
    }

    // A number, its decimal separator (if any) written as separator.
    void number(std::string_view text, char separator) {
        const std::size_t start = buffer_.size();
        buffer_.append(text);
        for (std::size_t i = start; i < buffer_.size(); ++i)
            if (buffer_[i] == '.' || buffer_[i] == ',') buffer_[i] = separator;
        endLine();
    }

    // What a line of text held that a data base line cannot: the writer puts a space there.
    struct Replaced {
        bool lineBreak = false;
        bool nul = false;  // the readers refuse a text file with NUL characters
        Replaced& operator|=(Replaced other) {
            lineBreak |= other.lineBreak;
            nul |= other.nul;
            return *this;
        }
    };

    // A line of any text; a line break or a NUL inside it is written as a space.
    Replaced text(std::string_view text) {
        const std::size_t start = buffer_.size();
        buffer_.append(text);
        Replaced replaced;
        for (std::size_t i = start; i < buffer_.size(); ++i) {
            char& c = buffer_[i];
            if (c == '\r' || c == '\n' || c == '\0') {
                (c == '\0' ? replaced.nul : replaced.lineBreak) = true;
                c = ' ';
            }
        }
        endLine();
        return replaced;
    }

    void flush() {
        out_.write(buffer_);
        buffer_.clear();
    }

  private:
    void endLine() {
        buffer_ += "\r\n";
        if (buffer_.size() >= kFlushSize) flush();
    }

    TextSink& out_;
    std::string buffer_;
};

// Empty cells among a column's values, which the writer leaves out so that the values below
// them move up. Those after the column's last value change nothing and are not counted.
class EmptyCells {
  public:
    // The next value is in row; the cells from the row after the previous value are empty.
    void valueAt(std::size_t row) {
        if (row > expected_ && leftOut_ == 0) firstRow_ = expected_;
        leftOut_ += row - expected_;
        expected_ = row + 1;
    }
    // The warning about them, or an empty text when none was left out.
    std::string warning() const {
        if (leftOut_ == 0) return {};
        if (leftOut_ == 1)
            return "the empty cell in row " + std::to_string(firstRow_ + 1) +
                   " is left out, so the values below it move up";
        return std::to_string(leftOut_) + " empty cells are left out (the first in row " +
               std::to_string(firstRow_ + 1) + "), so the values below them move up";
    }

  private:
    std::size_t expected_ = 1;
    std::size_t leftOut_ = 0;
    std::size_t firstRow_ = 0;
};

// The cells of each column that `cells` does not read as numbers: bit r of column c is set for
// such a non-empty cell. Reading numbers is most of the writer's work, so long tables have their
// columns read on a few threads side by side.
std::vector<std::vector<bool>> textCells(const DataBase& db, const NumberFormat& cells) {
    std::vector<std::vector<bool>> text(db.dbColCount);
    std::size_t stored = 0;
    for (std::size_t c = 0; c < text.size(); ++c) {
        text[c].resize(std::min(db.table.storedRowCount(c), db.dbRowCount));
        stored += text[c].size();
    }
    forEachColumnInThreads(text.size(), stored, [&](std::size_t c) {
        for (std::size_t row = db.table.nextFilledRow(c, 1); row < text[c].size();
             row = db.table.nextFilledRow(c, row + 1))
            if (!isNumber(db.table.cell(c, row), cells)) text[c][row] = true;
    });
    return text;
}

bool startsWithWorkbookSignature(const std::string& path) {
    const RegularFile file(path, std::filesystem::path(path).filename().string());
    char head[8] = {};
    return startsLikeWorkbook({head, file.readAt(0, head, sizeof head)});
}

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The table of an input file and how its cells read as numbers.
struct Input {
    DataBase db;
    NumberFormat cells;
};

Input readForConversion(const std::string& path, const NumberFormat& format,
                        const TextDecoding& decoding, std::vector<std::string>& warnings) {
    if (startsWithWorkbookSignature(path)) return {readWorkbook(path, format), format};
    // A .txt file is one column of its lines as they stand.
    DelimitedTable delimited = readDelimitedFile(
        path, decoding, lowerExtension(path) == ".txt" ? std::optional(kWholeLines) : std::nullopt);
    warnings = std::move(delimited.warnings);
    NumberFormat cells = format;
    // As spreadsheet programs read it: a comma between fields is no decimal separator.
    if (delimited.delimiter == ',') {
        cells.decimalSeparator = '.';
        cells.readEitherSeparator = false;
    }
    return {std::move(delimited.db), cells};
}

}  // namespace

void writeVsdb(const DataBase& db, const NumberFormat& format, const NumberFormat& cells,
               TextSink& out, std::vector<std::string>& warnings) {
    LineWriter lines(out);
    lines.plain(std::to_string(db.dbColCount));
    lines.plain(std::to_string(db.dbRowCount));
    CappedWarnings notNumbers(warnings);
    // Numbers that read only with the locale's separator are copied as they stand.
    const bool keepSeparator =
        cells.decimalSeparator == format.decimalSeparator && !cells.readEitherSeparator;
    const std::vector<std::vector<bool>> text = textCells(db, cells);
    for (std::size_t column = 0; column < db.dbColCount; ++column) {
        const std::string_view header = db.table.cell(column, 0);
        const auto name = [&] { return columnName(column, header); };
        if (column > 0 && isNumber(header, format))
            warnings.push_back(name() +
                               ": the header reads as a number, so the column continues the "
                               "previous one");
        LineWriter::Replaced replaced = lines.text(header);
        EmptyCells emptyCells;
        const std::vector<bool>& isText = text[column];
        for (std::size_t row = db.table.nextFilledRow(column, 1); row < isText.size();
             row = db.table.nextFilledRow(column, row + 1)) {
            const std::string_view cell = db.table.cell(column, row);
            emptyCells.valueAt(row);
            if (!isText[row]) {
                if (keepSeparator)
                    lines.plain(cell);
                else
                    lines.number(cell, format.decimalSeparator);
                continue;
            }
            if (!isNumber(cell, format))
                notNumbers.add([&] {
                    return name() + ": row " + std::to_string(row + 1) + " is not a number (" +
                           quoted(cell) + "), so a new column starts there";
                });
            replaced |= lines.text(cell);
        }
        notNumbers.close([&](std::size_t more) {
            return name() + ": " +
                   counted(more, "more row is not a number, starting",
                           "more rows are not numbers, each starting") +
                   " a new column";
        });
        if (const std::string empty = emptyCells.warning(); !empty.empty())
            warnings.push_back(name() + ": " + empty);
        if (replaced.lineBreak)
            warnings.push_back(name() + ": line breaks inside cells are written as spaces");
        if (replaced.nul)
            warnings.push_back(name() + ": NUL characters inside cells are written as spaces");
    }
    for (const std::string& note : dataBaseNotes(db)) lines.plain(note);
    lines.flush();
}

std::vector<std::string> convertToVsdb(const std::string& inputPath, const std::string& outputPath,
                                       const NumberFormat& format, const TextDecoding& decoding,
                                       double interval) {
    const std::string name = std::filesystem::path(inputPath).filename().string();
    try {
        std::vector<std::string> warnings;
        Input input = [&] {
            // Reading takes most of a conversion's time; writing the rest.
            const ProgressStage reading(0, 0.9);
            return readForConversion(inputPath, format, decoding, warnings);
        }();
        if (interval > 0) {
            input.db.timeBase.kind = TimeBase::Kind::Interval;
            input.db.timeBase.interval = interval;
        }
        // Created only now, so that no temporary file stands beside the output while the input
        // is read.
        AtomicFile output(outputPath);
        writeVsdb(input.db, format, input.cells, output, warnings);
        output.commit();
        return warnings;
    } catch (const std::length_error& e) {
        throw LoadError("\"" + name + "\" cannot be converted: " + e.what() + ".");
    } catch (const std::bad_alloc&) {
        throw LoadError("\"" + name + "\" is too large to convert in the memory available.");
    }
}

}  // namespace velkora
