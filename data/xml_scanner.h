// A fast streaming parser of XML documents in UTF-8, written for the large parts of a workbook
// (a worksheet of a million cells). It checks what a conforming parser checks for these
// documents: tags nest and match, attributes are quoted and not repeated, references are the
// five predefined entities or characters, the text is valid UTF-8 of XML characters, nothing
// but comments, processing instructions and blanks lie outside the root element. Document type
// declarations are refused.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/xml_stream.h"

namespace velkora {

// The refusal of a construct longer than XmlScanner::kMaxConstructBytes, which ends at line.
std::runtime_error overlongConstruct(std::uint64_t line);

class XmlScanner {
  public:
    // The longest tag, comment, processing instruction or CDATA section held while later pieces
    // complete it: no workbook part needs more, and a hostile one cannot make it grow.
    static constexpr std::size_t kMaxConstructBytes = std::size_t{4} << 20;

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
    bool repeatsAttribute(std::string_view name);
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
    std::unordered_set<std::string_view> manyNames_;  // the names once an element has many
    std::vector<std::size_t> toDecode_;               // the attributes with references or blanks
    std::string decoded_;  // attribute values with references or blanks to normalise
};

}  // namespace velkora
