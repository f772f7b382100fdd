#include "data/delimited_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include <unistd.h>

#include "data/capped_warnings.h"
#include "data/load_error.h"
#include "data/read_progress.h"
#include "data/regular_file.h"
#include "data/text_file.h"

namespace velkora {
namespace {

constexpr std::size_t kLinesForDetection = 50;
// Larger than the longest field, so that an unfinished field moved to the front of the buffer
// always leaves room to read on.
constexpr std::size_t kReadSize = 4 << 20;
static_assert(kReadSize > 2 * kMaxFieldBytes);

// How often delimiter occurs outside quotes on each of the first lines.
std::vector<std::size_t> countsPerLine(std::string_view text, char delimiter) {
    std::vector<std::size_t> counts(1, 0);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (i + 1 == text.size() || counts.size() == kLinesForDetection) break;
            counts.push_back(0);
        } else if (!quoted && c == delimiter) {
            ++counts.back();
        }
    }
    return counts;
}

// How many bytes at the end of text begin a UTF-8 character that bytes yet to come complete.
std::size_t cutCharacter(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The input file, read piece by piece.
class InputFile {
  public:
    explicit InputFile(const std::string& path)
        : file_(path, std::filesystem::path(path).filename().string()),
          name_(file_.name()),
          fd_(file_.descriptor()),
          size_(static_cast<std::size_t>(file_.size())) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& name() const { return name_; }
    std::size_t size() const { return size_; }
    bool atEnd() const { return atEnd_; }

    // Whether every byte read so far is UTF-8.
    bool utf8() const { return utf8_; }

    // Reads into buffer[from, end) until it is full or the file ends; returns where the bytes
    // read end. Text has no NUL bytes (UTF-16 has, but it is read whole elsewhere). The caller
    // keeps the last bytes of the previous fill before `from` when they are a character cut in
    // two, as they are part of an unfinished field.
    std::size_t fill(std::string& buffer, std::size_t from) {
        std::size_t filled = from;
        while (filled < buffer.size()) {
            const ssize_t n = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                throw LoadError("Cannot read \"" + name_ + "\": " + std::strerror(errno) + ".");
            if (n == 0) {
                atEnd_ = true;
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        read_ += filled - from;
        readingAt(read_, size_);
        if (std::memchr(buffer.data() + from, '\0', filled - from) != nullptr)
            throw LoadError("The file \"" + name_ + "\" is not a text file.");
        // A character cut at the end is checked with the bytes that complete it, next time.
        const std::string_view fresh(buffer.data() + from - uncheckedEnd_,
                                     filled - from + uncheckedEnd_);
        uncheckedEnd_ = atEnd_ ? 0 : cutCharacter(fresh);
        if (invalidUtf8At(fresh.substr(0, fresh.size() - uncheckedEnd_)) != std::string_view::npos)
            utf8_ = false;
        return filled;
    }

  private:
    RegularFile file_;
    std::string name_;
    int fd_;
    std::size_t size_ = 0;
    std::size_t read_ = 0;  // for the progress
    bool atEnd_ = false;
    bool utf8_ = true;
    std::size_t uncheckedEnd_ = 0;
};

bool startsWithUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// The delimiter given, or the one detected on the whole lines of the first piece.
char delimiterOf(std::optional<char> delimiter, std::string_view piece, bool atEnd) {
    if (delimiter) return *delimiter;
    const std::size_t lastBreak = piece.find_last_of("\r\n");
    return detectDelimiter(
        atEnd || lastBreak == std::string_view::npos ? piece : piece.substr(0, lastBreak));
}

// The table of a file of UTF-8 text (or ASCII), read piece by piece; nothing when the file
// turns out to be UTF-16 or not UTF-8.
std::optional<DelimitedTable> readUtf8File(InputFile& file, std::optional<char> delimiter,
                                           const DelimitedLayout& layout) {
    std::string buffer(2, '\0');
    // The first two bytes tell UTF-16 before any NUL byte is taken for binary content.
    std::size_t filled = file.fill(buffer, 0);
    if (startsWithUtf16Mark(std::string_view(buffer.data(), filled))) return std::nullopt;
    buffer.resize(kReadSize);
    filled = file.fill(buffer, filled);

    std::string_view piece(buffer.data(), filled);
    if (piece.starts_with("\xEF\xBB\xBF")) piece.remove_prefix(3);
    DelimitedReader reader(delimiterOf(delimiter, piece, file.atEnd()), file.name(), layout);
    for (bool first = true; file.utf8(); first = false) {
        const std::size_t used = reader.feed(piece, file.atEnd());
        if (file.atEnd()) return reader.finish();
        // The first piece tells how large the columns grow: room made for them at once saves
        // copying them over and over as they grow. Room left unused costs no memory.
        if (first)
            reader.reserveFor(1.1 * static_cast<double>(file.size()) / static_cast<double>(used));
        // The unfinished field moves to the front, and more of the file is read after it.
        const std::size_t rest = piece.size() - used;
        std::memmove(buffer.data(), piece.data() + used, rest);
        piece = std::string_view(buffer.data(), file.fill(buffer, rest));
    }
    return std::nullopt;
}

}  // namespace

char detectDelimiter(std::string_view text) {
    for (const char candidate : {'\t', ';', ','}) {
        const std::vector<std::size_t> counts = countsPerLine(text, candidate);
        bool everyLine = true;
        for (std::size_t count : counts) everyLine = everyLine && count > 0;
        if (everyLine) return candidate;
    }
    return ',';
}

DelimitedReader::DelimitedReader(char delimiter, std::string fileName, DelimitedLayout layout)
    : delimiter_(delimiter), fileName_(std::move(fileName)), layout_(layout) {
    stopsField_['\r'] = stopsField_['\n'] = true;
    if (delimiter != kWholeLines) stopsField_[static_cast<unsigned char>(delimiter)] = true;
    if (delimiter != kWholeLines) stopsField_['"'] = true;
    if (layout_.blankRuns) stopsField_['\t'] = stopsField_[' '] = true;
    if (!layout_.namesLine) line_ = 1;
}

// With blank runs: where the blanks from `at` end; npos when they run to the end of text.
std::size_t DelimitedReader::skipBlanks(std::string_view text, std::size_t at) const {
    if (!layout_.blankRuns) return at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at == text.size() ? std::string_view::npos : at;
}

std::size_t DelimitedReader::feed(std::string_view text, bool atEnd) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (layout_.blankRuns) {
            const std::size_t next = skipBlanks(text, at);
            if (next == std::string_view::npos) {
                if (!atEnd) return at;
                break;
            }
            at = next;
            if (text[at] == '\r' || text[at] == '\n') {  // blanks at the end of a line
                at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
                if (text[at - 1] == '\r' && at == text.size() && !atEnd) return at - 1;
                endLine();
                continue;
            }
        }
        std::string_view value;
        const std::size_t end = fieldEnd(text, at, atEnd, value);
        if (end == std::string_view::npos) {
            if (text.size() - at > kMaxFieldBytes) refuseLongField();
            return at;
        }
        if (end - at > kMaxFieldBytes) refuseLongField();
        addField(value);
        if (end == text.size()) {  // the last line has no line break
            endLine();
            return end;
        }
        const char stop = text[end];
        at = end + 1;
        if (stop != '\r' && stop != '\n') continue;  // the delimiter
        if (stop == '\r' && at < text.size() && text[at] == '\n') ++at;
        endLine();
    }
    if (atEnd && field_ > 0) {  // the text ends with a delimiter or blanks
        if (!layout_.blankRuns) addField({});
        endLine();
    }
    return text.size();
}

void DelimitedReader::reserveFor(double times) {
    for (std::size_t c = 0; c < columnBytes_.size(); ++c) {
        DataTable::Column& column = table_.db.table.storedColumn(c);
        // Within what a column can hold, so that a file too large fails where it is too large.
        const double cells = std::min(column.size() * times, double(DataTable::maxRows()));
        const double chars = std::min(columnBytes_[c] * times, double(UINT32_MAX));
        column.reserve(static_cast<std::size_t>(cells), static_cast<std::size_t>(chars));
    }
}

DelimitedTable DelimitedReader::finish() {
    if (line_ == (layout_.namesLine ? 0U : 1U) && record_ == 0)
        throw LoadError("\"" + fileName_ + "\" is empty: it has no lines to read.");
    fieldCountWarnings_.close([](std::size_t more) {
        return counted(more, "more line has", "more lines have") +
               " another number of fields than the header line";
    });
    table_.db.dbRowCount = line_;
    table_.db.table.setDisplaySize(table_.db.dbColCount, table_.db.dbRowCount);
    table_.delimiter = delimiter_;
    table_.warnings = std::move(warnings_);
    return std::move(table_);
}

// Where the field starting at `at` ends: at its delimiter or line break, or at text.size()
// when it runs to the end of the input. npos when text does not finish it, which includes a
// CR that an LF may follow in the next piece. value is set to the field's text.
std::size_t DelimitedReader::fieldEnd(std::string_view text, std::size_t at, bool atEnd,
                                      std::string_view& value) {
    const std::size_t n = text.size();
    std::size_t end = at;
    while (end < n && !stopsField_[static_cast<unsigned char>(text[end])]) ++end;
    if (end < n && text[end] == '"') {
        end = unquote(text, at);
        value = unquoted_;
    } else {
        value = text.substr(at, end - at);
    }
    if (!atEnd && (end == n || (text[end] == '\r' && end + 1 == n))) return std::string_view::npos;
    return end;
}

// Reads a field with quotes into unquoted_: a quote outside quotes opens them, inside them
// two quotes stand for one and a single quote closes them. Returns where the field ends.
std::size_t DelimitedReader::unquote(std::string_view text, std::size_t at) {
    unquoted_.clear();
    const std::size_t n = text.size();
    bool quoted = false;
    std::size_t i = at;
    while (i < n) {
        const char c = text[i];
        if (quoted) {
            const std::size_t quote = std::min(text.find('"', i), n);
            unquoted_.append(text.substr(i, quote - i));
            i = quote;
            if (i == n) break;
            if (i + 1 < n && text[i + 1] == '"') {
                unquoted_ += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter_ || c == '\r' || c == '\n') {
            return i;
        } else {
            unquoted_ += c;
        }
        ++i;
    }
    return n;
}

void DelimitedReader::addField(std::string_view value) {
    if (!value.empty()) lineEmpty_ = false;
    if (!inTable()) {
        if (record_ >= layout_.skipLines) {
            if (field_ == 0) table_.keptApart.emplace_back();
            table_.keptApart.back().emplace_back(value);
        }
        ++field_;
        if (field_ > DataTable::kMaxColumns)
            refuse("line " + std::to_string(record_ + 1) + " has more than " +
                   std::to_string(DataTable::kMaxColumns) + " fields");
        return;
    }
    if (field_ == DataTable::kMaxColumns)
        refuse("line " + std::to_string(fileLine_ + 1) + " has more than " +
               std::to_string(DataTable::kMaxColumns) + " fields, more than a table has columns");
    if (line_ == DataTable::maxRows()) refuse(moreLinesThanRows());
    DataTable::Column& column = table_.db.table.storedColumn(field_);
    gaps_ += line_ - column.size();
    if (gaps_ > ++fields_ + kMaxExtraEmptyCells)
        refuse("line " + std::to_string(fileLine_ + 1) +
               " is much longer than the lines before it: the empty cells it leaves below them "
               "would outnumber the fields by more than " +
               std::to_string(kMaxExtraEmptyCells));
    column.set(line_, value);
    if (field_ == columnBytes_.size()) columnBytes_.push_back(0);
    columnBytes_[field_++] += value.size();
}

// Whether the current line goes into the table: it is not above the names nor kept apart.
bool DelimitedReader::inTable() const {
    const std::size_t names = layout_.namesLine ? 1 : 0;
    return record_ >= layout_.skipLines + names + layout_.keptApartLines ||
           (record_ == layout_.skipLines && layout_.namesLine);
}

// Takes the current line's cells out of the table again.
void DelimitedReader::dropLine(std::size_t fields) {
    for (std::size_t c = 0; c < fields; ++c) table_.db.table.storedColumn(c).truncate(line_);
}

void DelimitedReader::endLine() {
    const std::size_t fileLine = ++fileLine_;
    const bool blank = lineEmpty_ && field_ <= 1;
    lineEmpty_ = true;
    const std::size_t fields = std::exchange(field_, 0);
    if (blank && layout_.skipBlankLines) {
        if (inTable())
            dropLine(fields);
        else if (record_ >= layout_.skipLines && fields > 0)
            table_.keptApart.pop_back();
        return;
    }
    if (!inTable()) {
        if (record_++ >= layout_.skipLines && fields == 0) table_.keptApart.emplace_back();
        return;
    }
    ++record_;
    if (!lengthSet_) {
        lengthSet_ = true;
        headerFields_ = fields;
    } else if (fields != headerFields_) {
        table_.otherLengthLines.push_back(fileLine);
        if (layout_.otherLength == OtherLengthRows::Refuse)
            refuse("line " + std::to_string(fileLine) + " has " +
                   counted(fields, "field", "fields") + ", the names line has " +
                   counted(headerFields_, "field", "fields"));
        if (layout_.otherLength == OtherLengthRows::Skip) {
            dropLine(fields);
            return;
        }
        fieldCountWarnings_.add([&] {
            return "line " + std::to_string(fileLine) + " has " +
                   counted(fields, "field", "fields") + ", the header line has " +
                   counted(headerFields_, "field", "fields");
        });
    }
    if (layout_.countFields) table_.fieldCounts.push_back(fields);
    table_.db.dbColCount = std::max(table_.db.dbColCount, fields);
    ++line_;
}

void DelimitedReader::refuseLongField() const {
    refuse(delimiter_ == kWholeLines ? lineTooLong(fileLine_ + 1) : fieldTooLong(fileLine_ + 1));
}

void DelimitedReader::refuse(const std::string& what) const {
    throw unreadableText(fileName_, what);
}

DelimitedTable readDelimitedText(std::string_view text, char delimiter, const std::string& fileName,
                                 const DelimitedLayout& layout) {
    DelimitedReader reader(delimiter, fileName, layout);
    reader.feed(text, true);
    return reader.finish();
}

DelimitedTable readDelimitedFile(const std::string& path, const TextDecoding& decoding,
                                 std::optional<char> delimiter, const DelimitedLayout& layout) {
    std::string name;
    {
        InputFile file(path);
        name = file.name();
        if (std::optional<DelimitedTable> table = readUtf8File(file, delimiter, layout))
            return std::move(*table);
    }
    // UTF-16, and old 8-bit texts whose code page applies to the whole file, are decoded whole.
    const std::string text = readTextFile(path, decoding);
    return readDelimitedText(text, delimiterOf(delimiter, text, true), name, layout);
}

}  // namespace velkora
