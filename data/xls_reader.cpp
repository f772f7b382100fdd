#include "data/xls_reader.h"

#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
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

DataBase readXlsInProcess(const std::string& path, const NumberFormat& format) {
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

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The child's report: a status byte ('T' a table, 'E' an error message), then the counts and
// the cells, or the message.
void putNumber(std::string& out, std::uint64_t value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool getNumber(std::string_view& in, std::uint64_t& value) {
    if (in.size() < sizeof value) return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

std::string encodeTable(const DataBase& db) {
    std::string out = "T";
    putNumber(out, db.dbColCount);
    putNumber(out, db.dbRowCount);
    for (std::size_t c = 0; c < db.table.storedColumnCount(); ++c)
        for (std::size_t r = 0; r < db.table.storedRowCount(c); ++r) {
            const std::string_view text = db.table.cell(c, r);
            if (text.empty()) continue;
            putNumber(out, c);
            putNumber(out, r);
            putNumber(out, text.size());
            out += text;
        }
    return out;
}

std::optional<DataBase> decodeTable(std::string_view in) {
    DataBase db;
    std::uint64_t columns = 0, rows = 0;
    if (!in.starts_with('T')) return std::nullopt;
    in.remove_prefix(1);
    if (!getNumber(in, columns) || !getNumber(in, rows) || columns > kMaxXlsCells ||
        rows > kMaxXlsCells)
        return std::nullopt;
    db.dbColCount = columns;
    db.dbRowCount = rows;
    while (!in.empty()) {
        std::uint64_t c = 0, r = 0, size = 0;
        if (!getNumber(in, c) || !getNumber(in, r) || !getNumber(in, size) || size > in.size() ||
            c >= columns || r >= rows)
            return std::nullopt;
        db.table.setCell(c, r, in.substr(0, size));
        in.remove_prefix(size);
    }
    db.table.setDisplaySize(db.dbColCount, db.dbRowCount + 2);
    return db;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

[[noreturn]] void runChild(int fd, const std::string& path, const NumberFormat& format) {
    // FreeXL keeps the whole sheet in memory: bound what a crafted file can make it take.
    // (AddressSanitizer reserves far more address space, so the bound is left out under it.)
    if (!kAddressSanitizer) {
        const rlim_t limit = rlim_t{2} << 30;
        const rlimit memory{limit, limit};
        setrlimit(RLIMIT_AS, &memory);
    }
    std::string report;
    try {
        report = encodeTable(readXlsInProcess(path, format));
    } catch (const std::bad_alloc&) {
        report = "Eit is too large for the memory available";
    } catch (const std::exception& e) {
        report = std::string("E") + e.what();
    }
    writeAll(fd, report);
    ::close(fd);
    _exit(0);
}

// Reads everything the child writes, giving up after the time limit.
std::string readReport(int fd, pid_t child) {
    constexpr int kTimeLimitMs = 120'000;
    std::string report;
    char buffer[1 << 16];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kTimeLimitMs) <= 0) {
            kill(child, SIGKILL);
            return "Eit takes too long to read";
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return report;
        report.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

DataBase readXls(const std::string& path, const NumberFormat& format) {
    // FreeXL is run in a child process: a damaged file that makes it fail badly (its own memory
    // errors, an endless loop, a huge allocation) then ends only the child.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return readXlsInProcess(path, format);
    const pid_t child = fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return readXlsInProcess(path, format);
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        runChild(pipeEnds[1], path, format);
    }
    ::close(pipeEnds[1]);
    const std::string report = readReport(pipeEnds[0], child);
    ::close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (report.starts_with('E')) throw std::runtime_error(report.substr(1));
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto db = exited ? decodeTable(report) : std::nullopt;
    if (!db) throw std::runtime_error("it is damaged (reading it failed)");
    return std::move(*db);
}

}  // namespace velkora
