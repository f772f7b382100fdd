#include "data/xlsx_reader.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/date_time_text.h"
#include "data/number_format.h"
#include "data/zip_package.h"

namespace velkora {
namespace {

// Cells stored into the table, counting the empty ones below which a column is filled: a few
// cells far down many columns must not make the table allocate without bound.
constexpr std::size_t kMaxStoredCells = 32'000'000;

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

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Workbook text escapes characters that XML cannot carry as _xHHHH_ (_x000D_ is a CR).
std::string decodeEscapes(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            std::uint32_t code = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                const int d = hexDigit(text[k]);
                hex = hex && d >= 0;
                code = code * 16 + static_cast<std::uint32_t>(d < 0 ? 0 : d);
            }
            if (hex) {
                appendUtf8(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct Relationship {
    std::string type;
    std::string target;  // the part's name in the archive
};

class RelationshipsHandler : public XmlHandler {
  public:
    explicit RelationshipsHandler(std::string sourcePart) : source_(std::move(sourcePart)) {}
    std::map<std::string, Relationship> byId;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name != "Relationship") return;
        const auto id = findAttribute(attributes, "Id");
        const auto type = findAttribute(attributes, "Type");
        const auto target = findAttribute(attributes, "Target");
        if (!id || !target || findAttribute(attributes, "TargetMode") == "External") return;
        byId[std::string(*id)] = {std::string(type.value_or("")),
                                  resolvePartName(source_, *target)};
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

  private:
    std::string source_;
};

class WorkbookHandler : public XmlHandler {
  public:
    std::vector<std::string> sheetIds;  // relationship ids of the sheets, in tab order
    bool date1904 = false;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name == "sheet") {
            sheetIds.emplace_back(findAttribute(attributes, "id").value_or(""));
        } else if (name == "workbookPr") {
            date1904 = isTrue(findAttribute(attributes, "date1904"));
        }
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}
};

// For every cell format (the s attribute of a cell), whether it shows a date or a time.
class StylesHandler : public XmlHandler {
  public:
    std::vector<bool> dateTimeStyle;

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
        if (id)
            customDateTime_[*id] =
                isDateTimeFormatCode(findAttribute(attributes, "formatCode").value_or(""));
    }
    void readCellFormat(XmlAttributes attributes) {
        const auto id =
            parseUnsigned(findAttribute(attributes, "numFmtId").value_or("")).value_or(0);
        const auto custom = customDateTime_.find(id);
        dateTimeStyle.push_back(custom != customDateTime_.end()
                                    ? custom->second
                                    : id < 1000 && isBuiltInDateTimeFormat(static_cast<int>(id)));
    }
    std::map<std::uint64_t, bool> customDateTime_;
    bool inNumFmts_ = false;
    bool inCellXfs_ = false;
};

// The shared strings, packed into one buffer. Rich text is the concatenation of its runs;
// phonetic guides (rPh) are left out.
class SharedStringsHandler : public XmlHandler {
  public:
    std::string chars;
    std::vector<std::size_t> ends;

    std::string_view at(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(chars).substr(begin, ends[i] - begin);
    }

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
            chars += decodeEscapes(std::move(current_));
            current_.clear();
            ends.push_back(chars.size());
        }
    }
    void characters(std::string_view text) override {
        if (inText_) current_ += text;
    }

  private:
    std::string current_;
    int phonetic_ = 0;
    bool inText_ = false;
};

struct CellRef {
    std::size_t row = 0;     // from 1
    std::size_t column = 0;  // from 1
};

std::runtime_error tooLarge() {
    return std::runtime_error("its first worksheet claims more than " +
                              std::to_string(kMaxSheetRows) + " rows or " +
                              std::to_string(kMaxSheetColumns) + " columns");
}

// "B12" (optionally "$B$12") as row 12, column 2. Throws beyond a sheet's extent.
std::optional<CellRef> parseCellRef(std::string_view text) {
    CellRef ref;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    std::size_t letters = 0;
    for (; i < text.size(); ++i, ++letters) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        if (letters == 3) throw tooLarge();
        ref.column = ref.column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    if (i < text.size() && text[i] == '$') ++i;
    const auto row = parseUnsigned(text.substr(i));
    if (letters == 0 || !row || *row == 0) return std::nullopt;
    if (*row > kMaxSheetRows || ref.column > kMaxSheetColumns) throw tooLarge();
    ref.row = static_cast<std::size_t>(*row);
    return ref;
}

class SheetHandler : public XmlHandler {
  public:
    SheetHandler(const SharedStringsHandler& strings, const std::vector<bool>& dateTimeStyle,
                 bool date1904, const NumberFormat& format, DataTable& table)
        : strings_(strings),
          dateTimeStyle_(dateTimeStyle),
          date1904_(date1904),
          format_(format),
          table_(table) {}

    std::size_t lastRow = 0;  // the used range, from 1; 0 while nothing is used
    std::size_t lastColumn = 0;

    void startElement(std::string_view name, XmlAttributes attributes) override {
        if (name == "c")
            startCell(attributes);
        else if (name == "v" && inCell_)
            inValue_ = hasValue_ = true;
        else if (name == "row")
            startRow(attributes);
        else if (name == "is" && inCell_)
            inInline_ = hasValue_ = true;
        else if (name == "rPh")
            ++phonetic_;
        else if (name == "t" && inInline_)
            inInlineText_ = phonetic_ == 0;
        else if (name == "mergeCell")
            addMergedArea(findAttribute(attributes, "ref"));
    }

    void endElement(std::string_view name) override {
        if (name == "v")
            inValue_ = false;
        else if (name == "c")
            endCell();
        else if (name == "is")
            inInline_ = false;
        else if (name == "t")
            inInlineText_ = false;
        else if (name == "rPh")
            --phonetic_;
    }

    void characters(std::string_view text) override {
        if (inValue_ || inInlineText_) value_ += text;
    }

  private:
    // The t attribute of a cell; unknown types read as numbers.
    enum class CellType { Number, SharedString, String, Boolean, Error, IsoDate };

    static CellType cellType(std::string_view t) {
        if (t == "s") return CellType::SharedString;
        if (t == "str" || t == "inlineStr") return CellType::String;
        if (t == "b") return CellType::Boolean;
        if (t == "e") return CellType::Error;
        if (t == "d") return CellType::IsoDate;
        return CellType::Number;
    }

    void startRow(XmlAttributes attributes) {
        const auto r = findAttribute(attributes, "r");
        const auto number = r ? parseUnsigned(*r) : std::nullopt;
        row_ = number && *number > 0 ? static_cast<std::size_t>(*number) : row_ + 1;
        if (row_ > kMaxSheetRows) throw tooLarge();
        column_ = 0;
    }

    void startCell(XmlAttributes attributes) {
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
        const auto ref = r ? parseCellRef(*r) : std::nullopt;
        if (ref) {
            cellRow_ = ref->row;
            column_ = ref->column;
        } else {
            cellRow_ = row_ == 0 ? 1 : row_;
            if (++column_ > kMaxSheetColumns) throw tooLarge();
        }
        type_ = t ? cellType(*t) : CellType::Number;
        style_ = s ? parseUnsigned(*s).value_or(0) : 0;
        value_.clear();
        inCell_ = true;
        hasValue_ = inValue_ = inInline_ = inInlineText_ = false;
    }

    void endCell() {
        inCell_ = inValue_ = inInline_ = inInlineText_ = false;
        if (hasValue_ || style_ != 0) extendUsedRange(cellRow_, column_);
        if (!hasValue_) return;
        const std::string_view text = cellText();
        if (!text.empty()) store(column_ - 1, cellRow_ - 1, text);
    }

    // The text of the cell just read; a view of value_, text_ or the shared strings.
    std::string_view cellText() {
        switch (type_) {
            case CellType::SharedString: {
                const auto index = parseUnsigned(value_);
                if (!index || *index >= strings_.ends.size())
                    throw std::runtime_error(
                        "a cell refers to a shared string that does not exist");
                return strings_.at(static_cast<std::size_t>(*index));
            }
            case CellType::String:
                return text_ = decodeEscapes(value_);
            case CellType::Boolean:
                return trimmed(value_) == "1" || trimmed(value_) == "true" ? "TRUE" : "FALSE";
            case CellType::Error:
                return trimmed(value_);
            case CellType::IsoDate:
                return text_ = isoDateTimeText(trimmed(value_), format_).value_or(value_);
            case CellType::Number:
                break;
        }
        return numberText();
    }

    std::string_view numberText() {
        const std::string_view text = trimmed(value_);
        const bool dateTime = style_ < dateTimeStyle_.size() && dateTimeStyle_[style_];
        text_.clear();
        if (!dateTime && appendGeneralOfDecimal(text, format_, text_)) return text_;
        double number = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return value_;  // not a number after all: keep what the cell holds
        if (dateTime) {
            if (auto date = dateSerialText(number, date1904_, format_)) return text_ = *date;
        }
        return text_ = formatGeneral(number, format_);
    }

    void addMergedArea(std::optional<std::string_view> ref) {
        if (!ref) return;
        const std::string_view area = *ref;
        const std::size_t colon = area.find(':');
        for (std::string_view corner :
             {area.substr(0, colon),
              colon == std::string_view::npos ? area : area.substr(colon + 1)}) {
            if (const auto cell = parseCellRef(corner)) extendUsedRange(cell->row, cell->column);
        }
    }

    void extendUsedRange(std::size_t row, std::size_t column) {
        if (row > lastRow) lastRow = row;
        if (column > lastColumn) lastColumn = column;
    }

    void store(std::size_t column, std::size_t row, std::string_view text) {
        const std::size_t stored = table_.storedRowCount(column);
        if (row >= stored) storedCells_ += row + 1 - stored;
        if (storedCells_ > kMaxStoredCells)
            throw std::length_error("its first worksheet holds more cells than can be shown");
        table_.setCell(column, row, text);
    }

    const SharedStringsHandler& strings_;
    const std::vector<bool>& dateTimeStyle_;
    const bool date1904_;
    const NumberFormat& format_;
    DataTable& table_;

    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t cellRow_ = 0;
    CellType type_ = CellType::Number;
    std::uint64_t style_ = 0;
    std::string value_;  // the cell's value as the XML gives it
    std::string text_;   // the cell's text when made from value_
    bool inCell_ = false, hasValue_ = false, inValue_ = false, inInline_ = false,
         inInlineText_ = false;
    int phonetic_ = 0;
    std::size_t storedCells_ = 0;
};

std::map<std::string, Relationship> readRelationships(ZipPackage& package,
                                                      const std::string& part) {
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    const std::string relsPart = folder + "_rels/" + file + ".rels";
    RelationshipsHandler handler(part);
    if (package.has(relsPart)) package.parseXml(relsPart, handler);
    return handler.byId;
}

// The workbook part named by the package's relationships, or the usual part when those are
// missing or unreadable (some writers damage them; the workbook itself may still be sound).
std::string workbookPart(ZipPackage& package) {
    const std::string usual = "xl/workbook.xml";
    try {
        for (const auto& [id, rel] : readRelationships(package, ""))
            if (endsWith(rel.type, "/officeDocument")) return rel.target;
    } catch (const std::runtime_error&) {
        if (!package.has(usual)) throw;
    }
    if (package.has(usual)) return usual;
    throw std::runtime_error("it holds no workbook");
}

}  // namespace

DataBase readXlsx(std::string_view bytes, const NumberFormat& format) {
    ZipPackage package = ZipPackage::fromBytes(bytes);
    const std::string workbook = workbookPart(package);
    WorkbookHandler book;
    package.parseXml(workbook, book);
    const auto relationships = readRelationships(package, workbook);

    std::string sheetPart;
    for (const std::string& id : book.sheetIds) {
        const auto rel = relationships.find(id);
        if (rel != relationships.end() && endsWith(rel->second.type, "/worksheet")) {
            sheetPart = rel->second.target;
            break;
        }
    }
    if (sheetPart.empty()) throw std::runtime_error("it holds no worksheet");

    StylesHandler styles;
    SharedStringsHandler strings;
    for (const auto& [id, rel] : relationships) {
        if (endsWith(rel.type, "/styles") && package.has(rel.target))
            package.parseXml(rel.target, styles);
        else if (endsWith(rel.type, "/sharedStrings") && package.has(rel.target))
            package.parseXml(rel.target, strings);
    }

    DataBase db;
    SheetHandler sheet(strings, styles.dateTimeStyle, book.date1904, format, db.table);
    package.parseXml(sheetPart, sheet);
    // An empty sheet's last used cell is A1, as for a sheet that holds only A1.
    db.dbRowCount = sheet.lastRow == 0 ? 1 : sheet.lastRow;
    db.dbColCount = sheet.lastColumn == 0 ? 1 : sheet.lastColumn;
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount + 2);
    return db;
}

}  // namespace velkora
