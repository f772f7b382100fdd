#include "data/xml_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "data/utf8.h"

namespace velkora {
namespace {

// What each byte may be, looked up in one table on the paths every tag and text takes.
enum : std::uint8_t {
    kNameStart = 1,
    kNameChar = 2,
    kBlank = 4,
    // Text that needs no further look: printable ASCII other than < & ] (and \r, which becomes
    // \n, and the control characters, which XML does not allow).
    kPlainText = 8,
    // The same in an attribute value, where quotes may end it and blanks are normalised.
    kPlainValue = 16,
};

constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t k = 0;
        const bool nameStart =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        if (nameStart) k |= kNameStart | kNameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') k |= kNameChar;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') k |= kBlank;
        if ((c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != ']') || c == '\t' || c == '\n')
            k |= kPlainText;
        if (c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '"' && c != '\'')
            k |= kPlainValue;
        classes[static_cast<std::size_t>(c)] = k;
    }
    return classes;
}();

bool is(char c, std::uint8_t kind) {
    return (kByteClass[static_cast<unsigned char>(c)] & kind) != 0;
}
bool isBlank(unsigned char c) { return is(static_cast<char>(c), kBlank); }
bool isNameStart(unsigned char c) { return is(static_cast<char>(c), kNameStart); }
bool isNameChar(unsigned char c) { return is(static_cast<char>(c), kNameChar); }

std::uint64_t countNewlines(const char* p, const char* end) {
    std::uint64_t lines = 0;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        ++lines;
        ++p;
    }
    return lines;
}

constexpr char kNewline = '\n';

enum : int { kIncomplete = -1, kInvalid = 0 };

// The length of the UTF-8 sequence of an XML character at p, kInvalid, or kIncomplete when the
// data ends inside it.
int utf8Length(const char* p, const char* end) {
    const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char lead = b(0);
    const Utf8Lead sequence = utf8Lead(lead);
    const int length = sequence.length;
    if (length == 0) return kInvalid;
    for (int i = 1; i < length; ++i) {
        if (p + i >= end) return kIncomplete;
        const unsigned char lowest = i == 1 ? sequence.low : 0x80;
        const unsigned char highest = i == 1 ? sequence.high : 0xBF;
        if (b(i) < lowest || b(i) > highest) return kInvalid;
    }
    if (lead == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) return kInvalid;  // U+FFFE, U+FFFF
    return length;
}

bool isXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends code point c as UTF-8 to out; returns the number of bytes.
std::size_t putUtf8(char* out, std::uint32_t c) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// A reference (p at '&'): what it stands for, written to out (at least 4 bytes), and where it
// ends. end is nullptr when the data ends first; problem is set when it is malformed.
struct Reference {
    const char* end = nullptr;
    std::size_t length = 0;
    const char* problem = nullptr;
};

Reference readReference(const char* p, const char* end, char* out) {
    Reference ref;
    const char* q = p + 1;
    while (q < end && *q != ';') {
        if (!isNameChar(static_cast<unsigned char>(*q)) && *q != '#') {
            ref.problem = "not well-formed (invalid token)";
            return ref;
        }
        ++q;
    }
    if (q == end) return ref;
    const std::string_view name(p + 1, static_cast<std::size_t>(q - p - 1));
    ref.end = q + 1;
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x';
        std::uint32_t code = 0;
        const std::string_view digits = name.substr(hex ? 2 : 1);
        bool valid = !digits.empty();
        for (char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0) valid = false;
            code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d),
                                           0x110000);
        }
        if (!valid) {
            ref.problem = "not well-formed (invalid token)";
        } else if (!isXmlChar(code)) {
            ref.problem = "reference to invalid character number";
        } else {
            ref.length = putUtf8(out, code);
        }
        return ref;
    }
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities)
        if (name == entity) {
            out[0] = c;
            ref.length = 1;
            return ref;
        }
    ref.problem = name.empty() || !isNameStart(static_cast<unsigned char>(name[0]))
                      ? "not well-formed (invalid token)"
                      : "undefined entity";
    return ref;
}

// The end of the name at p (p itself when there is none).
const char* nameEnd(const char* p, const char* end) {
    if (p == end || !is(*p, kNameStart)) return p;
    while (p < end && is(*p, kNameChar)) ++p;
    return p;
}

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && is(*p, kBlank)) ++p;
    return p;
}

const char* find(const char* p, const char* end, std::string_view what) {
    const std::string_view data(p, static_cast<std::size_t>(end - p));
    const std::size_t at = data.find(what);
    return at == std::string_view::npos ? nullptr : p + at;
}

}  // namespace

std::runtime_error overlongConstruct(std::uint64_t line) {
    return std::runtime_error("its XML holds a tag, comment or CDATA section longer than " +
                              std::to_string(XmlScanner::kMaxConstructBytes >> 20) +
                              " MiB (at line " + std::to_string(line) + ")");
}

void XmlScanner::fail(const char* at, const char* problem) const {
    const std::uint64_t line = lines_ + 1 + countNewlines(dataBegin_, at);
    throw std::runtime_error(std::string("its XML is malformed (") + problem + " at line " +
                             std::to_string(line) + ")");
}

void XmlScanner::feed(std::string_view bytes) {
    if (pending_.empty()) {
        const std::size_t used = scan(bytes, false);
        pending_.assign(bytes.substr(used));
    } else {
        pending_.append(bytes);
        // A construct that spans many pieces is tried again only when the data has doubled,
        // so that reading it costs time in proportion to its length, and once it has passed
        // the longest allowed.
        if (pending_.size() < retryAt_) return;
        pending_.erase(0, scan(pending_, false));
    }
    // What is left is one construct that the data cuts off.
    if (pending_.size() > kMaxConstructBytes) throw overlongConstruct(lines_ + 1);
    retryAt_ = std::min(2 * pending_.size(), kMaxConstructBytes + 1);
}

void XmlScanner::finish() {
    const std::size_t used = scan(pending_, true);
    if (used < pending_.size()) fail(pending_.data() + used, "unclosed token");
    if (!rootSeen_ || !openEnds_.empty()) fail(pending_.data() + used, "no element found");
}

std::size_t XmlScanner::scan(std::string_view data, bool last) {
    const char* p = data.data();
    const char* const end = p + data.size();
    dataBegin_ = p;
    if (!started_) {
        if (end - p < 3 && !last) return 0;
        if (std::string_view(data).starts_with("\xEF\xBB\xBF")) p += 3;
        started_ = true;
    }
    while (p < end) {
        const char* next = *p == '<' ? markup(p, end, last) : text(p, end, last);
        if (next == nullptr || next == p) break;  // the construct at p is not complete yet
        if (*p == '<' && static_cast<std::size_t>(next - p) > kMaxConstructBytes)
            throw overlongConstruct(lines_ + 1 + countNewlines(dataBegin_, next));
        p = next;
    }
    const std::size_t used = static_cast<std::size_t>(p - data.data());
    lines_ += countNewlines(data.data(), p);
    dataBegin_ = p;
    return used;
}

void XmlScanner::emit(const char* begin, const char* end) {
    if (begin == end) return;
    if (openEnds_.empty()) {
        for (const char* c = begin; c < end; ++c)
            if (!isBlank(static_cast<unsigned char>(*c)))
                fail(c, rootSeen_ ? "junk after document element" : "syntax error");
        return;
    }
    handler_.characters(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

// Character data up to the next '<'; stops early before a construct that the data cuts off.
const char* XmlScanner::text(const char* p, const char* end, bool last) {
    atDocumentStart_ = false;
    const char* run = p;
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (is(*p, kPlainText)) {
            ++p;
            continue;
        }
        if (c == '<') break;
        emit(run, p);
        if (c == '&') {
            char out[4];
            const Reference ref = readReference(p, end, out);
            if (ref.problem != nullptr) fail(p, ref.problem);
            if (ref.end == nullptr) return p;
            if (openEnds_.empty()) fail(p, "not well-formed (invalid token)");
            handler_.characters(std::string_view(out, ref.length));
            p = ref.end;
        } else if (c == '\r') {
            if (p + 1 == end && !last) return p;
            emit(&kNewline, &kNewline + 1);
            p += p + 1 < end && p[1] == '\n' ? 2 : 1;
        } else if (c == ']') {
            if (end - p < 3 && !last) return p;
            if (end - p >= 3 && p[1] == ']' && p[2] == '>')
                fail(p, "not well-formed (invalid token)");
            run = p++;
            continue;
        } else if (c >= 0x80) {
            const int length = utf8Length(p, end);
            if (length == kIncomplete) return p;
            if (length == kInvalid) fail(p, "not well-formed (invalid token)");
            run = p;
            p += length;
            continue;
        } else {
            fail(p, "not well-formed (invalid token)");
        }
        run = p;
    }
    emit(run, p);
    return p;
}

// The construct at p ('<'), or nullptr when the data ends inside it.
const char* XmlScanner::markup(const char* p, const char* end, bool last) {
    if (end - p < 2) return nullptr;
    const bool atStart = atDocumentStart_;
    atDocumentStart_ = false;
    if (p[1] == '/') return endTag(p, end);
    if (p[1] == '?') {
        const char* close = find(p + 2, end, "?>");
        if (close == nullptr) {
            atDocumentStart_ = atStart;
            return nullptr;
        }
        const char* targetEnd = nameEnd(p + 2, end);
        const std::string_view target(p + 2, static_cast<std::size_t>(targetEnd - p - 2));
        if (target.empty() ||
            (targetEnd != close && !isBlank(static_cast<unsigned char>(*targetEnd))))
            fail(p, "not well-formed (invalid token)");
        const bool xml = target.size() == 3 && (target[0] | 0x20) == 'x' &&
                         (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l';
        if (xml && (!atStart || target != "xml"))
            fail(p, "XML or text declaration not at start of entity");
        return close + 2;
    }
    if (p[1] == '!') {
        const std::string_view rest(p, static_cast<std::size_t>(end - p));
        for (std::string_view opening : {"<!--", "<![CDATA[", "<!DOCTYPE"})
            if (rest.size() < opening.size() && opening.starts_with(rest)) {
                if (last) fail(p, "unclosed token");
                atDocumentStart_ = atStart;
                return nullptr;
            }
        if (rest.starts_with("<!DOCTYPE"))
            throw std::runtime_error("it holds a document type declaration, which is not allowed");
        if (rest.starts_with("<!--")) {
            const char* close = find(p + 4, end, "--");
            if (close == nullptr || close + 2 >= end) {
                atDocumentStart_ = atStart;
                return nullptr;
            }
            if (close[2] != '>') fail(close, "not well-formed (invalid token)");
            for (const char* c = p + 4; c < close;) {
                const auto b = static_cast<unsigned char>(*c);
                const int length =
                    b < 0x80 ? (b >= 0x20 || isBlank(b) ? 1 : kInvalid) : utf8Length(c, close);
                if (length <= 0) fail(c, "not well-formed (invalid token)");
                c += length;
            }
            return close + 3;
        }
        if (rest.starts_with("<![CDATA[") && !openEnds_.empty()) {
            const char* close = find(p + 9, end, "]]>");
            if (close == nullptr) return nullptr;
            const char* run = p + 9;
            for (const char* c = run; c < close;) {
                const auto b = static_cast<unsigned char>(*c);
                if (b == '\r') {
                    emit(run, c);
                    emit(&kNewline, &kNewline + 1);
                    c += c + 1 < close && c[1] == '\n' ? 2 : 1;
                    run = c;
                    continue;
                }
                const int length =
                    b < 0x80 ? (b >= 0x20 || isBlank(b) ? 1 : kInvalid) : utf8Length(c, close);
                if (length <= 0) fail(c, "not well-formed (invalid token)");
                c += length;
            }
            emit(run, close);
            return close + 3;
        }
        fail(p, "not well-formed (invalid token)");
    }
    return startTag(p, end);
}

const char* XmlScanner::endTag(const char* p, const char* end) {
    const std::size_t begin = openEnds_.size() < 2 ? 0 : openEnds_[openEnds_.size() - 2];
    if (!openEnds_.empty()) {
        // Nearly always the tag closes the innermost element, right after its name.
        const std::string_view open = std::string_view(openNames_).substr(begin);
        if (static_cast<std::size_t>(end - p) > open.size() + 2 && p[2 + open.size()] == '>' &&
            std::memcmp(p + 2, open.data(), open.size()) == 0) {
            handler_.endElement(localName(open));
            openEnds_.pop_back();
            openNames_.resize(begin);
            return p + 3 + open.size();
        }
    }
    const char* nameStop = nameEnd(p + 2, end);
    const char* q = skipBlanks(nameStop, end);
    if (q == end) return nullptr;
    if (*q != '>' || nameStop == p + 2) fail(p, "not well-formed (invalid token)");
    const std::string_view name(p + 2, static_cast<std::size_t>(nameStop - p - 2));
    if (openEnds_.empty() ||
        std::string_view(openNames_).substr(begin, openEnds_.back() - begin) != name)
        fail(p, "mismatched tag");
    openEnds_.pop_back();
    openNames_.resize(begin);
    handler_.endElement(localName(name));
    return q + 1;
}

const char* XmlScanner::startTag(const char* p, const char* end) {
    const char* nameStop = nameEnd(p + 1, end);
    if (nameStop == end) return nullptr;
    if (nameStop == p + 1) fail(p, "not well-formed (invalid token)");
    const std::string_view name(p + 1, static_cast<std::size_t>(nameStop - p - 1));
    attributes_.clear();
    qualifiedNames_.clear();
    if (!manyNames_.empty()) manyNames_ = {};  // clear() would cost its buckets every time
    toDecode_.clear();
    std::size_t decodedSize = 0;
    const char* q = nameStop;
    bool empty = false;
    for (;;) {
        const char* blanksEnd = skipBlanks(q, end);
        if (blanksEnd == end) return nullptr;
        if (*blanksEnd == '>') {
            q = blanksEnd + 1;
            break;
        }
        if (*blanksEnd == '/') {
            if (blanksEnd + 1 == end) return nullptr;
            if (blanksEnd[1] != '>') fail(blanksEnd, "not well-formed (invalid token)");
            q = blanksEnd + 2;
            empty = true;
            break;
        }
        if (blanksEnd == q) fail(q, "not well-formed (invalid token)");
        const char* attributeEnd = nameEnd(blanksEnd, end);
        if (attributeEnd == end) return nullptr;
        if (attributeEnd == blanksEnd) fail(blanksEnd, "not well-formed (invalid token)");
        const std::string_view attribute(blanksEnd,
                                         static_cast<std::size_t>(attributeEnd - blanksEnd));
        q = skipBlanks(attributeEnd, end);
        if (q == end) return nullptr;
        if (*q != '=') fail(q, "not well-formed (invalid token)");
        q = skipBlanks(q + 1, end);
        if (q == end) return nullptr;
        const auto quote = static_cast<unsigned char>(*q);
        if (quote != '"' && quote != '\'') fail(q, "not well-formed (invalid token)");
        const char* valueBegin = ++q;
        bool decode = false;
        for (;;) {
            while (q < end && is(*q, kPlainValue)) ++q;
            if (q == end) return nullptr;
            const auto b = static_cast<unsigned char>(*q);
            if (b == quote) break;
            if (b == '"' || b == '\'') {
                ++q;
            } else if (b == '&' || b == '\t' || b == '\n' || b == '\r') {
                decode = true;
                ++q;
            } else if (b >= 0x80) {
                const int length = utf8Length(q, end);
                if (length == kIncomplete) return nullptr;
                if (length == kInvalid) fail(q, "not well-formed (invalid token)");
                q += length;
            } else {
                fail(q, "not well-formed (invalid token)");
            }
        }
        if (q == end) return nullptr;
        if (repeatsAttribute(attribute)) fail(blanksEnd, "duplicate attribute");
        const std::string_view value(valueBegin, static_cast<std::size_t>(q - valueBegin));
        attributes_.push_back({localName(attribute), value});
        if (decode) {
            toDecode_.push_back(attributes_.size() - 1);
            decodedSize += value.size();
        }
        ++q;
    }
    if (rootSeen_ && openEnds_.empty()) fail(p, "junk after document element");
    // Values with references or blanks, normalised into decoded_, which never grows longer
    // than what it replaces and so keeps the views valid.
    if (!toDecode_.empty()) {
        decoded_.clear();
        decoded_.reserve(decodedSize);
        for (const std::size_t i : toDecode_) {
            const std::size_t begin = decoded_.size();
            decodeValue(attributes_[i].value);
            attributes_[i].value = std::string_view(decoded_).substr(begin);
        }
    }
    rootSeen_ = true;
    openNames_ += name;
    openEnds_.push_back(openNames_.size());
    const std::string_view local = localName(name);
    handler_.startElement(local, attributes_);
    if (empty) {
        openEnds_.pop_back();
        openNames_.resize(openNames_.size() - name.size());
        handler_.endElement(local);
    }
    return q;
}

// Whether the element already has an attribute of that qualified name; if not, it is recorded.
// A few names are compared one by one, many through a hash set, so that an element of a
// hundred thousand attributes costs no more than as many elements of one.
bool XmlScanner::repeatsAttribute(std::string_view name) {
    constexpr std::size_t kFew = 16;
    if (qualifiedNames_.size() < kFew) {
        if (std::find(qualifiedNames_.begin(), qualifiedNames_.end(), name) !=
            qualifiedNames_.end())
            return true;
    } else {
        if (manyNames_.empty()) manyNames_.insert(qualifiedNames_.begin(), qualifiedNames_.end());
        if (!manyNames_.insert(name).second) return true;
    }
    qualifiedNames_.push_back(name);
    return false;
}

// An attribute value as a conforming parser reports it: references replaced, a line end and
// each tab or line feed made a space.
void XmlScanner::decodeValue(std::string_view raw) {
    const char* p = raw.data();
    const char* const end = p + raw.size();
    while (p < end) {
        if (*p == '&') {
            char out[4];
            const Reference ref = readReference(p, end, out);
            if (ref.problem != nullptr) fail(p, ref.problem);
            if (ref.end == nullptr) fail(p, "not well-formed (invalid token)");
            decoded_.append(out, ref.length);
            p = ref.end;
        } else if (*p == '\r' || *p == '\n' || *p == '\t') {
            decoded_ += ' ';
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
        } else {
            decoded_ += *p++;
        }
    }
}

}  // namespace velkora
