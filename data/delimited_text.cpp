#include "data/delimited_text.h"

namespace velkora {
namespace {

constexpr std::size_t kLinesForDetection = 50;

// How often delimiter occurs outside quotes on each of the first lines.
std::vector<std::size_t> countsPerLine(std::string_view text, char delimiter) {
    std::vector<std::size_t> counts(1, 0);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && counts.size() <= kLinesForDetection; ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (i + 1 < text.size()) counts.push_back(0);
        } else if (!quoted && c == delimiter) {
            ++counts.back();
        }
    }
    return counts;
}

}  // namespace

char detectDelimiter(std::string_view text) {
    for (const char candidate : {'\t', ';', ','}) {
        const std::vector<std::size_t> counts = countsPerLine(text, candidate);
        bool everyLine = true;
        for (std::size_t count : counts) everyLine = everyLine && count > 0;
        if (everyLine) return candidate;
    }
    return ',';
}

TextRows readDelimitedText(std::string_view text, char delimiter) {
    TextRows rows;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    bool recordStarted = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        rows.push_back(std::move(record));
        record.clear();
        recordStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        recordStarted = true;
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    if (recordStarted) endRecord();
    return rows;
}

}  // namespace velkora
