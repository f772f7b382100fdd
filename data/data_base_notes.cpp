#include "data/data_base_notes.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace velkora {
namespace {

constexpr std::string_view kPrefix = "velkora:";
const NumberFormat kPointOnly{'.', false};

void note(std::vector<std::string>& out, const std::string& text) {
    out.push_back(std::string(kPrefix) + text);
}

// The next word of text, which moves past it and the blank after it.
std::string_view word(std::string_view& text) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view w = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return w;
}

// A column number of a note (from 1), as an index; npos when it names no column of db.
std::size_t columnOf(std::string_view text, const DataBase& db) {
    std::size_t column = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), column);
    if (error != std::errc{} || end != text.data() + text.size() || column == 0 ||
        column > db.dbColCount)
        return std::string_view::npos;
    return column - 1;
}

void readTimeColumn(DataBase& db, std::size_t column, bool dates) {
    const std::size_t samples = db.dbRowCount > 0 ? db.dbRowCount - 1 : 0;
    db.timeBase = columnTimeBase(db.table, column, samples, dates);
    // Seconds since 1970 are dates, shown as such; plain seconds stay the numbers they are.
    db.columns.resize(db.dbColCount);
    if (dates) db.columns[column].kind = ColumnKind::Time;
}

// The rows "3,5-9" of a gaps note: their placeholders become empty cells again, and the data
// base keeps its gaps. A run that is not of this form ends the note.
void readGaps(DataBase& db, std::size_t column, std::string_view runs) {
    const auto number = [](std::string_view text, std::size_t& value) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc{} && end == text.data() + text.size();
    };
    while (!runs.empty()) {
        const std::size_t comma = std::min(runs.find(','), runs.size());
        const std::string_view run = runs.substr(0, comma);
        runs.remove_prefix(std::min(comma + 1, runs.size()));
        const std::size_t dash = std::min(run.find('-'), run.size());
        std::size_t first = 0, last = 0;
        if (!number(run.substr(0, dash), first)) return;
        if (dash == run.size())
            last = first;
        else if (!number(run.substr(dash + 1), last))
            return;
        if (first == 0 || last < first || last >= db.dbRowCount) return;
        for (std::size_t row = first; row <= last; ++row)
            if (db.table.cell(column, row) == kGapPlaceholder) db.table.setCell(column, row, "");
        db.keepsGaps = true;
    }
}

}  // namespace

std::string secondsText(double t) {
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, t);
    return error == std::errc{} ? std::string(digits, end) : std::string();
}

std::vector<std::string> dataBaseNotes(const DataBase& db) {
    return dataBaseNotes(db.timeBase, db.columns, db.dbColCount);
}

std::vector<std::string> dataBaseNotes(const TimeBase& base, const std::vector<ColumnInfo>& columns,
                                       std::size_t columnCount) {
    std::vector<std::string> out;
    if (base.kind == TimeBase::Kind::Column)
        note(out, "time-column " + std::to_string(base.column + 1) +
                      (base.dates ? " dates" : " seconds"));
    if (base.kind == TimeBase::Kind::Interval) note(out, "interval " + secondsText(base.interval));
    for (std::size_t c = 0; c < columns.size() && c < columnCount; ++c)
        if (!columns[c].unit.empty())
            note(out, "unit " + std::to_string(c + 1) + " " + columns[c].unit);
    return out;
}

void readDataBaseNotes(DataBase& db) {
    for (std::size_t c = db.dbColCount; c < db.table.storedColumnCount(); ++c) {
        std::string_view text = db.table.cell(c, 0);
        if (!text.starts_with(kPrefix)) continue;
        text.remove_prefix(kPrefix.size());
        const std::string_view kind = word(text);
        if (kind == "time-column") {
            const std::size_t column = columnOf(word(text), db);
            if (column != std::string_view::npos && (text == "dates" || text == "seconds"))
                readTimeColumn(db, column, text == "dates");
        } else if (kind == "interval") {
            const std::optional<double> interval = parseNumber(text, kPointOnly);
            if (interval && *interval > 0 && db.timeBase.kind == TimeBase::Kind::None) {
                db.timeBase.kind = TimeBase::Kind::Interval;
                db.timeBase.interval = *interval;
            }
        } else if (kind == "dates") {
            const std::size_t column = columnOf(text, db);
            if (column == std::string_view::npos) continue;
            db.columns.resize(db.dbColCount);
            db.columns[column].kind = ColumnKind::Time;
        } else if (kind == "gaps") {
            const std::size_t column = columnOf(word(text), db);
            if (column != std::string_view::npos) readGaps(db, column, text);
        } else if (kind == "unit") {
            const std::size_t column = columnOf(word(text), db);
            if (column == std::string_view::npos || text.empty()) continue;
            db.columns.resize(db.dbColCount);
            db.columns[column].unit = std::string(text);
        }
    }
}

}  // namespace velkora
