// The records of a BIFF stream (the workbook inside an .xls file): a 16-bit type, a 16-bit
// length and that many bytes, one after another; and the strings that records hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/compound_file.h"
#include "data/little_endian.h"
#include "data/xls_text.h"

namespace velkora {

namespace biff {
constexpr std::uint16_t kBof2 = 0x0009, kBof3 = 0x0209, kBof4 = 0x0409, kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kContinue = 0x003C;
}  // namespace biff

struct BiffRecord {
    std::uint16_t id = 0;
    std::string_view body;     // valid until the next read
    std::uint64_t offset = 0;  // of its header in the stream
};

class BiffRecords {
  public:
    explicit BiffRecords(const PiecedBytes& stream) : stream_(stream) {}

    // Reads the next record; false at the end of the stream or when it ends within a record.
    bool next(BiffRecord& record) {
        // Mostly the record lies in the piece of the stream that the one before lay in.
        const std::uint64_t at = position_ - windowStart_;
        if (position_ >= windowStart_ && at + 4 <= window_.size()) {
            const std::uint16_t length = le16(window_, at + 2);
            if (at + 4 + length <= window_.size()) {
                record.id = le16(window_, at);
                record.offset = position_;
                record.body = window_.substr(at + 4, length);
                position_ += 4 + std::uint64_t{length};
                return true;
            }
        }
        return nextAcrossPieces(record);
    }
    // The type of the record that next() would read, or 0 at the end.
    std::uint16_t peekId();
    void seek(std::uint64_t offset) { position_ = offset; }
    std::uint64_t position() const { return position_; }

  private:
    bool nextAcrossPieces(BiffRecord& record);

    const PiecedBytes& stream_;
    std::uint64_t position_ = 0;
    std::string_view window_;  // a piece of the stream, from windowStart_
    std::uint64_t windowStart_ = 0;
    std::string header_, body_;  // for records that straddle pieces of the stream
};

// A record with the CONTINUE records that follow it, read as one run of bytes; a BIFF8 string
// whose characters reach into a CONTINUE record starts that record with a new options byte.
// Reading beyond the end gives zero bytes and sets exhausted().
class ContinuedRecord {
  public:
    // Reads the body of first and every CONTINUE record after it from records.
    ContinuedRecord(const BiffRecord& first, BiffRecords& records);
    explicit ContinuedRecord(std::string_view body);

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::uint64_t n);
    bool exhausted() const { return exhausted_; }
    bool atEnd() const { return at_ >= bytes_.size(); }

    // A BIFF8 string of cch characters after its options byte (compressed 8-bit characters
    // or UTF-16), formatting runs and phonetic text left out, appended as UTF-8.
    void appendUnicodeChars(std::size_t cch, std::uint8_t options, std::string& out);
    // A BIFF8 string with a 16-bit (or 8-bit) character count and its options.
    void appendUnicodeString(bool shortCount, std::string& out);

  private:
    std::size_t available() const;

    std::string bytes_;
    std::vector<std::size_t> ends_;  // end of each record's body in bytes_
    std::size_t at_ = 0;
    std::size_t segment_ = 0;
    bool exhausted_ = false;
    std::u16string units_;
};

}  // namespace velkora
