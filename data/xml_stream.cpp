#include "data/xml_stream.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/xml_scanner.h"

namespace velkora {
namespace {

// What a document needs to be read by the scanner: UTF-8, by its byte order mark or its
// declaration or by default. Nothing while the start of the data does not tell yet.
std::optional<bool> isUtf8(std::string_view start, bool complete) {
    if (start.starts_with("\xFE\xFF") || start.starts_with("\xFF\xFE") ||
        start.starts_with(std::string_view("\0<", 2)) ||
        start.starts_with(std::string_view("<\0", 2)))
        return false;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::string_view opening = "<?xml";
    if (start.size() < opening.size() + 1 && std::string_view(opening).starts_with(start))
        return complete ? std::optional<bool>(true) : std::nullopt;
    if (!start.starts_with(opening)) return true;
    const std::size_t close = start.find("?>");
    if (close == std::string_view::npos)
        return complete || start.size() > 1024 ? std::optional<bool>(false) : std::nullopt;
    const std::string_view declaration = start.substr(0, close);
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return true;
    std::string_view rest = declaration.substr(at + 8);
    const std::size_t quote = rest.find_first_of("\"'");
    if (quote == std::string_view::npos) return false;
    rest.remove_prefix(quote + 1);
    const std::string_view name = rest.substr(0, rest.find_first_of("\"'"));
    return name.size() == 5 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 't' &&
           (name[2] | 0x20) == 'f' && name[3] == '-' && name[4] == '8';
}

}  // namespace

// Expat, for documents in other encodings, or when asked for.
class ExpatParser {
  public:
    explicit ExpatParser(XmlHandler& handler) : handler_(handler) {
        parser_ = XML_ParserCreate(nullptr);
        if (parser_ == nullptr) throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, onStart, onEnd);
        XML_SetCharacterDataHandler(parser_, onText);
        XML_SetStartDoctypeDeclHandler(parser_, onDoctype);
        XML_SetEntityDeclHandler(parser_, onEntity);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetDefaultHandlerExpand(parser_, onOther);
    }
    ~ExpatParser() { XML_ParserFree(parser_); }
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;

    // Fed in pieces of half the longest construct, so that one that grows beyond it inside
    // expat's buffer is seen (nothing was reported for that long) while text, which expat
    // reports piece by piece, never comes in a longer event.
    void feed(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t piece = std::min(bytes.size(), XmlScanner::kMaxConstructBytes / 2);
            parse(bytes.data(), static_cast<int>(piece), false);
            bytes.remove_prefix(piece);
            fed_ += piece;
            if (fed_ - reported_ > XmlScanner::kMaxConstructBytes)
                throw overlongConstruct(XML_GetCurrentLineNumber(parser_));
        }
    }
    void finish() { parse(nullptr, 0, true); }

  private:
    void parse(const char* data, int size, bool last) {
        const XML_Status status = XML_Parse(parser_, data, size, last ? 1 : 0);
        if (failure_) std::rethrow_exception(failure_);
        if (doctype_)
            throw std::runtime_error("it holds a document type declaration, which is not allowed");
        if (status != XML_STATUS_OK)
            throw std::runtime_error(std::string("its XML is malformed (") +
                                     XML_ErrorString(XML_GetErrorCode(parser_)) + " at line " +
                                     std::to_string(XML_GetCurrentLineNumber(parser_)) + ")");
    }

    // Notes that expat has reported everything up to the end of the current event; the event
    // itself, a tag, a comment or an instruction, is no longer than the scanner allows.
    void reported() {
        const auto count = static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser_));
        reported_ = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser_)) + count;
        if (count > XmlScanner::kMaxConstructBytes)
            throw overlongConstruct(XML_GetCurrentLineNumber(parser_));
    }

    void stop(std::exception_ptr e) {
        if (!failure_) failure_ = std::move(e);
        XML_StopParser(parser_, XML_FALSE);
    }

    template <typename F>
    static void guarded(void* data, F&& f) {
        auto& self = *static_cast<ExpatParser*>(data);
        try {
            self.reported();
            f(self);
        } catch (...) {
            self.stop(std::current_exception());
        }
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        guarded(data, [&](ExpatParser& self) {
            self.attributes_.clear();
            for (const char** a = attributes; a[0] != nullptr; a += 2)
                self.attributes_.push_back({localName(a[0]), a[1]});
            self.handler_.startElement(localName(name), self.attributes_);
        });
    }
    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        guarded(data, [&](ExpatParser& self) { self.handler_.endElement(localName(name)); });
    }
    static void XMLCALL onText(void* data, const XML_Char* text, int length) {
        guarded(data, [&](ExpatParser& self) {
            self.handler_.characters(std::string_view(text, static_cast<std::size_t>(length)));
        });
    }
    static void XMLCALL onOther(void* data, const XML_Char*, int) {
        guarded(data, [](ExpatParser&) {});
    }
    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int) {
        auto& self = *static_cast<ExpatParser*>(data);
        self.doctype_ = true;
        XML_StopParser(self.parser_, XML_FALSE);
    }
    static void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
        onDoctype(data, nullptr, nullptr, nullptr, 0);
    }

    XmlHandler& handler_;
    XML_Parser parser_ = nullptr;
    std::vector<XmlAttribute> attributes_;
    std::exception_ptr failure_;  // an exception of the handler, rethrown after the parser stops
    bool doctype_ = false;
    std::uint64_t fed_ = 0, reported_ = 0;  // bytes given to expat, and reported by it
};

struct XmlStream::Impl {
    XmlHandler& handler;
    Engine engine;
    std::string start;  // the first bytes, kept until they tell the encoding
    std::unique_ptr<XmlScanner> scanner;
    std::unique_ptr<ExpatParser> expat;

    // Chooses the parser once the start of the data tells which; true when chosen.
    bool choose(bool complete) {
        if (scanner || expat) return true;
        const auto utf8 =
            engine == Engine::Expat ? std::optional<bool>(false) : isUtf8(start, complete);
        if (!utf8) return false;
        if (*utf8)
            scanner = std::make_unique<XmlScanner>(handler);
        else
            expat = std::make_unique<ExpatParser>(handler);
        const std::string bytes = std::move(start);
        send(bytes);
        return true;
    }
    void send(std::string_view bytes) {
        if (scanner)
            scanner->feed(bytes);
        else
            expat->feed(bytes);
    }
};

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::string_view> findAttribute(XmlAttributes attributes, std::string_view name) {
    for (const XmlAttribute& a : attributes)
        if (a.name == name) return a.value;
    return std::nullopt;
}

XmlStream::XmlStream(XmlHandler& handler, Engine engine)
    : impl_(new Impl{handler, engine, {}, nullptr, nullptr}) {}

XmlStream::~XmlStream() = default;

void XmlStream::feed(std::string_view bytes) {
    if (impl_->scanner || impl_->expat) return impl_->send(bytes);
    impl_->start.append(bytes);
    impl_->choose(false);
}

void XmlStream::finish() {
    impl_->choose(true);
    if (impl_->scanner)
        impl_->scanner->finish();
    else
        impl_->expat->finish();
}

}  // namespace velkora
