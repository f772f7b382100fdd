#include "converter/sql_conversion.h"

#include <limits>

#include "data/atomic_file.h"
#include "data/vsdb_writer.h"
#include "database/sql_source.h"

namespace velkora::converter {
namespace {

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

DataBase numberColumnsWithoutGaps(const DataBase& db, const NumberFormat& format,
                                  std::vector<std::string>& warnings) {
    const DataTable& table = db.table;
    std::vector<std::size_t> kept;
    for (std::size_t c = 0; c < db.dbColCount; ++c) {
        bool numbers = true;
        for (std::size_t row = 1; row < db.dbRowCount && numbers; ++row) {
            const std::string_view cell = table.cell(c, row);
            numbers = cell.empty() || parseNumber(cell, format).has_value();
        }
        if (numbers)
            kept.push_back(c);
        else
            warnings.push_back("column " + quoted(table.cell(c, 0)) +
                               " is left out: it holds cells that are not numbers");
    }
    std::vector<std::size_t> rows;
    for (std::size_t row = 1; row < db.dbRowCount; ++row) {
        bool whole = true;
        for (const std::size_t c : kept) whole = whole && !table.cell(c, row).empty();
        if (whole) rows.push_back(row);
    }
    const std::size_t leftOut = db.dbRowCount - 1 - rows.size();
    if (leftOut > 0 && !kept.empty())
        warnings.push_back(
            std::to_string(leftOut) +
            " rows with an empty cell (NULL) are left out, so that every written row "
            "is whole");
    DataBase out;
    out.dbColCount = kept.size();
    out.dbRowCount = rows.size() + 1;
    out.table.setDisplaySize(out.dbColCount, out.dbRowCount);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        DataTable::Column& column = out.table.storedColumn(k);
        column.append(table.cell(kept[k], 0));
        for (const std::size_t row : rows) column.append(table.cell(kept[k], row));
        out.columns.push_back(db.columnInfo(kept[k]));
        // The time base goes with its column; the file keeps it as a note.
        if (db.timeBase.kind == TimeBase::Kind::Column && db.timeBase.column == kept[k]) {
            out.timeBase.kind = TimeBase::Kind::Column;
            out.timeBase.column = k;
            out.timeBase.dates = db.timeBase.dates;
            for (const std::size_t row : rows)
                out.timeBase.times.push_back(db.timeBase.timeOf(row - 1));
        }
    }
    return out;
}

std::vector<std::string> convertQuery(const std::string& conninfo, const std::string& query,
                                      const std::string& output, const NumberFormat& format) {
    sql::SqlSource source(sql::parseConnection(conninfo));
    sql::ReadRequest request;
    request.query = query;
    sql::ReadOptions options;
    options.rowBound = std::numeric_limits<long long>::max();  // the whole result, never reduced
    const DataBase db = source.read(request, options).db;
    std::vector<std::string> warnings;
    // The server's numbers come with a point, whatever the locale.
    const NumberFormat cells{'.', false};
    const DataBase numbers = numberColumnsWithoutGaps(db, cells, warnings);
    if (numbers.dbColCount == 0)
        throw std::runtime_error("The query gives no column of numbers to write.");
    AtomicFile file(output);
    writeVsdb(numbers, format, cells, file, warnings);
    file.commit();
    return warnings;
}

}  // namespace velkora::converter
