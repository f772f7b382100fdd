#include "data/xls_reader.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "data/biff_records.h"
#include "data/cell_format.h"
#include "data/compound_file.h"
#include "data/memory_budget.h"

namespace velkora {
namespace {

// Record types. Excel 2.1 writes its own numbers for several of them.
enum : std::uint16_t {
    kBlank2 = 0x0001,
    kInteger2 = 0x0002,
    kNumber2 = 0x0003,
    kLabel2 = 0x0004,
    kBoolErr2 = 0x0005,
    kFormula2 = 0x0006,  // also the FORMULA of BIFF5 and BIFF8
    kString2 = 0x0007,
    kFormat2 = 0x001E,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kCodePage = 0x0042,
    kXf2 = 0x0043,
    kWsBool = 0x0081,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kMergedCells = 0x00E5,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kFormula3 = 0x0206,
    kString = 0x0207,
    kXf3 = 0x0243,
    kRk = 0x027E,
    kFormula4 = 0x0406,
    kFormat = 0x041E,
    kXf4 = 0x0443,
};

// The kinds of substream a BOF record opens.
enum : std::uint16_t { kGlobals = 0x0005, kWorksheet = 0x0010, kBiff4Workbook = 0x0100 };

// A table cell store beyond this many cells (counting the empty ones below which a column is
// filled) is refused: a few cells far down many columns must not allocate without bound.
constexpr std::size_t kMaxStoredCells = 32'000'000;

// Sheets of many cells are read by several threads, each with this many cells at least.
constexpr std::size_t kCellsPerThread = 50'000;
constexpr std::size_t kMaxThreads = 8;
// Room reserved for the text of a cell: a number's text in the general format fits.
constexpr std::size_t kTextPerCell = 24;

bool isBof(std::uint16_t id) {
    return id == biff::kBof2 || id == biff::kBof3 || id == biff::kBof4 || id == biff::kBof;
}

double ieeeDouble(std::string_view bytes, std::size_t at) {
    return std::bit_cast<double>(littleEndian<std::uint64_t>(bytes, at));
}

// An RK number: 30 bits of an integer or of a double's high half, optionally divided by 100.
double rkValue(std::uint32_t rk) {
    const double value = (rk & 0x02) != 0
                             ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                             : std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFC} << 32);
    return (rk & 0x01) != 0 ? value / 100.0 : value;
}

std::string_view errorText(std::uint8_t code) {
    switch (code) {
        case 0x00:
            return "#NULL!";
        case 0x07:
            return "#DIV/0!";
        case 0x0F:
            return "#VALUE!";
        case 0x17:
            return "#REF!";
        case 0x1D:
            return "#NAME?";
        case 0x24:
            return "#NUM!";
        case 0x2B:
            return "#GETTING_DATA";
        default:
            return "#N/A";
    }
}

// What the workbook's globals give the cells: its version, code page, formats and shared
// strings. Cells of different columns are read in several threads at once, which only read it.
class Globals {
  public:
    explicit Globals(int version) : version(version), formats_(version >= 5) {}

    const int version;  // 2, 3, 4, 5 (BIFF5/7) or 8
    bool date1904 = false;
    unsigned codePage = 1252;

    // FORMAT and XF records. Before BIFF5 the formats are numbered in the order they come,
    // and Excel 2.1's cells name their format themselves.
    void addFormat(std::uint64_t id, std::string_view code) {
        formats_.defineNumberFormat(id, code);
        if (version == 2) formats_.addCellFormat(id);
        ++formatCount_;
        ++formatChanges_;
    }
    std::uint64_t nextFormatNumber() const { return formatCount_; }
    void addCellFormat(std::uint64_t formatId) {
        if (version == 2) return;
        formats_.addCellFormat(formatId);
        ++formatChanges_;
    }
    bool showsDateTime(std::size_t cellFormat) const { return formats_.showsDateTime(cellFormat); }
    // Counts the changes of formats, so that answers kept from before can be told stale.
    std::uint64_t formatChanges() const { return formatChanges_; }

    // The shared strings of BIFF8, packed into one buffer.
    void addSharedString(std::string_view text) {
        sharedChars_.append(text);
        sharedEnds_.push_back(sharedChars_.size());
    }
    std::optional<std::string_view> sharedString(std::size_t i) const {
        if (i >= sharedEnds_.size()) return std::nullopt;
        const std::size_t begin = i == 0 ? 0 : sharedEnds_[i - 1];
        return std::string_view(sharedChars_).substr(begin, sharedEnds_[i] - begin);
    }

  private:
    CellFormats formats_;
    std::uint64_t formatCount_ = 0;
    std::uint64_t formatChanges_ = 0;
    std::string sharedChars_;
    std::vector<std::size_t> sharedEnds_;
};

// Where a cell record lies: its row and first and last column.
struct CellSpan {
    std::size_t row, first, last;
    bool value;  // a value to store, not a blank
};

bool isCellRecord(std::uint16_t id) {
    switch (id) {
        case kMulRk:
        case kMulBlank:
        case kBlank:
        case kBlank2:
        case kNumber:
        case kNumber2:
        case kInteger2:
        case kRk:
        case kLabel:
        case kLabel2:
        case kRString:
        case kLabelSst:
        case kBoolErr:
        case kBoolErr2:
        case kFormula2:
        case kFormula3:
        case kFormula4:
            return true;
        default:
            return false;
    }
}

// Nothing for a record that is no cell or too short to say where it lies.
std::optional<CellSpan> cellSpan(const BiffRecord& record) {
    const std::string_view body = record.body;
    if (!isCellRecord(record.id) || body.size() < 4) return std::nullopt;
    const std::size_t row = le16(body, 0), column = le16(body, 2);
    switch (record.id) {
        case kMulRk:
        case kMulBlank: {
            // Cells of 6 (MULRK) or 2 (MULBLANK) bytes, between the first and last column.
            const std::size_t size = record.id == kMulRk ? 6 : 2;
            if (body.size() < 4 + size + 2) return std::nullopt;
            return CellSpan{row, column, column + (body.size() - 6) / size - 1,
                            record.id == kMulRk};
        }
        case kBlank:
        case kBlank2:
            return CellSpan{row, column, column, false};
        default:
            return CellSpan{row, column, column, true};
    }
}

// What a first pass over a worksheet finds: where its own records lie, whether it is a dialog
// sheet, its used range, and the value cells in each column.
struct SheetOutline {
    std::uint64_t begin = 0, end = 0;  // its records after its BOF, up to its EOF
    bool dialog = false;
    std::size_t lastRow = 0, lastColumn = 0;  // the used range, from 1; 0 while nothing is used
    std::vector<std::size_t> values;          // value cells in each column
    std::vector<std::size_t> rows;            // 1 + the last row of a value cell in each column
    std::size_t valueCells = 0;

    void place(std::size_t row, std::size_t column) {
        lastRow = std::max(lastRow, row + 1);
        lastColumn = std::max(lastColumn, column + 1);
    }
    void add(const CellSpan& span) {
        place(span.row, span.last);
        if (!span.value) return;
        if (span.last >= values.size()) {
            values.resize(span.last + 1);
            rows.resize(span.last + 1);
        }
        for (std::size_t c = span.first; c <= span.last; ++c) {
            ++values[c];
            rows[c] = std::max(rows[c], span.row + 1);
        }
        valueCells += span.last - span.first + 1;
    }
    void addMergedAreas(std::string_view body) {
        if (body.size() < 2) return;
        const std::size_t count = le16(body, 0);
        for (std::size_t i = 0, at = 2; i < count && at + 8 <= body.size(); ++i, at += 8)
            place(std::max(le16(body, at), le16(body, at + 2)),
                  std::max(le16(body, at + 4), le16(body, at + 6)));
    }
};

// The text of the value cells of a worksheet, stored into its table: of every column, or of a
// range of columns (the share of one of several threads).
class SheetCells {
  public:
    SheetCells(const Globals& globals, const NumberFormat& format, std::string damage,
               DataTable& table, std::size_t firstColumn = 0,
               std::size_t endColumn = ~std::size_t{0})
        : globals_(globals),
          format_(format),
          damage_(std::move(damage)),
          table_(table),
          firstColumn_(firstColumn),
          endColumn_(endColumn) {}

    // Takes a cell record, or the STRING record that holds a formula's text.
    void take(const BiffRecord& record, BiffRecords& records);
    // The record being taken, for telling which of several failures came first.
    std::uint64_t at() const { return at_; }

  private:
    std::runtime_error damaged(const BiffRecord& record, const char* what) const {
        return std::runtime_error(damage_ + "the " + std::string(what) + " at byte " +
                                  std::to_string(record.offset) + " is shorter than it says");
    }
    void require(const BiffRecord& record, std::size_t size, const char* what) const {
        if (record.body.size() < size) throw damaged(record, what);
    }
    bool mine(std::size_t column) const { return column >= firstColumn_ && column < endColumn_; }
    // The cell's format: its XF record, or for Excel 2.1 the format its attributes name.
    std::size_t cellFormat(std::string_view body) const {
        if (globals_.version != 2) return le16(body, 4);
        return static_cast<unsigned char>(body[5]) & 0x3F;
    }
    std::size_t valueAt() const { return globals_.version == 2 ? 7 : 6; }
    bool showsDateTime(std::size_t cellFormat);

    void store(std::size_t row, std::size_t column, std::string_view text);
    void number(std::size_t row, std::size_t column, double value, std::size_t cellFormat);
    void formula(const BiffRecord& record);
    // Reads into text_ the text at `at` of a LABEL, RSTRING or STRING record: a BIFF8 string, or
    // 8-bit text of the workbook's code page.
    void readText(const BiffRecord& record, BiffRecords& records, std::size_t at,
                  bool excel21Record);

    const Globals& globals_;
    const NumberFormat& format_;
    const std::string damage_;  // the start of a message on a damaged record
    DataTable& table_;
    const std::size_t firstColumn_, endColumn_;
    std::uint64_t at_ = 0;
    std::optional<std::pair<std::size_t, std::size_t>> formulaAwaitingText_;  // row, column
    std::string text_;
    // Cells mostly come in runs of one format, so the last answer is kept.
    std::size_t lastCellFormat_ = 0;
    std::uint64_t lastFormatChanges_ = ~std::uint64_t{0};
    bool lastShowsDateTime_ = false;
    unsigned textCodePage_ = 0;
    std::unique_ptr<CodePageText> text8_;
};

bool SheetCells::showsDateTime(std::size_t cellFormat) {
    if (lastFormatChanges_ != globals_.formatChanges() || lastCellFormat_ != cellFormat) {
        lastFormatChanges_ = globals_.formatChanges();
        lastCellFormat_ = cellFormat;
        lastShowsDateTime_ = globals_.showsDateTime(cellFormat);
    }
    return lastShowsDateTime_;
}

void SheetCells::store(std::size_t row, std::size_t column, std::string_view text) {
    if (!text.empty()) table_.storedColumn(column).set(row, text);
}

void SheetCells::number(std::size_t row, std::size_t column, double value, std::size_t cellFormat) {
    text_.clear();
    appendNumberCellText(value, showsDateTime(cellFormat), globals_.date1904, format_, text_);
    store(row, column, text_);
}

void SheetCells::take(const BiffRecord& record, BiffRecords& records) {
    at_ = record.offset;
    const std::string_view body = record.body;
    const bool stringRecord = record.id == kString || record.id == kString2;
    if (!stringRecord) {
        if (!isCellRecord(record.id)) return;
        // The text of a formula comes right after it, before any other cell.
        formulaAwaitingText_.reset();
        if (body.size() < 4) throw damaged(record, "cell record");
        if (record.id != kMulRk && !mine(le16(body, 2))) return;
    }
    switch (record.id) {
        case kNumber:
        case kNumber2:
            require(record, valueAt() + 8, "NUMBER record");
            number(le16(body, 0), le16(body, 2), ieeeDouble(body, valueAt()), cellFormat(body));
            break;
        case kInteger2:
            require(record, 9, "INTEGER record");
            number(le16(body, 0), le16(body, 2), le16(body, 7), cellFormat(body));
            break;
        case kRk:
            require(record, 10, "RK record");
            number(le16(body, 0), le16(body, 2), rkValue(le32(body, 6)), le16(body, 4));
            break;
        case kMulRk:
            require(record, 12, "MULRK record");
            for (std::size_t at = 4, column = le16(body, 2); at + 8 <= body.size();
                 at += 6, ++column)
                if (mine(column))
                    number(le16(body, 0), column, rkValue(le32(body, at + 2)), le16(body, at));
            break;
        case kBoolErr:
        case kBoolErr2: {
            require(record, valueAt() + 2, "BOOLERR record");
            const auto value = static_cast<std::uint8_t>(body[valueAt()]);
            store(le16(body, 0), le16(body, 2),
                  body[valueAt() + 1] != 0 ? errorText(value)
                  : value != 0             ? "TRUE"
                                           : "FALSE");
            break;
        }
        case kFormula2:
        case kFormula3:
        case kFormula4:
            formula(record);
            break;
        case kString:
        case kString2:
            if (!formulaAwaitingText_) break;
            readText(record, records, 0, record.id == kString2);
            store(formulaAwaitingText_->first, formulaAwaitingText_->second, text_);
            formulaAwaitingText_.reset();
            break;
        case kLabel:
        case kRString:
        case kLabel2:
            readText(record, records, record.id == kLabel2 ? 7 : 6, record.id == kLabel2);
            store(le16(body, 0), le16(body, 2), text_);
            break;
        case kLabelSst: {
            require(record, 10, "LABELSST record");
            const auto text = globals_.sharedString(le32(body, 6));
            if (!text)
                throw std::runtime_error("a cell refers to a shared string that does not exist");
            store(le16(body, 0), le16(body, 2), *text);
            break;
        }
        default:  // blanks
            break;
    }
}

void SheetCells::formula(const BiffRecord& record) {
    const std::string_view body = record.body;
    require(record, valueAt() + 8, "FORMULA record");
    const std::size_t row = le16(body, 0), column = le16(body, 2);
    const std::size_t at = valueAt();
    // A result that is not a number is marked by FFFF in the double's top bytes.
    if (le16(body, at + 6) != 0xFFFF) {
        number(row, column, ieeeDouble(body, at), cellFormat(body));
        return;
    }
    const auto value = static_cast<std::uint8_t>(body[at + 2]);
    switch (body[at]) {
        case 0:  // text, in the STRING record that follows
            formulaAwaitingText_.emplace(row, column);
            break;
        case 1:
            store(row, column, value != 0 ? "TRUE" : "FALSE");
            break;
        case 2:
            store(row, column, errorText(value));
            break;
        default:  // an empty text
            break;
    }
}

void SheetCells::readText(const BiffRecord& record, BiffRecords& records, std::size_t at,
                          bool excel21Record) {
    text_.clear();
    if (!excel21Record && globals_.version == 8) {
        ContinuedRecord bytes(record, records);
        bytes.skip(at);
        bytes.appendUnicodeString(false, text_);
        if (bytes.exhausted()) throw damaged(record, "LABEL or STRING record");
        return;
    }
    // A count of bytes, 8 bits in Excel 2.1's records and 16 bits in later ones, and the bytes.
    const std::string_view body = record.body;
    const std::size_t lengthSize = excel21Record ? 1 : 2;
    if (body.size() < at + lengthSize) throw damaged(record, "LABEL or STRING record");
    const std::size_t length =
        excel21Record ? static_cast<unsigned char>(body[at]) : le16(body, at);
    at += lengthSize;
    if (body.size() < at + length) throw damaged(record, "LABEL or STRING record");
    if (!text8_ || textCodePage_ != globals_.codePage) {
        text8_ = std::make_unique<CodePageText>(globals_.codePage);
        textCodePage_ = globals_.codePage;
    }
    text8_->append(body.substr(at, length), text_);
}

// The workbook in one BIFF stream: its globals, then its first worksheet.
class WorkbookStream {
  public:
    WorkbookStream(const PiecedBytes& stream, std::uint64_t declaredSize, std::string name,
                   const NumberFormat& format)
        : stream_(stream),
          declaredSize_(declaredSize),
          name_(std::move(name)),
          format_(format),
          records_(stream),
          budget_(stream.size()) {}

    DataBase firstWorksheet();

  private:
    struct Sheet {
        std::uint64_t offset;  // of its BOF record
        bool worksheet;        // a worksheet or dialog sheet, not a chart, macro or module
    };

    std::runtime_error endedWithin(const std::string& part) const;
    bool nextRecord(BiffRecord& record, const char* within);
    // The records of the workbook's text and formats, and its password.
    void readFormatting(const BiffRecord& record);
    void readSharedStrings(const BiffRecord& sst);
    void readGlobals();
    SheetOutline outlineSheet();
    void readCells(SheetCells& cells, BiffRecords& records, const SheetOutline& outline);
    void readCellsInThreads(const SheetOutline& outline, DataTable& table, std::size_t threads);
    std::optional<DataBase> readSheet();
    // Reads the sheet that the sheet list places at offset into db when it is a worksheet;
    // false when no sheet starts there.
    bool sheetAt(std::uint64_t offset, std::optional<DataBase>& db);
    std::optional<DataBase> nextWorksheetInOrder();
    void skipSubstream(const char* within);

    const PiecedBytes& stream_;
    const std::uint64_t declaredSize_;
    const std::string name_;  // "its Workbook stream", or "the file" for a bare stream
    const NumberFormat& format_;
    BiffRecords records_;
    std::unique_ptr<Globals> globals_;
    std::vector<Sheet> sheets_;
    MemoryBudget budget_;
};

std::runtime_error WorkbookStream::endedWithin(const std::string& part) const {
    if (declaredSize_ > stream_.size())
        return std::runtime_error(
            name_ + " is cut short: the file holds " + std::to_string(stream_.size()) + " of its " +
            std::to_string(declaredSize_) + " bytes, and the rest of " + part + " is missing");
    return std::runtime_error(name_ + " ends within " + part + " (it may be cut short)");
}

// The next record of a substream that must go on.
bool WorkbookStream::nextRecord(BiffRecord& record, const char* within) {
    if (!records_.next(record)) throw endedWithin(within);
    return true;
}

void WorkbookStream::readFormatting(const BiffRecord& record) {
    Globals& g = *globals_;
    const std::string_view body = record.body;
    switch (record.id) {
        case kFilePass:
            throw std::runtime_error("it is protected by a password");
        case kCodePage:
            if (body.size() >= 2) g.codePage = le16(body, 0);
            break;
        case kDateMode:
            if (body.size() >= 2) g.date1904 = le16(body, 0) != 0;
            break;
        case kFormat2:
        case kFormat: {
            std::string code;
            if (g.version == 8) {
                ContinuedRecord format(body);
                const std::uint16_t id = format.u16();
                format.appendUnicodeString(false, code);
                g.addFormat(id, code);
                break;
            }
            // A byte string, after the format's number from BIFF5 on and 2 unused bytes in BIFF4.
            // Format codes are ASCII, so its code page does not matter here.
            const std::size_t at = g.version >= 4 ? 2 : 0;
            if (body.size() <= at) break;
            const std::size_t length = static_cast<unsigned char>(body[at]);
            code = body.substr(at + 1, length);
            g.addFormat(g.version == 5 ? le16(body, 0) : g.nextFormatNumber(), code);
            break;
        }
        case kXf2:
            if (body.size() >= 3) g.addCellFormat(static_cast<unsigned char>(body[2]) & 0x3F);
            break;
        case kXf3:
        case kXf4:
            if (body.size() >= 2) g.addCellFormat(static_cast<unsigned char>(body[1]));
            break;
        case kXf:
            if (body.size() >= 4) g.addCellFormat(le16(body, 2));
            break;
        default:
            break;
    }
}

void WorkbookStream::readSharedStrings(const BiffRecord& sst) {
    ContinuedRecord strings(sst, records_);
    strings.skip(8);  // the counts, which are not trusted
    std::string text;
    while (!strings.atEnd()) {
        text.clear();
        strings.appendUnicodeString(false, text);
        if (strings.exhausted()) break;
        budget_.charge(text.size() + sizeof(std::size_t));
        globals_->addSharedString(text);
    }
}

void WorkbookStream::readGlobals() {
    BiffRecord record;
    while (nextRecord(record, "the workbook's globals") && record.id != biff::kEof) {
        if (record.id == kBoundSheet && record.body.size() >= 6)
            sheets_.push_back({le32(record.body, 0), record.body[5] == 0});
        else if (record.id == kSst)
            readSharedStrings(record);
        else
            readFormatting(record);
    }
}

void WorkbookStream::skipSubstream(const char* within) {
    BiffRecord record;
    for (int depth = 1; depth > 0;) {
        nextRecord(record, within);
        if (isBof(record.id))
            ++depth;
        else if (record.id == biff::kEof)
            --depth;
    }
}

// Reads the worksheet's records from after its BOF record to its EOF record, embedded charts
// passed over, for its used range and its value cells.
SheetOutline WorkbookStream::outlineSheet() {
    const char* within = "its first worksheet";
    SheetOutline outline;
    outline.begin = records_.position();
    BiffRecord record;
    while (nextRecord(record, within) && record.id != biff::kEof) {
        if (isBof(record.id)) {
            skipSubstream(within);  // an embedded chart
        } else if (record.id == kWsBool) {
            outline.dialog =
                outline.dialog || (!record.body.empty() && (record.body[0] & 0x10) != 0);
        } else if (record.id == kMergedCells) {
            outline.addMergedAreas(record.body);
        } else if (record.id == kFilePass) {
            throw std::runtime_error("it is protected by a password");
        } else if (const auto span = cellSpan(record)) {
            outline.add(*span);
            // Each cell of a shared string gets a copy of it: a long one named by many cells
            // would take far more memory than the file's size.
            if (record.id == kLabelSst && record.body.size() >= 10)
                if (const auto text = globals_->sharedString(le32(record.body, 6)))
                    budget_.charge(text->size());
        }
    }
    outline.end = record.offset;
    return outline;
}

void WorkbookStream::readCells(SheetCells& cells, BiffRecords& records,
                               const SheetOutline& outline) {
    records.seek(outline.begin);
    BiffRecord record;
    for (int depth = 0; records.position() < outline.end && records.next(record);) {
        if (isBof(record.id)) {
            ++depth;
        } else if (record.id == biff::kEof) {
            --depth;
        } else if (depth == 0) {
            // Excel 2.1 to 4.0 write the workbook's formats into the sheet.
            if (globals_->version <= 4) readFormatting(record);
            cells.take(record, records);
        }
    }
}

// Each thread takes a range of columns of about the same number of cells, and reads every
// record of the sheet for them; the failure of the earliest record is the one reported.
void WorkbookStream::readCellsInThreads(const SheetOutline& outline, DataTable& table,
                                        std::size_t threads) {
    std::vector<std::size_t> ends;  // of each thread's columns
    for (std::size_t column = 0, cells = 0; column < outline.values.size(); ++column) {
        cells += outline.values[column];
        if (cells * threads >= outline.valueCells * (ends.size() + 1)) ends.push_back(column + 1);
    }
    ends.back() = ~std::size_t{0};
    struct Failure {
        std::uint64_t at = ~std::uint64_t{0};
        std::exception_ptr error;
    };
    std::vector<Failure> failures(ends.size());
    std::vector<std::thread> running;
    const std::string damage = name_ + " is damaged: ";
    for (std::size_t share = 0; share < ends.size(); ++share)
        running.emplace_back([&, share] {
            SheetCells cells(*globals_, format_, damage, table, share == 0 ? 0 : ends[share - 1],
                             ends[share]);
            BiffRecords records(stream_);
            try {
                readCells(cells, records, outline);
            } catch (...) {
                failures[share] = {cells.at(), std::current_exception()};
            }
        });
    for (std::thread& thread : running) thread.join();
    const auto first =
        std::min_element(failures.begin(), failures.end(),
                         [](const Failure& a, const Failure& b) { return a.at < b.at; });
    if (first != failures.end() && first->error) std::rethrow_exception(first->error);
}

// The worksheet whose BOF record was just read, or nothing for a dialog sheet.
std::optional<DataBase> WorkbookStream::readSheet() {
    const SheetOutline outline = outlineSheet();
    if (outline.dialog) return std::nullopt;
    // Memory for the table follows the cells, counting the empty ones above a column's last.
    std::size_t stored = 0;
    for (const std::size_t rows : outline.rows) stored += rows;
    if (stored > kMaxStoredCells)
        throw std::length_error("its first worksheet holds more cells than can be shown");
    budget_.charge(stored * sizeof(std::uint32_t) + outline.valueCells * kTextPerCell);
    // Every column is made before the cells come, so that threads filling different columns
    // never change the table itself; room for the text of a number is reserved for each cell.
    DataBase db;
    for (std::size_t c = 0; c < outline.values.size(); ++c)
        if (outline.values[c] > 0)
            db.table.storedColumn(c).reserve(outline.rows[c], outline.values[c] * kTextPerCell);
    // Large sheets of several columns are read in threads; the formats of Excel 2.1 to 4.0
    // come within the sheet, so those are read in order.
    std::size_t columns = 0;
    for (const std::size_t values : outline.values) columns += values > 0;
    const std::size_t threads =
        globals_->version <= 4 || outline.valueCells < kCellsPerThread
            ? 1
            : std::min({columns, outline.valueCells / kCellsPerThread,
                        std::max<std::size_t>(1, std::thread::hardware_concurrency()),
                        kMaxThreads});
    if (threads > 1) {
        readCellsInThreads(outline, db.table, threads);
    } else {
        SheetCells cells(*globals_, format_, name_ + " is damaged: ", db.table);
        BiffRecords records(stream_);
        readCells(cells, records, outline);
    }
    // An empty sheet's last used cell is A1, as for a sheet that holds only A1.
    db.dbRowCount = std::max<std::size_t>(outline.lastRow, 1);
    db.dbColCount = std::max<std::size_t>(outline.lastColumn, 1);
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount + 2);
    return db;
}

bool WorkbookStream::sheetAt(std::uint64_t offset, std::optional<DataBase>& db) {
    if (offset >= stream_.size()) {
        if (offset < declaredSize_) throw endedWithin("its first worksheet");
        return false;
    }
    BiffRecord bof;
    records_.seek(offset);
    if (!records_.next(bof) || bof.id != biff::kBof || bof.body.size() < 4) return false;
    if (le16(bof.body, 2) == kWorksheet) db = readSheet();
    return true;
}

std::optional<DataBase> WorkbookStream::nextWorksheetInOrder() {
    BiffRecord record;
    while (records_.next(record)) {
        if (!isBof(record.id)) continue;
        if (record.body.size() >= 4 && le16(record.body, 2) == kWorksheet) {
            if (auto db = readSheet()) return db;
        } else {
            skipSubstream("a sheet");
        }
    }
    return std::nullopt;
}

DataBase WorkbookStream::firstWorksheet() {
    BiffRecord bof;
    if (!records_.next(bof) || !isBof(bof.id) || bof.body.size() < 4)
        throw std::runtime_error(name_ + " does not start with a BOF record");
    int version = bof.id == biff::kBof2   ? 2
                  : bof.id == biff::kBof3 ? 3
                  : bof.id == biff::kBof4 ? 4
                                          : 8;
    if (version == 8 && le16(bof.body, 0) == 0x0500) version = 5;
    globals_ = std::make_unique<Globals>(version);
    const std::uint16_t type = le16(bof.body, 2);
    if (type == kWorksheet) {
        if (auto db = readSheet()) return std::move(*db);
    } else if (type == kGlobals || type == kBiff4Workbook) {
        readGlobals();
        const std::uint64_t afterGlobals = records_.position();
        // The sheets in the workbook's own order; where its sheet list does not lead to a
        // sheet, in the order the stream holds them.
        bool inStreamOrder = sheets_.empty();
        std::uint64_t passedOver = 0;  // bytes of the listed sheets read and passed over
        for (const Sheet sheet : sheets_) {
            if (!sheet.worksheet) continue;
            std::optional<DataBase> db;
            if (!sheetAt(sheet.offset, db)) {
                inStreamOrder = true;
                break;
            }
            if (db) return std::move(*db);
            // A sound list names each sheet once, so its sheets together are no longer than
            // the stream; one that leads over the same dialog sheet again and again would
            // take time without end, and the stream's order reads each sheet once.
            passedOver += records_.position() - sheet.offset;
            if (passedOver > stream_.size()) {
                inStreamOrder = true;
                break;
            }
        }
        if (inStreamOrder) {
            records_.seek(afterGlobals);
            if (auto db = nextWorksheetInOrder()) return std::move(*db);
        }
    }
    throw std::runtime_error("it holds no worksheet");
}

}  // namespace

bool startsWithBiffRecord(std::string_view bytes) {
    if (bytes.size() < 8 || !isBof(le16(bytes, 0))) return false;
    const std::uint16_t length = le16(bytes, 2);
    const std::uint16_t type = le16(bytes, 6);
    return length >= 4 && length <= 20 &&
           (type == kGlobals || type == kWorksheet || type == 0x0020 || type == 0x0040 ||
            type == kBiff4Workbook);
}

DataBase readXls(std::string_view bytes, const NumberFormat& format) {
    if (startsWithBiffRecord(bytes)) {
        const PiecedBytes stream(bytes);
        return WorkbookStream(stream, bytes.size(), "the file", format).firstWorksheet();
    }
    const CompoundFile file(bytes);
    if (file.rootStream("EncryptedPackage"))
        throw std::runtime_error("it is protected by a password");
    for (const char* name : {"Workbook", "Book"}) {
        if (auto stream = file.rootStream(name))
            return WorkbookStream(stream->bytes, stream->declaredSize,
                                  std::string("its ") + name + " stream", format)
                .firstWorksheet();
    }
    throw std::runtime_error("it is a compound file that holds no Excel workbook");
}

}  // namespace velkora
