#include "data/xls_text.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "data/utf8.h"

namespace velkora {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// iconv's name of a code page; the Mac pages have numbers of their own, and Excel writes 32768
// for Mac Roman and 32769 for Windows Western.
std::string iconvName(unsigned codePage) {
    switch (codePage) {
        case 10000:
        case 32768:
            return "MACINTOSH";
        case 10007:
            return "MAC-CYRILLIC";
        case 10029:
            return "MAC-CENTRALEUROPE";
        case 10079:
            return "MAC-IS";
        case 1361:
            return "JOHAB";
        case 65001:
            return "UTF-8";
        case 367:   // US-ASCII, of which 1252 is a superset
        case 1200:  // UTF-16, meaningless for 8-bit text
        case 32769:
            return "CP1252";
        default:
            return "CP" + std::to_string(codePage);
    }
}

}  // namespace

CodePageText::CodePageText(unsigned codePage) {
    iconv_t converter = iconv_open("UTF-8", iconvName(codePage).c_str());
    if (converter == kNoConverter) converter = iconv_open("UTF-8", "CP1252");
    if (converter != kNoConverter) converter_ = converter;
}

CodePageText::~CodePageText() {
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

void CodePageText::append(std::string_view bytes, std::string& out) {
    std::size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty() || converter_ == nullptr) {
        out.append(bytes);
        return;
    }
    const auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[256];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // A byte that is not text in the code page, or a character cut off at the end.
        appendUtf8(out, 0xFFFD);
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace velkora
