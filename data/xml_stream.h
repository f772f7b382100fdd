// A streaming XML parser (expat) for the parts of a workbook. Documents with a document type
// declaration are refused, so no entity is ever declared or expanded.
#pragma once

#include <string>
#include <string_view>

namespace velkora {

// The events of one document. Element names come without their namespace prefix ("x:c" is
// "c"); attributes are name/value pairs, the names likewise without prefix.
class XmlHandler {
  public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view name, const char** attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void characters(std::string_view text) = 0;
};

// The value of an attribute (prefix ignored) in expat's list, or nullptr.
const char* findAttribute(const char** attributes, std::string_view name);

std::string_view localName(std::string_view qualifiedName);

// Feeds a document in pieces. Throws std::runtime_error with the parser's message on malformed
// XML or a document type declaration; exceptions of the handler pass through.
class XmlStream {
  public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    void feed(std::string_view bytes);
    void finish();

    struct Impl;  // the parser and its state, shared with expat's callbacks

  private:
    void parse(const char* data, int size, bool last);
    Impl* impl_;
};

}  // namespace velkora
