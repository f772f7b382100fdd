// A fast streaming parser of XML documents in UTF-8, written for the large parts of a workbook
// (a worksheet of a million cells). It checks what a conforming parser checks for these
// documents: tags nest and match, attributes are quoted and not repeated, references are the
// five predefined entities or characters, the text is valid UTF-8 of XML characters, nothing
// but comments, processing instructions and blanks lie outside the root element. Document type
// declarations are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/xml_stream.h"

namespace velkora {

class XmlScanner {
  public:
    explicit XmlScanner(XmlHandler& handler) : handler_(handler) {}

    // Throw std::runtime_error with a message on malformed XML or a document type
    // declaration; exceptions of the handler pass through.
    void feed(std::string_view bytes);
    void finish();

  private:
    std::size_t scan(std::string_view data, bool last);
    const char* text(const char* p, const char* end, bool last);
    const char* markup(const char* p, const char* end, bool last);
    const char* startTag(const char* p, const char* end);
    const char* endTag(const char* p, const char* end);
    void emit(const char* begin, const char* end);
    void decodeValue(std::string_view raw);
    [[noreturn]] void fail(const char* at, const char* problem) const;

    XmlHandler& handler_;
    std::string pending_;      // the start of a construct that a later piece completes
    std::size_t retryAt_ = 0;  // pending size at which the construct is tried again
    std::uint64_t lines_ = 0;  // lines consumed before the current data
    const char* dataBegin_ = nullptr;
    bool started_ = false;         // past a leading byte order mark
    bool atDocumentStart_ = true;  // where only an XML declaration may stand
    bool rootSeen_ = false;
    std::string openNames_;  // the qualified names of the open elements, one after another
    std::vector<std::size_t> openEnds_;
    std::vector<XmlAttribute> attributes_;
    std::vector<std::string_view> qualifiedNames_;
    std::vector<bool> needsDecoding_;
    std::string decoded_;  // attribute values with references or blanks to normalise
};

}  // namespace velkora
