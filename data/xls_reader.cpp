#include "data/xls_reader.h"

#include <freexl.h>

#include <cstdio>
#include <stdexcept>

#include "data/date_time_text.h"

namespace velkora {
namespace {

// FreeXL keeps every cell of the sheet's declared extent in memory; BIFF8 allows 65,536 rows
// of 256 columns, and more than that is a damaged or crafted file.
constexpr std::size_t kMaxXlsCells = std::size_t{65'536} * 256;

class Workbook {
  public:
    explicit Workbook(const std::string& path) {
        const int rc = freexl_open(path.c_str(), &handle_);
        if (rc != FREEXL_OK || handle_ == nullptr) throw std::runtime_error(problem(rc));
    }
    ~Workbook() {
        if (handle_ != nullptr) freexl_close(handle_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    unsigned int info(unsigned short what) const {
        unsigned int value = 0;
        if (freexl_get_info(handle_, what, &value) != FREEXL_OK) return FREEXL_UNKNOWN;
        return value;
    }
    const void* handle() const { return handle_; }

    static std::string problem(int rc) {
        switch (rc) {
            case FREEXL_INSUFFICIENT_MEMORY:
                throw std::bad_alloc();
            case FREEXL_FILE_NOT_FOUND:
                return "the file cannot be opened";
            case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
                return "it holds no workbook";
            case FREEXL_CRAFTED_FILE:
                return "it is damaged (its structure is inconsistent)";
            default:
                return "it is damaged or of a kind that cannot be read (code " +
                       std::to_string(rc) + ")";
        }
    }

  private:
    const void* handle_ = nullptr;
};

// FreeXL gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and times as "HH:MM:SS".
std::string dateTimeCellText(const char* text, unsigned char type, const NumberFormat& format) {
    const std::string_view value = text == nullptr ? "" : text;
    if (type == FREEXL_CELL_TIME) {
        DateTime parsed;
        if (std::sscanf(value.data(), "%2d:%2d:%2d", &parsed.hour, &parsed.minute,
                        &parsed.second) == 3)
            return formatDateTimePattern(parsed, format.shortTime);
        return std::string(value);
    }
    return isoDateTimeText(value, format).value_or(std::string(value));
}

std::string cellText(const FreeXL_CellValue& cell, const NumberFormat& format) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return formatGeneral(cell.value.int_value, format);
        case FREEXL_CELL_DOUBLE:
            return formatGeneral(cell.value.double_value, format);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return cell.value.text_value ? cell.value.text_value : "";
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return dateTimeCellText(cell.value.text_value, cell.type, format);
        default:
            return {};
    }
}

}  // namespace

bool isEncryptedXls(std::string_view bytes) {
    // The workbook globals' BOF record (BIFF5 or BIFF8), then the record that follows it.
    for (const std::string_view bof : {std::string_view("\x09\x08\x10\x00\x00\x06\x05\x00", 8),
                                       std::string_view("\x09\x08\x08\x00\x00\x05\x05\x00", 8),
                                       std::string_view("\x09\x08\x10\x00\x00\x05\x05\x00", 8)}) {
        const std::size_t at = bytes.find(bof);
        if (at == std::string_view::npos) continue;
        const std::size_t next = at + 4 + static_cast<unsigned char>(bof[2]);
        return next + 2 <= bytes.size() && bytes[next] == '\x2F' && bytes[next + 1] == '\0';
    }
    return false;
}

DataBase readXls(const std::string& path, const NumberFormat& format) {
    Workbook book(path);
    if (book.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        throw std::runtime_error("it is protected by a password");
    if (book.info(FREEXL_BIFF_SHEET_COUNT) == 0) throw std::runtime_error("it holds no worksheet");
    if (freexl_select_active_worksheet(book.handle(), 0) != FREEXL_OK)
        throw std::runtime_error("its first worksheet cannot be read");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book.handle(), &rows, &columns) != FREEXL_OK)
        throw std::runtime_error("its first worksheet cannot be read");
    if (static_cast<std::size_t>(rows) * columns > kMaxXlsCells)
        throw std::runtime_error("its first worksheet claims more cells than a workbook can hold");

    DataBase db;
    for (unsigned short c = 0; c < columns; ++c) {
        DataTable::Column& column = db.table.storedColumn(c);
        for (unsigned int r = 0; r < rows; ++r) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.handle(), r, c, &cell) != FREEXL_OK) continue;
            const std::string text = cellText(cell, format);
            if (!text.empty()) column.set(r, text);
        }
    }
    // An empty sheet's last used cell is A1, as for a sheet that holds only A1.
    db.dbRowCount = rows == 0 ? 1 : rows;
    db.dbColCount = columns == 0 ? 1 : columns;
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount + 2);
    return db;
}

}  // namespace velkora
