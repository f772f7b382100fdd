/*
 * Turns a database source into one line of text and back. Writing passes each value through the
 * percent-encoder, so a blank can only end a field. Reading relies on that: it splits at blanks
 * first and decodes each value afterwards. Both directions must agree on the keys, since a key the
 * reader does not know is dropped without an error.
 */
#include "database/source_record.h"

#include <charconv>
#include <vector>

namespace velkora::sql {
namespace {

// Bytes from 0x80 up are escaped too, which keeps the record plain ASCII whatever the encoding of
// the value.
bool isKept(unsigned char c) { return c > ' ' && c < 0x7f && c != '%' && c != '='; }

std::string encoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : value) {
        // A negative char would make the shift below index before kHex. A line break (0x0A)
        // becomes "%0A".
        const auto c = static_cast<unsigned char>(ch);
        if (isKept(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> decoded(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        unsigned byte = 0;
        const char* first = value.data() + i + 1;
        // The length is tested first so that from_chars cannot read past the end: "%4" fails
        // there, while "%4g" fails because only one digit is consumed.
        if (i + 3 > value.size() || std::from_chars(first, first + 2, byte, 16).ptr != first + 2)
            return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

void field(std::string& out, std::string_view key, std::string_view value) {
    if (!out.empty()) out += ' ';
    out += key;
    out += '=';
    out += encoded(value);
}

}  // namespace

std::string recordText(const SourceRecord& record) {
    const ReadRequest& r = record.request;
    std::string out;
    field(out, "connection", record.connection);
    if (!r.table.empty()) {
        field(out, "schema", r.schema);
        field(out, "table", r.table);
    } else {
        field(out, "query", r.query);
    }
    if (!r.timeColumn.empty()) {
        field(out, "time", r.timeColumn);
        field(out, "timestamps", r.timeIsTimestamp ? "1" : "0");
    }
    for (const std::string& column : r.valueColumns) field(out, "value", column);
    // The flag decides, not the text, so an empty bound is written as "from=" and read back as
    // set.
    if (r.hasFrom) field(out, "from", r.from);
    if (r.hasTo) field(out, "to", r.to);
    if (r.rowLimit) field(out, "limit", std::to_string(*r.rowLimit));
    return out;
}

std::optional<SourceRecord> readRecordText(std::string_view text) {
    SourceRecord record;
    ReadRequest& r = record.request;
    bool connected = false;
    while (!text.empty()) {
        // Without a further blank, find gives npos, and the minimum makes the rest of the text the
        // last item.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view item = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (item.empty()) continue;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = item.substr(0, equals);
        // Decoded before the key is looked at, so a bad escape refuses the record even under an
        // unknown key.
        const std::optional<std::string> value = decoded(item.substr(equals + 1));
        if (!value) return std::nullopt;
        if (key == "connection") {
            record.connection = *value;
            connected = !value->empty();
        } else if (key == "schema") {
            r.schema = *value;
        } else if (key == "table") {
            r.table = *value;
        } else if (key == "query") {
            r.query = *value;
        } else if (key == "time") {
            r.timeColumn = *value;
        } else if (key == "timestamps") {
            r.timeIsTimestamp = *value != "0";
        } else if (key == "value") {
            // The one key that accumulates, in the order written; for the others a later field
            // replaces an earlier one.
            r.valueColumns.push_back(*value);
        } else if (key == "from") {
            r.hasFrom = true;
            r.from = *value;
        } else if (key == "to") {
            r.hasTo = true;
            r.to = *value;
        } else if (key == "limit") {
            long long limit = 0;
            const char* last = value->data() + value->size();
            // Empty or overflowing digits leave limit at 0 and are refused by the second test;
            // "12x" stops short of last.
            if (std::from_chars(value->data(), last, limit).ptr != last || limit <= 0)
                return std::nullopt;
            r.rowLimit = limit;
        }
    }
    if (!connected) return std::nullopt;
    return record;
}

}  // namespace velkora::sql
