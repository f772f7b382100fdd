// Text written as UTF-8: one code point, or UTF-16 code units.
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

}  // namespace velkora
