// Text of .xls workbooks as UTF-8: the 8-bit text of older workbooks in their code page
// (through iconv), and the UTF-16 text of newer ones.
#pragma once

#include <string>
#include <string_view>

namespace velkora {

// Decodes text in one Windows code page number, as the CODEPAGE record gives it (1252 when a
// workbook has none). A code page that cannot be decoded here is read as 1252. Bytes that are
// not text in the code page become U+FFFD.
class CodePageText {
  public:
    explicit CodePageText(unsigned codePage = 1252);
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    void append(std::string_view bytes, std::string& out);

  private:
    void* converter_ = nullptr;  // an iconv_t; null when iconv has none (bytes kept as they are)
};

}  // namespace velkora
