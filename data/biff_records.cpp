#include "data/biff_records.h"

#include <algorithm>

#include "data/utf8.h"

namespace velkora {

bool BiffRecords::nextAcrossPieces(BiffRecord& record) {
    const std::uint64_t size = stream_.size();
    if (position_ >= size || size - position_ < 4) return false;
    const std::string_view header = stream_.read(position_, 4, header_);
    const std::uint16_t length = le16(header, 2);
    if (size - position_ - 4 < length) return false;
    record.id = le16(header, 0);
    record.offset = position_;
    record.body = stream_.read(position_ + 4, length, body_);
    position_ += 4 + std::uint64_t{length};
    if (position_ < size) window_ = stream_.pieceAround(position_, windowStart_);
    return true;
}

std::uint16_t BiffRecords::peekId() {
    if (stream_.size() < 4 || position_ > stream_.size() - 4) return 0;
    return le16(stream_.read(position_, 4, header_), 0);
}

ContinuedRecord::ContinuedRecord(std::string_view body) : bytes_(body), ends_{body.size()} {}

ContinuedRecord::ContinuedRecord(const BiffRecord& first, BiffRecords& records)
    : bytes_(first.body), ends_{first.body.size()} {
    BiffRecord more;
    while (records.peekId() == biff::kContinue && records.next(more)) {
        bytes_.append(more.body);
        ends_.push_back(bytes_.size());
    }
}

std::size_t ContinuedRecord::available() const {
    return segment_ < ends_.size() && ends_[segment_] > at_ ? ends_[segment_] - at_ : 0;
}

std::uint8_t ContinuedRecord::u8() {
    while (segment_ < ends_.size() && at_ >= ends_[segment_]) ++segment_;
    if (at_ >= bytes_.size()) {
        exhausted_ = true;
        return 0;
    }
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::uint16_t ContinuedRecord::u16() {
    const std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | u8() << 8);
}

std::uint32_t ContinuedRecord::u32() {
    const std::uint32_t low = u16();
    return low | static_cast<std::uint32_t>(u16()) << 16;
}

void ContinuedRecord::skip(std::uint64_t n) {
    if (n > bytes_.size() - at_) {
        exhausted_ = true;
        n = bytes_.size() - at_;
    }
    at_ += static_cast<std::size_t>(n);
    while (segment_ < ends_.size() && at_ > ends_[segment_]) ++segment_;
}

void ContinuedRecord::appendUnicodeChars(std::size_t cch, std::uint8_t options, std::string& out) {
    bool wide = (options & 0x01) != 0;
    units_.clear();
    while (units_.size() < cch) {
        if (available() == 0) {
            // The characters go on in the next record, after an options byte of their own.
            if (segment_ + 1 >= ends_.size()) {
                exhausted_ = true;
                break;
            }
            ++segment_;
            wide = (u8() & 0x01) != 0;
            continue;
        }
        const std::size_t width = wide ? 2 : 1;
        const std::size_t n = std::min(cch - units_.size(), available() / width);
        if (n == 0) {  // half a character at the end of a record
            ++at_;
            continue;
        }
        for (std::size_t i = 0; i < n; ++i, at_ += width)
            units_ += wide ? static_cast<char16_t>(le16(bytes_, at_))
                           : static_cast<char16_t>(static_cast<unsigned char>(bytes_[at_]));
    }
    appendUtf16(units_, out);
}

void ContinuedRecord::appendUnicodeString(bool shortCount, std::string& out) {
    const std::size_t cch = shortCount ? u8() : u16();
    const std::uint8_t options = u8();
    const std::uint16_t runs = (options & 0x08) != 0 ? u16() : 0;
    const std::uint32_t phonetic = (options & 0x04) != 0 ? u32() : 0;
    appendUnicodeChars(cch, options, out);
    skip(std::uint64_t{runs} * 4 + phonetic);
}

}  // namespace velkora
