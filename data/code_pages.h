// The 8-bit code pages that old text files come in: the characters of their bytes 0x80 to 0xFF
// (the bytes below are ASCII in all of them).
#pragma once

#include <array>

namespace velkora {

using HighHalf = std::array<char16_t, 128>;

const HighHalf& windows1251();  // Cyrillic, Windows
const HighHalf& windows1252();  // Western European, Windows
const HighHalf& koi8r();        // Cyrillic, Unix
const HighHalf& cp866();        // Cyrillic, DOS

}  // namespace velkora
