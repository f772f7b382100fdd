// Text written as UTF-8: one code point, or UTF-16 code units; what a lead byte promises.
#pragma once

#include <string>
#include <string_view>

namespace velkora {

void appendUtf8(std::string& out, char32_t c);
// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf16(std::u16string_view units, std::string& out);
// The text itself or, when it is longer than maxBytes, its longest start within them that
// ends between characters, followed by "...".
std::string shortenedUtf8(std::string_view text, std::size_t maxBytes);

// What a byte of 0x80 or more promises as the start of a UTF-8 sequence: its length (0 when
// it cannot start one) and the range its second byte must lie in, which rules out overlong
// forms, surrogates and code points beyond U+10FFFF. The later bytes lie in 0x80..0xBF.
struct Utf8Lead {
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

constexpr Utf8Lead utf8Lead(unsigned char lead) {
    Utf8Lead sequence;
    if (lead >= 0xC2 && lead <= 0xDF) {
        sequence.length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        sequence.length = 3;
        if (lead == 0xE0) sequence.low = 0xA0;
        if (lead == 0xED) sequence.high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        sequence.length = 4;
        if (lead == 0xF0) sequence.low = 0x90;
        if (lead == 0xF4) sequence.high = 0x8F;
    }
    return sequence;
}

}  // namespace velkora
