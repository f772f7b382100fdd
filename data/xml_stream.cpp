#include "data/xml_stream.h"

#include <expat.h>

#include <climits>
#include <exception>
#include <stdexcept>

namespace velkora {

struct XmlStream::Impl {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    std::exception_ptr failure;  // an exception of the handler, rethrown after the parser stops
    bool doctype = false;

    void stop(std::exception_ptr e) {
        if (!failure) failure = e;
        XML_StopParser(parser, XML_FALSE);
    }
};

namespace {

XmlStream::Impl& implOf(void* data) { return *static_cast<XmlStream::Impl*>(data); }

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& impl = implOf(data);
    try {
        impl.handler->startElement(localName(name), attributes);
    } catch (...) {
        impl.stop(std::current_exception());
    }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto& impl = implOf(data);
    try {
        impl.handler->endElement(localName(name));
    } catch (...) {
        impl.stop(std::current_exception());
    }
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& impl = implOf(data);
    try {
        impl.handler->characters(std::string_view(text, static_cast<std::size_t>(length)));
    } catch (...) {
        impl.stop(std::current_exception());
    }
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto& impl = implOf(data);
    impl.doctype = true;
    XML_StopParser(impl.parser, XML_FALSE);
}

void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& impl = implOf(data);
    impl.doctype = true;
    XML_StopParser(impl.parser, XML_FALSE);
}

}  // namespace

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* findAttribute(const char** attributes, std::string_view name) {
    for (const char** a = attributes; a[0] != nullptr; a += 2)
        if (localName(a[0]) == name) return a[1];
    return nullptr;
}

XmlStream::XmlStream(XmlHandler& handler) : impl_(new Impl) {
    impl_->handler = &handler;
    impl_->parser = XML_ParserCreate(nullptr);
    if (impl_->parser == nullptr) {
        delete impl_;
        throw std::bad_alloc();
    }
    XML_SetUserData(impl_->parser, impl_);
    XML_SetElementHandler(impl_->parser, onStart, onEnd);
    XML_SetCharacterDataHandler(impl_->parser, onText);
    XML_SetStartDoctypeDeclHandler(impl_->parser, onDoctype);
    XML_SetEntityDeclHandler(impl_->parser, onEntity);
    XML_SetParamEntityParsing(impl_->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() {
    XML_ParserFree(impl_->parser);
    delete impl_;
}

void XmlStream::parse(const char* data, int size, bool last) {
    const XML_Status status = XML_Parse(impl_->parser, data, size, last ? 1 : 0);
    if (impl_->failure) std::rethrow_exception(impl_->failure);
    if (impl_->doctype)
        throw std::runtime_error("it holds a document type declaration, which is not allowed");
    if (status != XML_STATUS_OK)
        throw std::runtime_error(std::string("its XML is malformed (") +
                                 XML_ErrorString(XML_GetErrorCode(impl_->parser)) + " at line " +
                                 std::to_string(XML_GetCurrentLineNumber(impl_->parser)) + ")");
}

void XmlStream::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = bytes.size() < INT_MAX / 2 ? bytes.size() : INT_MAX / 2;
        parse(bytes.data(), static_cast<int>(piece), false);
        bytes.remove_prefix(piece);
    }
}

void XmlStream::finish() { parse(nullptr, 0, true); }

}  // namespace velkora
