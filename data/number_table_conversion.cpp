#include "data/number_table_conversion.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>

#include "data/atomic_file.h"
#include "data/column_threads.h"
#include "data/load_error.h"
#include "data/read_progress.h"
#include "data/regular_file.h"
#include "data/text_file.h"
#include "data/text_limits.h"
#include "data/vsdb_writer.h"

namespace velkora {
namespace {

const NumberFormat kPointOnly{'.', false};
constexpr std::size_t kWriteBytes = std::size_t{8} << 20;  // gathered by one thread at most

// The input file mapped into memory for reading.
class MappedFile {
  public:
    explicit MappedFile(const std::string& path)
        : file_(path, std::filesystem::path(path).filename().string()) {
        if (file_.size() == 0) return;
        void* p = ::mmap(nullptr, file_.size(), PROT_READ, MAP_PRIVATE, file_.descriptor(), 0);
        if (p != MAP_FAILED) text_ = {static_cast<const char*>(p), file_.size()};
    }
    ~MappedFile() {
        if (!text_.empty()) ::munmap(const_cast<char*>(text_.data()), text_.size());
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view text() const { return text_; }
    const std::string& name() const { return file_.name(); }

  private:
    RegularFile file_;
    std::string_view text_;
};

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Past the line break at p: CR LF, LF or CR.
const char* pastLineBreak(const char* p, const char* end) {
    if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n') return p + 2;
    return p < end ? p + 1 : p;
}

// Where a plain number that starts at p ends ([sign] digits [. digits] [e [sign] one to three
// digits below 200], shorter than 100 characters: a finite number for sure); p when it is not
// one.
const char* plainNumberEnd(const char* p, const char* end) {
    const char* q = p;
    if (q < end && (*q == '-' || *q == '+')) ++q;
    const char* digitsFrom = q;
    while (q < end && isDigit(*q)) ++q;
    std::ptrdiff_t digits = q - digitsFrom;
    if (q < end && *q == '.') {
        digitsFrom = ++q;
        while (q < end && isDigit(*q)) ++q;
        digits += q - digitsFrom;
    }
    if (digits == 0) return p;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < end && (*e == '-' || *e == '+')) ++e;
        const char* exponentFrom = e;
        int magnitude = 0;
        for (; e < end && isDigit(*e) && e - exponentFrom < 3; ++e)
            magnitude = magnitude * 10 + (*e - '0');
        if (e == exponentFrom || magnitude >= 200) return p;
        q = e;
    }
    return q - p < 100 ? q : p;
}

// The end of the field that starts at p, when it is a number; nullptr otherwise.
const char* numberFieldEnd(const char* p, const char* end, char delimiter) {
    const char* q = plainNumberEnd(p, end);
    if (q > p && (q == end || *q == delimiter || isLineEnd(*q))) return q;
    while (q < end && *q != delimiter && !isLineEnd(*q)) ++q;
    const std::string_view field(p, static_cast<std::size_t>(q - p));
    return field.size() <= kMaxFieldBytes && isNumber(field, kPointOnly) ? q : nullptr;
}

// One piece of the rows: the lines from its begin (a line's start) to its end.
struct Piece {
    const char* begin;
    const char* end;
    std::size_t rows = 0;
    std::vector<std::uint64_t> bytes;  // in the .vsdb: each column's cells and their line breaks
};

// The pieces of text, each about pieceBytes and cut after a line break.
std::vector<Piece> piecesOf(std::string_view text, std::size_t fields, std::size_t pieceBytes) {
    std::vector<Piece> pieces;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* cut = p + std::min<std::size_t>(pieceBytes, end - p);
        while (cut < end && !isLineEnd(*cut)) ++cut;
        cut = pastLineBreak(cut, end);
        pieces.push_back({p, cut, 0, std::vector<std::uint64_t>(fields, 0)});
        p = cut;
    }
    return pieces;
}

// Counts the piece's rows and its columns' bytes; false when a line is not `fields` numbers.
// Blank lines are no rows, as the reader of measured text skips them.
bool countNumberRows(Piece& piece, char delimiter, const std::atomic<bool>& refused) {
    const std::size_t fields = piece.bytes.size();
    const char* p = piece.begin;
    while (p < piece.end) {
        if (isLineEnd(*p)) {
            p = pastLineBreak(p, piece.end);
            continue;
        }
        for (std::size_t f = 0; f < fields; ++f) {
            const char* const fieldEnd = numberFieldEnd(p, piece.end, delimiter);
            if (fieldEnd == nullptr) return false;
            const bool last = f + 1 == fields;
            const bool atLineEnd = fieldEnd == piece.end || isLineEnd(*fieldEnd);
            if (last != atLineEnd) return false;
            piece.bytes[f] += static_cast<std::uint64_t>(fieldEnd - p) + 2;
            p = last ? fieldEnd : fieldEnd + 1;
        }
        p = pastLineBreak(p, piece.end);
        if (++piece.rows % (1 << 16) == 0 && refused.load(std::memory_order_relaxed)) return false;
    }
    return true;
}

// Writes the piece's cells, column by column, at their places: at[f] is where column f's cells
// of this piece start in the output. Each column gathers its share of kWriteBytes before it is
// written, so that a wide table costs no more memory.
void writeNumberRows(const Piece& piece, char delimiter, char separator,
                     std::vector<std::uint64_t> at, AtomicFile& out) {
    const std::size_t fields = at.size();
    const std::size_t handOver = std::max<std::size_t>(kWriteBytes / fields, 4096);
    std::vector<std::string> gathered(fields);
    for (std::string& cells : gathered) cells.reserve(handOver + 128);
    const auto flush = [&](std::size_t f) {
        out.writeAt(at[f], gathered[f]);
        at[f] += gathered[f].size();
        gathered[f].clear();
    };
    const char* p = piece.begin;
    while (p < piece.end) {
        if (isLineEnd(*p)) {
            p = pastLineBreak(p, piece.end);
            continue;
        }
        for (std::size_t f = 0; f < fields; ++f) {
            const char* q = p;
            while (q < piece.end && *q != delimiter && !isLineEnd(*q)) ++q;
            std::string& cells = gathered[f];
            const std::size_t from = cells.size();
            cells.append(p, q);
            if (separator != '.') std::replace(cells.begin() + from, cells.end(), '.', separator);
            cells += "\r\n";
            if (cells.size() >= handOver) flush(f);
            p = f + 1 < fields ? q + 1 : q;
        }
        p = pastLineBreak(p, piece.end);
    }
    for (std::size_t f = 0; f < fields; ++f) flush(f);
}

// Options under which the reader of measured text keeps plain numbers as they are written.
bool keepsNumbersAsWritten(const MeasuredOptions& o) {
    const bool numericMarker = std::any_of(o.missing.begin(), o.missing.end(),
                                           [](const std::string& m) { return isNumber(m, {}); });
    return o.delimiter != kBlanks && o.delimiter != kWholeLines && o.delimiter != '"' &&
           !isLineEnd(o.delimiter) && !isDigit(o.delimiter) && o.delimiter != '.' &&
           o.delimiter != '-' && o.delimiter != '+' && o.delimiter != 'e' && o.delimiter != 'E' &&
           !o.noNames && o.decimal == '.' && o.thousands == '\0' && !o.timeColumn &&
           !o.timeOfDayColumn && o.timeParts.empty() && !numericMarker;
}

// The length of the head: the lines above the rows (those above the names, the names and those
// kept apart after them), when they are plain UTF-8 lines without quotes or blank lines; npos
// otherwise.
std::size_t headLength(std::string_view text, const MeasuredOptions& o) {
    const std::size_t lines = o.namesLine + 1 + o.skipAfterNames;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (std::size_t n = 0; n < lines; ++n) {
        const char* lineEnd = p;
        while (lineEnd < end && !isLineEnd(*lineEnd)) ++lineEnd;
        if (lineEnd == p) return std::string_view::npos;
        p = pastLineBreak(lineEnd, end);
    }
    const std::string_view head = text.substr(0, static_cast<std::size_t>(p - text.data()));
    if (head.find('"') != std::string_view::npos || head.find('\0') != std::string_view::npos ||
        invalidUtf8At(head) != std::string_view::npos)
        return std::string_view::npos;
    return head.size();
}

// The .vsdb's lines other than the cells, written as for a table of `rows` rows: the counts,
// each column's header line and the notes, in order.
struct Frame {
    std::string counts;
    std::vector<std::string> headers;
    std::string notes;
};

Frame frameOf(DataBase& ready, std::size_t rows, const NumberFormat& format,
              std::vector<std::string>& warnings) {
    ready.dbRowCount = rows;
    ready.table.setDisplaySize(ready.dbColCount, rows);
    StringSink sink;
    writeVsdb(ready, format, kPointOnly, sink, warnings);
    // Every line ends with CR LF, and none holds a line break of its own.
    std::string_view text = sink.text;
    const auto takeLines = [&text](std::size_t count) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < count; ++n) at = text.find("\r\n", at) + 2;
        std::string lines(text.substr(0, at));
        text.remove_prefix(at);
        return lines;
    };
    Frame frame;
    frame.counts = takeLines(2);
    for (std::size_t c = 0; c < ready.dbColCount; ++c) frame.headers.push_back(takeLines(1));
    frame.notes = std::string(text);
    return frame;
}

}  // namespace

std::optional<std::vector<std::string>> convertNumberTable(const std::string& inputPath,
                                                           const std::string& outputPath,
                                                           const MeasuredOptions& options,
                                                           GapRule gaps, const NumberFormat& format,
                                                           std::size_t pieceBytes) {
    if (!keepsNumbersAsWritten(options)) return std::nullopt;
    const MappedFile input(inputPath);
    std::string_view text = input.text();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t headBytes = headLength(text, options);
    if (headBytes == std::string_view::npos) return std::nullopt;

    // The names, units and notes, as the reader gives them for the head alone.
    MeasuredImport head;
    try {
        head = readMeasuredText(text.substr(0, headBytes), options, input.name());
    } catch (const LoadError&) {
        return std::nullopt;
    }
    std::vector<std::string> warnings = std::move(head.warnings);
    DataBase ready = vsdbReady(head.db, gaps, options.keepText, warnings);
    const std::size_t fields = head.db.dbColCount;
    if (ready.dbColCount != fields) return std::nullopt;

    std::vector<Piece> pieces =
        piecesOf(text.substr(headBytes), fields, std::max<std::size_t>(pieceBytes, 1));
    const std::uint64_t total = 2 * text.size();
    std::atomic<std::uint64_t> done{0};
    std::atomic<bool> refused{false};
    forEachColumnInThreads(pieces.size(), text.size() / 16, [&](std::size_t k) {
        if (refused.load(std::memory_order_relaxed)) return;
        if (!countNumberRows(pieces[k], options.delimiter, refused)) refused = true;
        readingAt(done += static_cast<std::uint64_t>(pieces[k].end - pieces[k].begin), total);
    });
    std::size_t rows = 0;
    for (const Piece& piece : pieces) rows += piece.rows;
    if (refused || rows == 0 || rows + 1 > DataTable::maxRows()) return std::nullopt;

    const Frame frame = frameOf(ready, rows + 1, format, warnings);
    // Where each piece's cells of each column go.
    std::vector<std::vector<std::uint64_t>> at(pieces.size(), std::vector<std::uint64_t>(fields));
    AtomicFile output(outputPath);
    std::uint64_t offset = 0;
    const auto place = [&](const std::string& lines) {
        output.writeAt(offset, lines);
        offset += lines.size();
    };
    place(frame.counts);
    for (std::size_t f = 0; f < fields; ++f) {
        place(frame.headers[f]);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            at[k][f] = offset;
            offset += pieces[k].bytes[f];
        }
    }
    place(frame.notes);
    forEachColumnInThreads(pieces.size(), text.size() / 16, [&](std::size_t k) {
        writeNumberRows(pieces[k], options.delimiter, format.decimalSeparator, at[k], output);
        output.startWriteBack();
        readingAt(done += static_cast<std::uint64_t>(pieces[k].end - pieces[k].begin), total);
    });
    output.commit();
    return warnings;
}

}  // namespace velkora
