// A streaming XML parser for the parts of a workbook. Documents with a document type
// declaration are refused, so no entity is ever declared or expanded.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkora {

// An attribute of an element, its name without namespace prefix ("r:id" is "id").
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};
using XmlAttributes = std::span<const XmlAttribute>;

// The events of one document. Element names come without their namespace prefix ("x:c" is
// "c"). The views are valid only during the call; text may come in several pieces.
class XmlHandler {
  public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view name, XmlAttributes attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void characters(std::string_view text) = 0;
};

// The value of the attribute of that name (prefix ignored), if present.
std::optional<std::string_view> findAttribute(XmlAttributes attributes, std::string_view name);

std::string_view localName(std::string_view qualifiedName);

// Feeds a document in pieces. Documents in UTF-8 (nearly all) go through XmlScanner, others
// through expat. Throws std::runtime_error with the parser's message on malformed XML or a
// document type declaration; exceptions of the handler pass through.
class XmlStream {
  public:
    enum class Engine { Automatic, Expat };
    explicit XmlStream(XmlHandler& handler, Engine engine = Engine::Automatic);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    void feed(std::string_view bytes);
    void finish();

    struct Impl;  // the parser and its state, shared with expat's callbacks

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkora
