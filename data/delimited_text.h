// Delimited text (CSV): fields separated by a comma, a semicolon or a tab, quoted fields as
// RFC 4180 has them ("a ""quoted"" word", delimiters and line breaks inside quotes), read into a
// table whose first row holds the headers.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/capped_warnings.h"
#include "data/data_base.h"
#include "data/text_file.h"
#include "data/text_limits.h"

namespace velkora {

// What a line of another number of fields than the names line becomes.
enum class OtherLengthRows { Keep, Skip, Refuse };

// How the lines of a measured text map onto the table. The default reads every line into it,
// the first as its header row.
struct DelimitedLayout {
    std::size_t skipLines = 0;       // lines above the names (an instrument's notes), dropped
    bool namesLine = true;           // false: the table starts at row 1, row 0 is left for names
    std::size_t keptApartLines = 0;  // lines after the names (a units row first), not in the table
    bool blankRuns = false;  // a run of blanks is one delimiter; blanks at a line's ends are none
    bool skipBlankLines = false;  // lines with nothing on them count for nothing
    OtherLengthRows otherLength = OtherLengthRows::Keep;
    bool countFields = false;  // record each line's field count (for guessing a layout)
};

struct DelimitedTable {
    DataBase db;  // dbRowCount: the number of lines; dbColCount: the most fields on one line
    char delimiter = ',';
    std::vector<std::string> warnings;  // lines with another number of fields than the first
    std::vector<std::vector<std::string>> keptApart;  // the fields of the lines kept apart
    std::vector<std::size_t> otherLengthLines;        // lines (from 1) of another length, in order
    std::vector<std::size_t> fieldCounts;             // with DelimitedLayout::countFields, per row
};

// What a delimited text may hold beyond the table's own limits (DataTable::kMaxColumns fields
// on a line, maxRows() lines) and kMaxFieldBytes a field. A line longer than those before it
// leaves empty cells below them, which the table stores too: they may outnumber the fields
// read by this many at most, so that memory follows the file's size.
inline constexpr std::size_t kMaxExtraEmptyCells = 10'000'000;

// The delimiter that makes each whole line one field, quotes included: a one-column text.
inline constexpr char kWholeLines = '\0';
// The delimiter of columns aligned by blanks: with DelimitedLayout::blankRuns.
inline constexpr char kBlanks = ' ';

// The delimiter of a text: among tab, semicolon and comma (in that order of preference) the
// first one that appears outside quotes on every one of the first lines; a comma when none does.
char detectDelimiter(std::string_view text);

// Reads delimited text handed to it piece by piece, each piece continuing the one before, into
// the table's columns: each field is copied once, from the piece into its column. Lines end with
// CR LF, LF or CR; a line break at the end adds no line. A quote that is never closed runs to
// the end of the text. With kWholeLines neither delimiters nor quotes mean anything. Input
// beyond the limits above is refused with a LoadError naming the file (fileName, for messages
// only) and the limit, as soon as it is reached.
class DelimitedReader {
  public:
    DelimitedReader(char delimiter, std::string fileName, DelimitedLayout layout = {});

    // Reads the fields of piece and returns how much of it was used: all of it when atEnd (the
    // input ends with it), else up to the start of the first field that piece does not finish.
    // The caller hands that rest over again at the start of the next piece; it is never longer
    // than kMaxFieldBytes.
    std::size_t feed(std::string_view text, bool atEnd);

    // Makes room in every column for `times` as many cells and characters as it holds now, when
    // the input read so far is a sample of that much more to come.
    void reserveFor(double times);

    // The table read, once the last piece was fed. Throws LoadError when there was no line.
    DelimitedTable finish();

  private:
    std::size_t fieldEnd(std::string_view text, std::size_t at, bool atEnd,
                         std::string_view& value);
    std::size_t unquote(std::string_view text, std::size_t at);
    std::size_t skipBlanks(std::string_view text, std::size_t at) const;
    void addField(std::string_view value);
    void endLine();
    bool inTable() const;
    void dropLine(std::size_t fields);
    [[noreturn]] void refuseLongField() const;
    [[noreturn]] void refuse(const std::string& what) const;

    char delimiter_;
    std::string fileName_;
    DelimitedLayout layout_;
    std::size_t record_ = 0;    // lines read, those kept out of the table included, blank ones not
    std::size_t fileLine_ = 0;  // lines read in all
    bool lengthSet_ = false;    // headerFields_ holds the names line's (or first row's) length
    bool lineEmpty_ = true;     // the current line has no character in a field so far
    std::array<bool, 256> stopsField_{};
    DelimitedTable table_;
    std::vector<std::string> warnings_;
    CappedWarnings fieldCountWarnings_{warnings_};
    std::size_t line_ = 0;   // lines finished
    std::size_t field_ = 0;  // fields of the current line so far
    std::size_t headerFields_ = 0;
    std::size_t fields_ = 0;                // fields read in all
    std::size_t gaps_ = 0;                  // cells left empty below lines shorter than a later one
    std::vector<std::size_t> columnBytes_;  // the characters stored in each column
    std::string unquoted_;
};

// The table of a text in memory, read as DelimitedReader reads.
DelimitedTable readDelimitedText(std::string_view text, char delimiter, const std::string& fileName,
                                 const DelimitedLayout& layout = {});

// The table of a file delimited by `delimiter`, or by the one detected on its first lines when
// none is given. The file is read piece by piece straight into the table's columns, so memory
// follows the table, not the file twice, and a line beyond the limits is refused as soon as it
// is reached. A byte-order mark chooses the encoding, and without one UTF-8 is read piece by
// piece; UTF-16 and old 8-bit texts, whose code page (see decoding) applies to the whole file,
// are decoded whole as readTextFile does.
DelimitedTable readDelimitedFile(const std::string& path, const TextDecoding& decoding = {},
                                 std::optional<char> delimiter = std::nullopt,
                                 const DelimitedLayout& layout = {});

}  // namespace velkora
