// Reading text files: the whole file at once, its encoding chosen by a byte-order mark (UTF-8,
// UTF-16 LE or BE); without one, UTF-8 when the bytes are valid UTF-8, else an old 8-bit code
// page. Lines end with CR LF, LF or CR; a line break at the end of the file adds no empty line.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_table.h"

namespace velkora {

// The encoding of old text files: those without a byte-order mark that are not valid UTF-8.
// Automatic is Windows-1251 under a Russian interface and Windows-1252 otherwise; Utf8 refuses
// such files.
enum class TextEncoding { Automatic, Utf8, Windows1251, Windows1252, Koi8R, Cp866 };
// Every encoding, in the order the windows offer them.
inline constexpr std::array<TextEncoding, 6> kTextEncodings = {
    TextEncoding::Automatic,   TextEncoding::Utf8,  TextEncoding::Windows1251,
    TextEncoding::Windows1252, TextEncoding::Koi8R, TextEncoding::Cp866};

struct TextDecoding {
    TextEncoding oldFiles = TextEncoding::Automatic;
    bool russianInterface = false;
};

// "Automatic", "UTF-8", "Windows-1251", "Windows-1252", "KOI8-R", "CP866".
const char* encodingName(TextEncoding encoding);
// The encoding of one of those names, in any case; nothing for another name.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// Where bytes stop being valid UTF-8 (overlong forms, surrogates and values beyond U+10FFFF
// are invalid), or npos.
std::size_t invalidUtf8At(std::string_view bytes);

// The file's text as UTF-8. Throws LoadError naming the file when it cannot be read, is not
// text (it holds NUL bytes outside UTF-16), or is not UTF-8 where decoding asks for it.
std::string readTextFile(const std::string& path, const TextDecoding& decoding = {});

// The file's text as readTextFile gives it, where table columns can share its lines. UTF-8 text
// is kept in the bytes as read, without a copy.
SharedText readSharedText(const std::string& path, const TextDecoding& decoding = {});

// Decodes raw file bytes as readTextFile does; fileName is used in messages only.
std::string decodeText(std::string bytes, const std::string& fileName,
                       const TextDecoding& decoding = {});

// Iterates over the lines of a text without copying them.
class LineSplitter {
  public:
    explicit LineSplitter(std::string_view text) : rest_(text) {}
    // Sets line to the next line and returns true, or returns false at the end.
    bool next(std::string_view& line);

  private:
    std::string_view rest_;
    const char* nextLf_ = nullptr;
};

std::size_t countLines(std::string_view text);

}  // namespace velkora
