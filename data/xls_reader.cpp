#include "data/xls_reader.h"

#include <bit>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/biff_records.h"
#include "data/cell_format.h"
#include "data/compound_file.h"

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

bool isBof(std::uint16_t id) {
    return id == biff::kBof2 || id == biff::kBof3 || id == biff::kBof4 || id == biff::kBof;
}

double ieeeDouble(std::string_view bytes, std::size_t at) {
    const std::uint64_t bits = le32(bytes, at) | std::uint64_t{le32(bytes, at + 4)} << 32;
    return std::bit_cast<double>(bits);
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

// What the workbook's globals give the cells: its version, text, formats and shared strings.
class Globals {
  public:
    explicit Globals(int version) : version(version), formats_(version >= 5) {}

    const int version;  // 2, 3, 4, 5 (BIFF5/7) or 8
    bool date1904 = false;

    void setCodePage(unsigned codePage) { codePage_ = codePage; }
    // 8-bit text of the workbook's code page.
    void appendText(std::string_view bytes, std::string& out) {
        if (!text_ || textCodePage_ != codePage_) {
            text_ = std::make_unique<CodePageText>(codePage_);
            textCodePage_ = codePage_;
        }
        text_->append(bytes, out);
    }

    // FORMAT and XF records. Before BIFF5 the formats are numbered in the order they come,
    // and Excel 2.1's cells name their format themselves.
    void addFormat(std::uint64_t id, std::string_view code) {
        formats_.defineNumberFormat(id, code);
        if (version == 2) formats_.addCellFormat(id);
        ++formatCount_;
        lastCellFormat_.reset();
    }
    std::uint64_t nextFormatNumber() const { return formatCount_; }
    void addCellFormat(std::uint64_t formatId) {
        if (version == 2) return;
        formats_.addCellFormat(formatId);
        lastCellFormat_.reset();
    }
    // Cells mostly come in runs of one format, so the last answer is kept.
    bool showsDateTime(std::size_t cellFormat) {
        if (lastCellFormat_ != cellFormat) {
            lastCellFormat_ = cellFormat;
            lastShowsDateTime_ = formats_.showsDateTime(cellFormat);
        }
        return lastShowsDateTime_;
    }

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
    unsigned codePage_ = 1252, textCodePage_ = 0;
    std::unique_ptr<CodePageText> text_;
    CellFormats formats_;
    std::uint64_t formatCount_ = 0;
    std::optional<std::size_t> lastCellFormat_;
    bool lastShowsDateTime_ = false;
    std::string sharedChars_;
    std::vector<std::size_t> sharedEnds_;
};

// The cells of one worksheet into a table, with its used range.
class SheetCells {
  public:
    SheetCells(Globals& globals, const NumberFormat& format, std::string damage)
        : globals_(globals), format_(format), damage_(std::move(damage)) {}

    // Takes a cell record, or the STRING record that holds a formula's text.
    void take(const BiffRecord& record, BiffRecords& records);
    void extendByMergedAreas(std::string_view body);
    DataBase finish();

  private:
    std::runtime_error damaged(const BiffRecord& record, const char* what) const {
        return std::runtime_error(damage_ + "the " + std::string(what) + " at byte " +
                                  std::to_string(record.offset) + " is shorter than it says");
    }
    void require(const BiffRecord& record, std::size_t size, const char* what) const {
        if (record.body.size() < size) throw damaged(record, what);
    }
    // The cell's format: its XF record, or for Excel 2.1 the format its attributes name.
    std::size_t cellFormat(std::string_view body) {
        if (globals_.version != 2) return le16(body, 4);
        return static_cast<unsigned char>(body[5]) & 0x3F;
    }
    std::size_t valueAt() const { return globals_.version == 2 ? 7 : 6; }

    void place(std::size_t row, std::size_t column);
    void store(std::size_t row, std::size_t column, std::string_view text);
    void number(std::size_t row, std::size_t column, double value, std::size_t cellFormat);
    void formula(const BiffRecord& record);
    void byteString(const BiffRecord& record, std::size_t lengthAt, std::size_t lengthSize);
    void unicodeString(const BiffRecord& record, BiffRecords& records, std::size_t at);

    Globals& globals_;
    const NumberFormat& format_;
    const std::string damage_;  // the start of a message on a damaged record
    DataBase db_;
    std::size_t lastRow_ = 0;  // the used range, from 1; 0 while nothing is used
    std::size_t lastColumn_ = 0;
    std::size_t storedCells_ = 0;
    std::optional<std::pair<std::size_t, std::size_t>> formulaAwaitingText_;  // row, column
    std::string text_;
};

void SheetCells::place(std::size_t row, std::size_t column) {
    if (row >= lastRow_) lastRow_ = row + 1;
    if (column >= lastColumn_) lastColumn_ = column + 1;
}

void SheetCells::store(std::size_t row, std::size_t column, std::string_view text) {
    place(row, column);
    if (text.empty()) return;
    const std::size_t stored = db_.table.storedRowCount(column);
    if (row >= stored) storedCells_ += row + 1 - stored;
    if (storedCells_ > kMaxStoredCells)
        throw std::length_error("its first worksheet holds more cells than can be shown");
    db_.table.setCell(column, row, text);
}

void SheetCells::number(std::size_t row, std::size_t column, double value, std::size_t cellFormat) {
    store(row, column,
          numberCellText(value, globals_.showsDateTime(cellFormat), globals_.date1904, format_));
}

void SheetCells::take(const BiffRecord& record, BiffRecords& records) {
    const std::string_view body = record.body;
    if (record.id != kString && record.id != kString2) formulaAwaitingText_.reset();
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
            require(record, 6, "MULRK record");
            for (std::size_t at = 4, i = 0; at + 6 <= body.size() - 2; at += 6, ++i)
                number(le16(body, 0), le16(body, 2) + i, rkValue(le32(body, at + 2)),
                       le16(body, at));
            break;
        case kBlank:
        case kBlank2:
            require(record, 4, "BLANK record");
            place(le16(body, 0), le16(body, 2));
            break;
        case kMulBlank:
            require(record, 6, "MULBLANK record");
            if (body.size() >= 8) place(le16(body, 0), le16(body, 2) + (body.size() - 8) / 2);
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
            text_.clear();
            if (record.id == kString2) {
                require(record, 1, "STRING record");
                byteString(record, 0, 1);
            } else if (globals_.version == 8) {
                unicodeString(record, records, 0);
            } else {
                require(record, 2, "STRING record");
                byteString(record, 0, 2);
            }
            store(formulaAwaitingText_->first, formulaAwaitingText_->second, text_);
            formulaAwaitingText_.reset();
            break;
        case kLabel:
        case kRString:
        case kLabel2:
            text_.clear();
            if (record.id == kLabel2) {
                require(record, 8, "LABEL record");
                byteString(record, 7, 1);
            } else if (globals_.version == 8) {
                require(record, 6, "LABEL record");
                unicodeString(record, records, 6);
            } else {
                require(record, 8, "LABEL record");
                byteString(record, 6, 2);
            }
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
        default:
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
            place(row, column);
            formulaAwaitingText_.emplace(row, column);
            break;
        case 1:
            store(row, column, value != 0 ? "TRUE" : "FALSE");
            break;
        case 2:
            store(row, column, errorText(value));
            break;
        default:  // an empty text
            place(row, column);
            break;
    }
}

void SheetCells::byteString(const BiffRecord& record, std::size_t lengthAt,
                            std::size_t lengthSize) {
    const std::string_view body = record.body;
    const std::size_t length =
        lengthSize == 1 ? static_cast<unsigned char>(body[lengthAt]) : le16(body, lengthAt);
    const std::size_t at = lengthAt + lengthSize;
    if (body.size() < at + length) throw damaged(record, "text");
    globals_.appendText(body.substr(at, length), text_);
}

void SheetCells::unicodeString(const BiffRecord& record, BiffRecords& records, std::size_t at) {
    ContinuedRecord bytes(record, records);
    bytes.skip(at);
    bytes.appendUnicodeString(false, text_);
    if (bytes.exhausted()) throw damaged(record, "text");
}

void SheetCells::extendByMergedAreas(std::string_view body) {
    if (body.size() < 2) return;
    const std::size_t count = le16(body, 0);
    for (std::size_t i = 0, at = 2; i < count && at + 8 <= body.size(); ++i, at += 8)
        place(std::max(le16(body, at), le16(body, at + 2)),
              std::max(le16(body, at + 4), le16(body, at + 6)));
}

DataBase SheetCells::finish() {
    // An empty sheet's last used cell is A1, as for a sheet that holds only A1.
    db_.dbRowCount = lastRow_ == 0 ? 1 : lastRow_;
    db_.dbColCount = lastColumn_ == 0 ? 1 : lastColumn_;
    db_.table.setDisplaySize(db_.dbColCount, db_.dbRowCount + 2);
    return std::move(db_);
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
          records_(stream) {}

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
            if (body.size() >= 2) g.setCodePage(le16(body, 0));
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
            const std::size_t at = g.version >= 4 ? 2 : 0;
            if (body.size() <= at) break;
            const std::size_t length = static_cast<unsigned char>(body[at]);
            g.appendText(body.substr(at + 1, length), code);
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

// The worksheet whose BOF record was just read, or nothing for a dialog sheet.
std::optional<DataBase> WorkbookStream::readSheet() {
    const char* within = "its first worksheet";
    SheetCells cells(*globals_, format_, name_ + " is damaged: ");
    BiffRecord record;
    while (nextRecord(record, within) && record.id != biff::kEof) {
        switch (record.id) {
            case biff::kBof2:
            case biff::kBof3:
            case biff::kBof4:
            case biff::kBof:
                skipSubstream(within);  // an embedded chart
                break;
            case kWsBool:
                if (!record.body.empty() && (record.body[0] & 0x10) != 0) return std::nullopt;
                break;
            case kMergedCells:
                cells.extendByMergedAreas(record.body);
                break;
            default:
                // Excel 2.1 to 4.0 write the workbook's formats into the sheet.
                readFormatting(record);
                cells.take(record, records_);
                break;
        }
    }
    return cells.finish();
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
        for (const Sheet sheet : sheets_) {
            if (!sheet.worksheet) continue;
            std::optional<DataBase> db;
            if (!sheetAt(sheet.offset, db)) {
                inStreamOrder = true;
                break;
            }
            if (db) return std::move(*db);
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
