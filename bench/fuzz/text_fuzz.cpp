// libFuzzer target: text through the .vsdb and .txt readers and through the converter's
// delimited-text reader and .vsdb writer. It also checks two properties and stops on a breach:
// the delimited text read in pieces (of a size the input chooses) gives the table read whole,
// and a table the writer warns nothing about reads back from its .vsdb text as the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/data_base.h"
#include "data/delimited_text.h"
#include "data/load_error.h"
#include "data/text_file.h"
#include "data/vsdb_writer.h"

namespace {

using velkora::DataBase;

bool sameCells(const DataBase& a, const DataBase& b, std::size_t columns, std::size_t rows) {
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows; ++r)
            if (a.table.cell(c, r) != b.table.cell(c, r)) return false;
    return true;
}

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

velkora::DelimitedTable readInPieces(std::string_view text, char delimiter, std::size_t size) {
    velkora::DelimitedReader reader(delimiter, "fuzz.csv");
    std::string pending;
    for (std::size_t at = 0; at < text.size(); at += size) {
        pending.append(text.substr(at, size));
        pending.erase(0, reader.feed(pending, at + size >= text.size()));
    }
    return reader.finish();
}

void delimitedText(const std::string& text, const velkora::NumberFormat& format,
                   std::size_t pieceSize) {
    // One input in three is read as a one-column text, every line a field.
    const char delimiter =
        text.size() % 3 == 0 ? velkora::kWholeLines : velkora::detectDelimiter(text);
    velkora::DelimitedTable whole;
    try {
        whole = velkora::readDelimitedText(text, delimiter, "fuzz.csv");
    } catch (const velkora::LoadError&) {
        return;
    }
    const velkora::DelimitedTable pieces = readInPieces(text, delimiter, pieceSize);
    check(pieces.db.dbColCount == whole.db.dbColCount &&
              pieces.db.dbRowCount == whole.db.dbRowCount && pieces.warnings == whole.warnings &&
              sameCells(pieces.db, whole.db, whole.db.dbColCount, whole.db.dbRowCount),
          "the table read in pieces differs from the table read whole");

    std::vector<std::string> warnings;
    velkora::StringSink out;
    velkora::NumberFormat cells = format;  // numbers copied as they stand, to compare them
    cells.readEitherSeparator = false;
    velkora::writeVsdb(whole.db, format, cells, out, warnings);
    if (!warnings.empty()) return;
    const DataBase back = velkora::readVsdb(out.text, format, "fuzz.vsdb");
    check(back.dbColCount == whole.db.dbColCount && back.dbRowCount == whole.db.dbRowCount &&
              sameCells(back, whole.db, whole.db.dbColCount, whole.db.dbRowCount),
          "a .vsdb written without warnings reads back as another table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velkora::NumberFormat format{size % 2 ? ',' : '.'};
    const std::size_t pieceSize = size == 0 ? 1 : 1 + data[0] % 16;
    std::string text;
    try {
        text = velkora::decodeText(std::string(reinterpret_cast<const char*>(data), size), "f");
    } catch (const velkora::LoadError&) {
        return 0;
    }
    try {
        velkora::readVsdb(text, format, "fuzz.vsdb");
    } catch (const velkora::LoadError&) {
    }
    try {
        velkora::readTextColumn(text, "fuzz.txt");
    } catch (const velkora::LoadError&) {
    }
    delimitedText(text, format, pieceSize);
    return 0;
}
