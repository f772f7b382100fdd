// A database source as a project keeps it, so that Reload can read it again: the connection
// (without any password), the table and columns or the typed query, the range and the limit.
// It is one line of text, "key=value" fields apart by blanks, each value percent-encoded, so
// that it holds no blank, line break or control character whatever the query holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/sql_text.h"

namespace velkora::sql {

struct SourceRecord {
    std::string connection;  // "sqlite:PATH" or a libpq connection text without its password
    ReadRequest request;
    friend bool operator==(const SourceRecord&, const SourceRecord&) = default;
};

std::string recordText(const SourceRecord& record);
// Nothing when the text is not such a record (a field without "=", a bad escape, a limit that
// is no number, no connection); keys it does not know are passed over.
std::optional<SourceRecord> readRecordText(std::string_view text);

}  // namespace velkora::sql
