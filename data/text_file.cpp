#include "data/text_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "data/code_pages.h"
#include "data/load_error.h"
#include "data/regular_file.h"
#include "data/utf8.h"

namespace velkora {
namespace {

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    const std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 2 < n) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // a lone surrogate
        appendUtf8(out, c);
    }
    return out;
}

std::string utf32ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        char32_t c = 0;
        for (std::size_t k = 0; k < 4; ++k)
            c |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]))
                 << (8 * (bigEndian ? 3 - k : k));
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::size_t invalidUtf8At(std::string_view bytes) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // ASCII, eight bytes at a time.
        std::uint64_t eight;
        if (i + 8 <= size &&
            (std::memcpy(&eight, data + i, 8), (eight & 0x8080808080808080) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const Utf8Lead sequence = utf8Lead(lead);
        const auto length = static_cast<std::size_t>(sequence.length);
        if (length == 0 || i + length > size || data[i + 1] < sequence.low ||
            data[i + 1] > sequence.high)
            return i;
        for (std::size_t k = 2; k < length; ++k)
            if ((data[i + k] & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

namespace {

std::string decodeCodePage(std::string_view bytes, const HighHalf& page) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            out += byte;
        else
            appendUtf8(out, page[b - 0x80]);
    }
    return out;
}

// The line (from 1) that holds offset.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
    return line;
}

struct EncodingName {
    TextEncoding encoding;
    const char* name;
};

constexpr EncodingName kEncodingNames[] = {
    {TextEncoding::Automatic, "Automatic"},
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Windows1251, "Windows-1251"},
    {TextEncoding::Windows1252, "Windows-1252"},
    {TextEncoding::Koi8R, "KOI8-R"},
    {TextEncoding::Cp866, "CP866"},
};

}  // namespace

const char* encodingName(TextEncoding encoding) {
    for (const EncodingName& entry : kEncodingNames)
        if (entry.encoding == encoding) return entry.name;
    return "";
}

std::optional<TextEncoding> encodingNamed(std::string_view name) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    for (const EncodingName& entry : kEncodingNames) {
        const std::string_view candidate = entry.name;
        if (candidate.size() == name.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return entry.encoding;
    }
    return std::nullopt;
}

std::string decodeText(std::string bytes, const std::string& fileName,
                       const TextDecoding& decoding) {
    auto startsWith = [&](std::string_view mark) {
        return std::string_view(bytes).substr(0, mark.size()) == mark;
    };
    // A NUL ends a text where a cell or a message meets it: no text file holds one.
    auto withoutNul = [&fileName](std::string text) {
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
            throw LoadError("The file \"" + fileName + "\" is not a text file: line " +
                            std::to_string(lineAt(text, nul)) + " holds a NUL character.");
        return text;
    };
    const std::string_view view(bytes);
    if (startsWith("\xEF\xBB\xBF")) return withoutNul(bytes.erase(0, 3));
    // The UTF-32 marks first: FF FE 00 00 also starts like UTF-16 LE.
    if (startsWith(std::string_view("\xFF\xFE\0\0", 4)))
        return withoutNul(utf32ToUtf8(view.substr(4), false));
    if (startsWith(std::string_view("\0\0\xFE\xFF", 4)))
        return withoutNul(utf32ToUtf8(view.substr(4), true));
    if (startsWith("\xFF\xFE")) return withoutNul(utf16ToUtf8(view.substr(2), false));
    if (startsWith("\xFE\xFF")) return withoutNul(utf16ToUtf8(view.substr(2), true));
    bytes = withoutNul(std::move(bytes));
    const std::size_t invalid = invalidUtf8At(bytes);
    if (invalid == std::string_view::npos) return bytes;
    switch (decoding.oldFiles) {
        case TextEncoding::Automatic:
            return decodeCodePage(bytes, decoding.russianInterface ? windows1251() : windows1252());
        case TextEncoding::Utf8:
            break;
        case TextEncoding::Windows1251:
            return decodeCodePage(bytes, windows1251());
        case TextEncoding::Windows1252:
            return decodeCodePage(bytes, windows1252());
        case TextEncoding::Koi8R:
            return decodeCodePage(bytes, koi8r());
        case TextEncoding::Cp866:
            return decodeCodePage(bytes, cp866());
    }
    throw LoadError("\"" + fileName + "\" is not UTF-8 text: line " +
                    std::to_string(lineAt(bytes, invalid)) +
                    " holds bytes that are not UTF-8. It can be read in one of the old 8-bit "
                    "encodings instead.");
}

std::string readTextFile(const std::string& path, const TextDecoding& decoding) {
    const RegularFile file(path, baseName(path));
    return decodeText(file.readAll(), file.name(), decoding);
}

SharedText readSharedText(const std::string& path, const TextDecoding& decoding) {
    const RegularFile file(path, baseName(path));
    auto bytes = std::make_shared<FileBytes>(file.readBytes());
    std::string_view text(bytes->data(), bytes->size() - 1);
    // UTF-8 with or without its mark needs no decoding; any other text is decoded into a copy.
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    if (marked) text.remove_prefix(3);
    if (text.find('\0') == std::string_view::npos &&
        (marked || invalidUtf8At(text) == std::string_view::npos))
        return {std::move(bytes), text};
    return shareText(
        decodeText(std::string(bytes->data(), bytes->size() - 1), file.name(), decoding));
}

bool LineSplitter::next(std::string_view& line) {
    if (rest_.empty()) return false;
    const char* begin = rest_.data();
    const std::size_t size = rest_.size();
    // The next LF is remembered, so text broken by CR alone is not rescanned for every line.
    if (nextLf_ < begin) {
        const void* lf = std::memchr(begin, '\n', size);
        nextLf_ = lf ? static_cast<const char*>(lf) : begin + size;
    }
    const std::size_t lfAt = static_cast<std::size_t>(nextLf_ - begin);
    const void* cr = std::memchr(begin, '\r', lfAt);
    if (cr != nullptr) {
        const std::size_t crAt = static_cast<const char*>(cr) - begin;
        line = rest_.substr(0, crAt);
        const bool crlf = crAt + 1 < size && begin[crAt + 1] == '\n';
        rest_.remove_prefix(crAt + (crlf ? 2 : 1));
        return true;
    }
    line = rest_.substr(0, lfAt);
    rest_.remove_prefix(lfAt < size ? lfAt + 1 : size);
    return true;
}

std::size_t countLines(std::string_view text) {
    std::size_t n = 0;
    std::string_view line;
    for (LineSplitter lines(text); lines.next(line);) ++n;
    return n;
}

}  // namespace velkora
