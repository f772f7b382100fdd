#include "data/xlsx_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "data/bounded_queue.h"
#include "data/cell_format.h"
#include "data/date_time_text.h"
#include "data/memory_budget.h"
#include "data/number_format.h"
#include "data/utf8.h"
#include "data/zip_package.h"

namespace velkora {
namespace {

// Cells stored into the table, counting the empty ones below which a column is filled: a few
// cells far down many columns must not make the table allocate without bound.
constexpr std::size_t kMaxStoredCells = 32'000'000;

// A cell holds at most 32,767 characters. No character takes more than 7 bytes of the text the
// parser hands over (the escape _xHHHH_), so more bytes than this are always too many.
constexpr std::size_t kMaxCellCharacters = 32'767;
constexpr std::size_t kMaxCellBytes = 7 * (kMaxCellCharacters + 1);

// Appends more to the text of a cell, refusing it beyond what a cell can hold.
void appendCellText(std::string& text, std::size_t begin, std::string_view more) {
    if (text.size() - begin + more.size() > kMaxCellBytes)
        throw std::runtime_error("a cell's text takes more than " +
                                 std::to_string(kMaxCellBytes >> 10) + " KiB, far more than the " +
                                 std::to_string(kMaxCellCharacters) +
                                 " characters a cell can hold");
    text += more;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool isTrue(std::optional<std::string_view> value) { return value == "1" || value == "true"; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    text = trimmed(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Workbook text escapes characters that XML cannot carry as _xHHHH_ (_x000D_ is a CR); appends
// text to out with them decoded.
void appendDecoded(std::string& out, std::string_view text) {
    if (text.find("_x") == std::string_view::npos) {
        out += text;
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            char32_t code = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                const int d = hexDigit(text[k]);
                hex = hex && d >= 0;
                code = code * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            if (hex) {
                appendUtf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
}

struct Relationship {
    std::string type;
    std::string target;  // the part's name in the archive
};

class RelationshipsHandler : public XmlHandler {
  public:
    RelationshipsHandler(std::string sourcePart, MemoryBudget& budget)
        : source_(std::move(sourcePart)), budget_(budget) {}
    std::map<std::string, Relationship> byId;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name != "Relationship") return;
        const auto id = findAttribute(attributes, "Id");
        const auto type = findAttribute(attributes, "Type");
        const auto target = findAttribute(attributes, "Target");
        if (!id || !target || findAttribute(attributes, "TargetMode") == "External") return;
        budget_.charge(kEntryBytes + id->size() + type.value_or("").size() + target->size());
        byId[std::string(*id)] = {std::string(type.value_or("")),
                                  resolvePartName(source_, *target)};
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

  private:
    static constexpr std::size_t kEntryBytes = 160;  // a map node of three strings
    std::string source_;
    MemoryBudget& budget_;
};

class WorkbookHandler : public XmlHandler {
  public:
    explicit WorkbookHandler(MemoryBudget& budget) : budget_(budget) {}
    std::vector<std::string> sheetIds;  // relationship ids of the sheets, in tab order
    bool date1904 = false;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name == "sheet") {
            const std::string_view id = findAttribute(attributes, "id").value_or("");
            budget_.charge(sizeof(std::string) + id.size());
            sheetIds.emplace_back(id);
        } else if (name == "workbookPr") {
            date1904 = isTrue(findAttribute(attributes, "date1904"));
        }
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

  private:
    MemoryBudget& budget_;
};

// The cell formats (the s attribute of a cell) and the number formats they show.
class StylesHandler : public XmlHandler {
  public:
    explicit StylesHandler(MemoryBudget& budget) : budget_(budget) {}
    CellFormats formats;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name == "numFmts")
            inNumFmts_ = true;
        else if (name == "cellXfs")
            inCellXfs_ = true;
        else if (name == "numFmt" && inNumFmts_)
            readFormat(attributes);
        else if (name == "xf" && inCellXfs_)
            readCellFormat(attributes);
    }
    void endElement(std::string_view name) override {
        if (name == "numFmts")
            inNumFmts_ = false;
        else if (name == "cellXfs")
            inCellXfs_ = false;
    }
    void characters(std::string_view) override {}

  private:
    void readFormat(XmlAttributes attributes) {
        const auto id = parseUnsigned(findAttribute(attributes, "numFmtId").value_or(""));
        if (id) {
            budget_.charge(kFormatBytes);
            formats.defineNumberFormat(*id, findAttribute(attributes, "formatCode").value_or(""));
        }
    }
    void readCellFormat(XmlAttributes attributes) {
        budget_.charge(1);
        formats.addCellFormat(
            parseUnsigned(findAttribute(attributes, "numFmtId").value_or("")).value_or(0));
    }
    static constexpr std::size_t kFormatBytes = 48;  // a map node
    bool inNumFmts_ = false;
    bool inCellXfs_ = false;
    MemoryBudget& budget_;
};

// The shared strings, packed into one buffer.
struct SharedStrings {
    std::string chars;
    std::vector<std::size_t> ends;

    std::size_t size() const { return ends.size(); }
    std::string_view at(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(chars).substr(begin, ends[i] - begin);
    }
};

// Rich text is the concatenation of its runs; phonetic guides (rPh) are left out.
class SharedStringsHandler : public XmlHandler {
  public:
    SharedStringsHandler(SharedStrings& strings, MemoryBudget& budget)
        : strings_(strings), budget_(budget) {}

    void startElement(std::string_view name, XmlAttributes) override {
        if (name == "si")
            current_.clear();
        else if (name == "rPh")
            ++phonetic_;
        else if (name == "t")
            inText_ = phonetic_ == 0;
    }
    void endElement(std::string_view name) override {
        if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "si") {
            budget_.charge(current_.size() + sizeof(std::size_t));  // decoding only shortens it
            appendDecoded(strings_.chars, current_);
            current_.clear();
            strings_.ends.push_back(strings_.chars.size());
        }
    }
    void characters(std::string_view text) override {
        if (inText_) appendCellText(current_, 0, text);
    }

  private:
    SharedStrings& strings_;
    MemoryBudget& budget_;
    std::string current_;
    int phonetic_ = 0;
    bool inText_ = false;
};

struct CellRef {
    std::size_t row = 0;     // from 1
    std::size_t column = 0;  // from 1
};

const std::string kSheetExtent = "a sheet's " + std::to_string(kMaxSheetRows) + " rows and " +
                                 std::to_string(kMaxSheetColumns) + " columns";

enum class RefStatus { Valid, Malformed, Beyond };

// The decimal digits at text[i] on (i moves past them), their value held at most a little above
// a sheet's last row so that it cannot overflow; nothing when there are none.
std::optional<std::size_t> readRowDigits(std::string_view text, std::size_t& i) {
    const std::size_t begin = i;
    std::size_t row = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (row <= kMaxSheetRows) row = row * 10 + static_cast<std::size_t>(text[i] - '0');
    if (i == begin) return std::nullopt;
    return row;
}

// "B12", with or without $ before the column and the row, as row 12, column 2.
RefStatus parseCellRef(std::string_view text, CellRef& ref) {
    std::size_t i = 0;
    const auto skipDollar = [&] {
        if (i < text.size() && text[i] == '$') ++i;
    };
    skipDollar();
    std::size_t letters = 0, column = 0;
    for (; i < text.size(); ++i, ++letters) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        if (letters < 4) column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    skipDollar();
    const auto row = readRowDigits(text, i);
    if (letters == 0 || !row || i != text.size() || *row == 0) return RefStatus::Malformed;
    if (letters > 3 || column > kMaxSheetColumns || *row > kMaxSheetRows) return RefStatus::Beyond;
    ref = {*row, column};
    return RefStatus::Valid;
}

CellRef cellRef(std::string_view text) {
    CellRef ref;
    const RefStatus status = parseCellRef(text, ref);
    if (status == RefStatus::Valid) return ref;
    throw std::runtime_error("the cell reference \"" + std::string(text) +
                             (status == RefStatus::Beyond ? "\" lies beyond " + kSheetExtent
                                                          : std::string("\" is not valid")));
}

// The r attribute of a row: its number, 1 to a sheet's last row.
std::size_t rowNumber(std::string_view text) {
    std::size_t i = 0;
    const auto row = readRowDigits(text, i);
    if (!row || i != text.size() || *row == 0)
        throw std::runtime_error("the row number \"" + std::string(text) + "\" is not valid");
    if (*row > kMaxSheetRows)
        throw std::runtime_error("the row number \"" + std::string(text) + "\" lies beyond " +
                                 kSheetExtent);
    return *row;
}

// The t attribute of a cell; unknown types read as numbers.
enum class CellType : std::uint8_t { Number, SharedString, String, Boolean, Error, IsoDate };

CellType cellType(std::string_view t) {
    if (t == "s") return CellType::SharedString;
    if (t == "str" || t == "inlineStr") return CellType::String;
    if (t == "b") return CellType::Boolean;
    if (t == "e") return CellType::Error;
    if (t == "d") return CellType::IsoDate;
    return CellType::Number;
}

// Cells of some rows as the sheet gives them, on their way from the parser to the writer.
struct CellBatch {
    struct Cell {
        std::uint32_t column = 0;  // from 0
        std::uint32_t row = 0;     // from 0
        std::uint32_t style = 0;
        std::uint32_t valueEnd = 0;  // the value is values[previous cell's end, valueEnd)
        CellType type = CellType::Number;
    };
    std::vector<Cell> cells;
    std::string values;

    static constexpr std::size_t kCells = 16384;
    static constexpr std::size_t kBytes = std::size_t{1} << 20;
    bool full() const { return cells.size() >= kCells || values.size() >= kBytes; }
};

// Turns the values of the cells into their texts and stores them into the table, in a thread
// of its own, so that this work runs beside the parsing and the inflating. The parser fills one
// batch at a time and hands it over; the writer hands empty ones back.
class CellWriter {
  public:
    CellWriter(const SharedStrings& strings, const std::vector<bool>& dateTimeStyle, bool date1904,
               const NumberFormat& format, DataTable& table, MemoryBudget& budget)
        : strings_(strings),
          dateTimeStyle_(dateTimeStyle),
          date1904_(date1904),
          format_(format),
          table_(table),
          budget_(budget) {
        for (std::size_t i = 1; i < kBatches; ++i) empty_.push(CellBatch());
        thread_ = std::thread([this] { run(); });
    }
    ~CellWriter() { finish(); }
    CellWriter(const CellWriter&) = delete;
    CellWriter& operator=(const CellWriter&) = delete;

    // Thrown to the parser when the writer has stopped on an error, which finish() returns.
    struct Stopped {};

    // The parser's side: the value of the cell being read grows by appendValue and ends with
    // endCell (or dropValue when the cell has none).
    void appendValue(std::string_view text) { appendCellText(current_.values, valueBegin(), text); }
    void dropValue() { current_.values.resize(valueBegin()); }
    void endCell(std::size_t column, std::size_t row, CellType type, std::uint64_t style) {
        const std::uint32_t valueEnd = static_cast<std::uint32_t>(current_.values.size());
        current_.cells.push_back({static_cast<std::uint32_t>(column),
                                  static_cast<std::uint32_t>(row),
                                  static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                      style, std::numeric_limits<std::uint32_t>::max())),
                                  valueEnd, type});
        if (current_.full()) handOver();
    }

    // Hands over the cells read so far and waits until they are stored. The writer's error,
    // if it had one, comes back (and once only): it concerns cells before any point where the
    // parser may have stopped.
    std::exception_ptr finish() {
        if (thread_.joinable()) {
            if (!current_.cells.empty()) full_.push(std::move(current_));
            full_.close();
            thread_.join();
        }
        return std::exchange(failure_, nullptr);
    }

  private:
    static constexpr std::size_t kBatches = 16;

    std::size_t valueBegin() const {
        return current_.cells.empty() ? 0 : current_.cells.back().valueEnd;
    }

    void handOver() {
        if (!full_.push(std::move(current_))) throw Stopped();
        std::optional<CellBatch> next = empty_.pop();
        if (!next) throw Stopped();
        current_ = std::move(*next);
    }

    void run() {
        try {
            while (std::optional<CellBatch> batch = full_.pop()) {
                store(*batch);
                batch->cells.clear();
                batch->values.clear();
                if (!empty_.push(std::move(*batch))) break;
            }
        } catch (...) {
            failure_ = std::current_exception();  // read by finish() after the join
        }
        full_.close();
        empty_.close();
    }

    void store(const CellBatch& batch) {
        std::size_t begin = 0;
        for (const CellBatch::Cell& cell : batch.cells) {
            const std::string_view value =
                std::string_view(batch.values).substr(begin, cell.valueEnd - begin);
            begin = cell.valueEnd;
            const std::string_view text = cellText(cell, value);
            if (!text.empty()) store(cell.column, cell.row, text);
        }
    }

    // The text of a cell; a view of its value, text_ or the shared strings.
    std::string_view cellText(const CellBatch::Cell& cell, std::string_view value) {
        switch (cell.type) {
            case CellType::SharedString: {
                const auto index = parseUnsigned(value);
                if (!index || *index >= strings_.size())
                    throw std::runtime_error(
                        "a cell refers to a shared string that does not exist");
                return strings_.at(static_cast<std::size_t>(*index));
            }
            case CellType::String:
                text_.clear();
                appendDecoded(text_, value);
                return text_;
            case CellType::Boolean:
                return trimmed(value) == "1" || trimmed(value) == "true" ? "TRUE" : "FALSE";
            case CellType::Error:
                return trimmed(value);
            case CellType::IsoDate:
                if (auto date = isoDateTimeText(trimmed(value), format_)) return text_ = *date;
                return value;
            case CellType::Number:
                break;
        }
        return numberText(value, cell.style);
    }

    std::string_view numberText(std::string_view value, std::uint32_t style) {
        const std::string_view text = trimmed(value);
        const bool dateTime = style < dateTimeStyle_.size() && dateTimeStyle_[style];
        text_.clear();
        if (!dateTime && appendGeneralOfDecimal(text, format_, text_)) return text_;
        double number = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return value;  // not a number after all: keep what the cell holds
        return text_ = numberCellText(number, dateTime, date1904_, format_);
    }

    void store(std::size_t column, std::size_t row, std::string_view text) {
        const std::size_t stored = table_.storedRowCount(column);
        const std::size_t newCells = row >= stored ? row + 1 - stored : 0;
        storedCells_ += newCells;
        if (storedCells_ > kMaxStoredCells)
            throw std::length_error("its first worksheet holds more cells than can be shown");
        // A cell written again is kept apart from its column's buffer.
        budget_.charge(text.size() + newCells * sizeof(std::uint32_t) +
                       (newCells == 0 ? kRewrittenCellBytes : 0));
        table_.setCell(column, row, text);
    }

    static constexpr std::size_t kRewrittenCellBytes = 80;

    const SharedStrings& strings_;
    const std::vector<bool>& dateTimeStyle_;
    const bool date1904_;
    const NumberFormat& format_;
    DataTable& table_;
    MemoryBudget& budget_;
    std::string text_;  // the text of a cell when made from its value
    std::size_t storedCells_ = 0;

    CellBatch current_;  // filled by the parser
    BoundedQueue<CellBatch> full_{kBatches}, empty_{kBatches};
    std::exception_ptr failure_;
    std::thread thread_;
};

// Reads the cells of a worksheet part and hands them to the writer; finds the used range.
class SheetHandler : public XmlHandler {
  public:
    explicit SheetHandler(CellWriter& writer) : writer_(writer) {}

    std::size_t lastRow = 0;  // the used range, from 1; 0 while nothing is used
    std::size_t lastColumn = 0;

    // Millions of cells come through here: one-letter names are told apart by their letter.
    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (!rootSeen_) {
            rootSeen_ = true;
            if (name != "worksheet")
                throw std::runtime_error("it holds <" + std::string(name) + ">, not a worksheet");
        }
        if (name.size() == 1) {
            if (name[0] == 'c')
                startCell(attributes);
            else if (name[0] == 'v' && inCell_)
                inValue_ = hasValue_ = true;
            else if (name[0] == 't' && inInline_)
                inInlineText_ = phonetic_ == 0;
        } else if (name == "row") {
            startRow(attributes);
        } else if (name == "is") {
            if (inCell_) inInline_ = hasValue_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "mergeCell") {
            addMergedArea(findAttribute(attributes, "ref"));
        }
    }

    void endElement(std::string_view name) override {
        if (name.size() == 1) {
            if (name[0] == 'v')
                inValue_ = false;
            else if (name[0] == 'c')
                endCell();
            else if (name[0] == 't')
                inInlineText_ = false;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        }
    }

    void characters(std::string_view text) override {
        if (inValue_ || inInlineText_) writer_.appendValue(text);
    }

  private:
    void startRow(XmlAttributes attributes) {
        if (const auto r = findAttribute(attributes, "r")) {
            row_ = rowNumber(*r);
        } else if (++row_ > kMaxSheetRows) {
            throw std::runtime_error("its first worksheet has more than " +
                                     std::to_string(kMaxSheetRows) + " rows");
        }
        column_ = 0;
    }

    void startCell(XmlAttributes attributes) {
        if (inCell_) writer_.dropValue();  // a cell inside a cell: the outer one is not read
        std::optional<std::string_view> r, t, s;
        for (const XmlAttribute& a : attributes) {
            if (a.name.size() != 1) continue;  // the cell's attributes are one letter
            if (a.name[0] == 'r')
                r = a.value;
            else if (a.name[0] == 't')
                t = a.value;
            else if (a.name[0] == 's')
                s = a.value;
        }
        if (r) {
            const CellRef ref = cellRef(*r);
            cellRow_ = ref.row;
            column_ = ref.column;
        } else {
            cellRow_ = row_ == 0 ? 1 : row_;
            if (++column_ > kMaxSheetColumns)
                throw std::runtime_error("a row of its first worksheet has more than " +
                                         std::to_string(kMaxSheetColumns) + " columns");
        }
        type_ = t ? cellType(*t) : CellType::Number;
        style_ = s ? parseUnsigned(*s).value_or(0) : 0;
        inCell_ = true;
        hasValue_ = inValue_ = inInline_ = inInlineText_ = false;
    }

    void endCell() {
        if (!inCell_) return;
        inCell_ = inValue_ = inInline_ = inInlineText_ = false;
        if (hasValue_ || style_ != 0) extendUsedRange(cellRow_, column_);
        if (hasValue_)
            writer_.endCell(column_ - 1, cellRow_ - 1, type_, style_);
        else
            writer_.dropValue();
    }

    void addMergedArea(std::optional<std::string_view> ref) {
        if (!ref) return;
        const std::string_view area = *ref;
        const std::size_t colon = area.find(':');
        for (std::string_view corner :
             {area.substr(0, colon),
              colon == std::string_view::npos ? area : area.substr(colon + 1)}) {
            CellRef cell;
            const RefStatus status = parseCellRef(corner, cell);
            if (status != RefStatus::Valid)
                throw std::runtime_error("the merged area \"" + std::string(area) +
                                         (status == RefStatus::Beyond
                                              ? "\" reaches beyond " + kSheetExtent
                                              : std::string("\" is not valid")));
            extendUsedRange(cell.row, cell.column);
        }
    }

    void extendUsedRange(std::size_t row, std::size_t column) {
        if (row > lastRow) lastRow = row;
        if (column > lastColumn) lastColumn = column;
    }

    CellWriter& writer_;
    bool rootSeen_ = false;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t cellRow_ = 0;
    CellType type_ = CellType::Number;
    std::uint64_t style_ = 0;
    bool inCell_ = false, hasValue_ = false, inValue_ = false, inInline_ = false,
         inInlineText_ = false;
    int phonetic_ = 0;
};

[[noreturn]] void rethrowInPart(const std::exception_ptr& failure, const std::string& part) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::runtime_error& e) {
        throw partError(part, e.what());
    }
}

// Reads the sheet part into the table: the parser in this thread, the writer beside it.
void readSheet(ZipPackage& package, const std::string& part, SheetHandler& sheet,
               CellWriter& writer) {
    try {
        package.parseXml(part, sheet);
    } catch (...) {
        // The writer's cells all lie before where the parser stopped, so its error comes first.
        if (const std::exception_ptr earlier = writer.finish()) rethrowInPart(earlier, part);
        throw;
    }
    if (const std::exception_ptr failure = writer.finish()) rethrowInPart(failure, part);
}

std::map<std::string, Relationship> readRelationships(ZipPackage& package, const std::string& part,
                                                      MemoryBudget& budget) {
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    const std::string relsPart = folder + "_rels/" + file + ".rels";
    RelationshipsHandler handler(part, budget);
    if (package.has(relsPart)) package.parseXml(relsPart, handler);
    return handler.byId;
}

// The workbook part named by the package's relationships, or the usual part when those are
// missing or unreadable (some writers damage them; the workbook itself may still be sound).
std::string workbookPart(ZipPackage& package, MemoryBudget& budget) {
    const std::string usual = "xl/workbook.xml";
    try {
        for (const auto& [id, rel] : readRelationships(package, "", budget))
            if (endsWith(rel.type, "/officeDocument")) return rel.target;
    } catch (const std::runtime_error&) {
        if (!package.has(usual)) throw;
    }
    if (package.has(usual)) return usual;
    throw std::runtime_error("it holds no workbook");
}

DataBase readPackage(ZipPackage& package, const NumberFormat& format) {
    MemoryBudget budget(package.archiveSize());
    const std::string workbook = workbookPart(package, budget);
    WorkbookHandler book(budget);
    package.parseXml(workbook, book);
    const auto relationships = readRelationships(package, workbook, budget);

    std::string sheetPart;
    for (const std::string& id : book.sheetIds) {
        const auto rel = relationships.find(id);
        if (rel != relationships.end() && endsWith(rel->second.type, "/worksheet")) {
            sheetPart = rel->second.target;
            break;
        }
    }
    if (sheetPart.empty()) throw std::runtime_error("it holds no worksheet");

    StylesHandler styles(budget);
    SharedStrings strings;
    SharedStringsHandler stringsHandler(strings, budget);
    for (const auto& [id, rel] : relationships) {
        if (endsWith(rel.type, "/styles") && package.has(rel.target))
            package.parseXml(rel.target, styles);
        else if (endsWith(rel.type, "/sharedStrings") && package.has(rel.target))
            package.parseXml(rel.target, stringsHandler);
    }

    DataBase db;
    const std::vector<bool> dateTimeStyle = styles.formats.dateTimeFlags();
    CellWriter writer(strings, dateTimeStyle, book.date1904, format, db.table, budget);
    SheetHandler sheet(writer);
    readSheet(package, sheetPart, sheet, writer);
    // An empty sheet's last used cell is A1, as for a sheet that holds only A1.
    db.dbRowCount = sheet.lastRow == 0 ? 1 : sheet.lastRow;
    db.dbColCount = sheet.lastColumn == 0 ? 1 : sheet.lastColumn;
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount + 2);
    return db;
}

}  // namespace

DataBase readXlsx(std::string_view bytes, const NumberFormat& format) {
    ZipPackage package = ZipPackage::fromBytes(bytes);
    return readPackage(package, format);
}

DataBase readXlsxFile(const std::string& path, const NumberFormat& format) {
    ZipPackage package = ZipPackage::fromFile(path);
    return readPackage(package, format);
}

}  // namespace velkora
