#include "data/vsdb_gaps.h"

#include <cmath>
#include <optional>

#include "data/capped_warnings.h"
#include "data/data_base_notes.h"
#include "data/load_error.h"
#include "data/number_format.h"

namespace velkora {
namespace {

const NumberFormat kPointOnly{'.', false};

// A kept column: where it comes from and, for the time column, its times.
struct Kept {
    std::size_t from;
    bool time;
};

std::string columnLabel(const DataBase& db, std::size_t column) {
    return "column " + std::to_string(column + 1) + " \"" + std::string(db.table.cell(column, 0)) +
           "\"";
}

bool hasValue(const DataBase& db, std::size_t column) {
    for (std::size_t r = db.table.nextFilledRow(column, 1); r < db.dbRowCount;
         r = db.table.nextFilledRow(column, r + 1))
        if (parseNumber(db.table.cell(column, r), kPointOnly)) return true;
    return false;
}

// A number column without a single value among rows (the empty fields after a line's last
// delimiter, as some loggers write them) is left out: its gaps would take every row with them.
std::vector<Kept> keptColumns(const DataBase& db, bool keepText,
                              std::vector<std::string>& warnings) {
    std::vector<Kept> kept;
    for (std::size_t c = 0; c < db.dbColCount; ++c) {
        const ColumnKind kind = db.columnInfo(c).kind;
        const bool base = db.timeBase.kind == TimeBase::Kind::Column && db.timeBase.column == c;
        if (kind == ColumnKind::Number && !base && db.dbRowCount > 1 && !hasValue(db, c)) {
            warnings.push_back(columnLabel(db, c) + " has no value and is left out");
            continue;
        }
        if (kind == ColumnKind::Number || base || (kind == ColumnKind::Text && keepText))
            kept.push_back({c, base});
    }
    return kept;
}

// The value of a cell of a kept column; nothing at a gap. Text cells are never gaps.
std::optional<double> valueAt(const DataBase& db, const Kept& k, std::size_t row) {
    if (k.time) {
        const double t = db.timeBase.times[row - 1];
        return std::isnan(t) ? std::nullopt : std::optional(t);
    }
    return parseNumber(db.table.cell(k.from, row), kPointOnly);
}

bool isGap(const DataBase& db, const Kept& k, std::size_t row) {
    if (!k.time && db.columnInfo(k.from).kind == ColumnKind::Text) return false;
    return !valueAt(db, k, row).has_value();
}

// The values of a number column with its gaps filled: from the value above, or on the straight
// line between the values around them over `at` (the time base or the sample index).
std::vector<std::optional<double>> filled(const DataBase& db, const Kept& k, GapRule rule,
                                          const std::vector<double>& at, std::size_t& gaps) {
    const std::size_t rows = db.dbRowCount;
    std::vector<std::optional<double>> v(rows);
    for (std::size_t r = 1; r < rows; ++r) v[r] = valueAt(db, k, r);
    std::optional<std::size_t> before;  // the row of the last value above
    for (std::size_t r = 1; r < rows; ++r) {
        if (v[r]) {
            before = r;
            continue;
        }
        ++gaps;
        std::size_t after = r + 1;
        while (after < rows && !v[after]) ++after;
        if (!before && after == rows) continue;  // a column without a value stays empty
        if (!before) {
            v[r] = v[after];
        } else if (rule == GapRule::FillPrevious || after == rows) {
            v[r] = v[*before];
        } else {
            const double x0 = at[*before], x1 = at[after], x = at[r];
            const double share = x1 == x0 ? 0.0 : (x - x0) / (x1 - x0);
            v[r] = *v[*before] + share * (*v[after] - *v[*before]);
        }
    }
    return v;
}

}  // namespace

DataBase vsdbReady(const DataBase& db, GapRule rule, bool keepText,
                   std::vector<std::string>& warnings) {
    const std::vector<Kept> kept = keptColumns(db, keepText, warnings);
    const std::size_t rows = db.dbRowCount;
    DataBase out;
    out.dbColCount = kept.size();
    out.keepsGaps = rule != GapRule::Shift;
    std::vector<bool> dropped(rows, false);
    std::size_t droppedRows = 0, firstDropped = 0;
    if (rule == GapRule::DropRows || rule == GapRule::Refuse) {
        for (std::size_t r = 1; r < rows; ++r) {
            for (const Kept& k : kept) {
                if (!isGap(db, k, r)) continue;
                if (rule == GapRule::Refuse)
                    throw LoadError(columnLabel(db, k.from) + " has a gap in row " +
                                    std::to_string(r + 1) +
                                    ": choose how gaps are written (--gaps drop-rows, "
                                    "fill-previous, fill-linear or shift).");
                dropped[r] = true;
            }
            if (dropped[r] && droppedRows++ == 0) firstDropped = r;
        }
        if (droppedRows > 0)
            warnings.push_back(counted(droppedRows, "row", "rows") +
                               " with a gap left out (the first: row " +
                               std::to_string(firstDropped + 1) + ")");
    }
    std::vector<double> at(rows), index(rows);
    for (std::size_t r = 1; r < rows; ++r) {
        at[r] = db.timeBase.timeOf(r - 1);
        index[r] = static_cast<double>(r);
    }
    const bool fillRule = rule == GapRule::FillPrevious || rule == GapRule::FillLinear;
    for (std::size_t c = 0; c < kept.size(); ++c) {
        const Kept& k = kept[c];
        DataTable::Column& column = out.table.storedColumn(c);
        column.reserve(rows - droppedRows, 0);
        column.append(db.table.cell(k.from, 0));
        // Times are filled over the sample index, values over the times.
        const bool fill = fillRule && (k.time || db.columnInfo(k.from).kind == ColumnKind::Number);
        std::size_t gaps = 0;
        const std::vector<std::optional<double>> values =
            fill ? filled(db, k, rule, k.time ? index : at, gaps)
                 : std::vector<std::optional<double>>();
        if (k.time) {
            out.timeBase = db.timeBase;
            out.timeBase.column = c;
            out.timeBase.times.clear();
        }
        for (std::size_t r = 1; r < rows; ++r) {
            if (dropped[r]) continue;
            std::optional<double> value;
            if (fill)
                value = values[r];
            else if (k.time && !std::isnan(at[r]))
                value = at[r];
            if (k.time) out.timeBase.times.push_back(value.value_or(std::nan("")));
            if (value)
                column.append(secondsText(*value));
            else
                column.append(k.time ? std::string_view() : db.table.cell(k.from, r));
        }
        if (gaps > 0)
            warnings.push_back(columnLabel(db, k.from) + ": " + counted(gaps, "gap", "gaps") +
                               (rule == GapRule::FillPrevious ? " filled with the value above"
                                                              : " filled on a straight line"));
        out.columns.push_back(db.columnInfo(k.from));
    }
    if (db.timeBase.kind == TimeBase::Kind::Interval) out.timeBase = db.timeBase;
    out.dbRowCount = rows - droppedRows;
    out.table.setDisplaySize(out.dbColCount, out.dbRowCount);
    return out;
}

}  // namespace velkora
