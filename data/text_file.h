// Reading text files: the whole file at once, its encoding chosen by a byte-order mark (UTF-8,
// UTF-16 LE or BE), otherwise UTF-8, the system's 8-bit code page here. Lines end with CR LF,
// LF or CR; a line break at the end of the file adds no empty line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkora {

// The file's text as UTF-8. Throws LoadError naming the file when it cannot be read or is not
// text (it holds NUL bytes outside UTF-16).
std::string readTextFile(const std::string& path);

// Decodes raw file bytes as readTextFile does; fileName is used in messages only.
std::string decodeText(std::string bytes, const std::string& fileName);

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

// Writes lines, each followed by CR LF. Throws std::runtime_error naming the file on failure.
// The file is written to a temporary name beside it and then renamed over it, so a failure
// never leaves it half written.
void writeTextFileAtomically(const std::string& path, std::string_view content);

}  // namespace velkora
