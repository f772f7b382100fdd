#include "data/measured_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include <date/tz.h>

#include "data/capped_warnings.h"
#include "data/data_base_notes.h"
#include "data/date_time_text.h"
#include "data/load_error.h"
#include "data/number_format.h"

namespace velkora {
namespace {

const NumberFormat kPointOnly{'.', false};
constexpr std::size_t kGuessRows = 500;
constexpr std::size_t kTimeSamples = 200;
constexpr std::size_t kMaxUnitBytes = 16;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isMissing(std::string_view cell, const std::vector<std::string>& markers) {
    cell = trimBlanks(cell);
    return cell.empty() || std::find(markers.begin(), markers.end(), cell) != markers.end();
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

std::string quotedCell(std::string_view cell) {
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(cell.substr(0, kShown)) + (cell.size() > kShown ? "...\"" : "\"");
}

std::string columnLabel(const DataTable& table, std::size_t column) {
    return "column " + std::to_string(column + 1) + " " + quotedCell(table.cell(column, 0));
}

// A unit's symbol: one of the usual ones, or one with a character beyond letters (°C, %, m/s).
bool looksLikeUnit(std::string_view unit) {
    static const std::array<std::string_view, 40> kSymbols = {
        "s",   "ms",  "us",  "ns",  "min",  "h",  "d", "m",  "mm",  "cm", "km",  "g",  "kg",  "mg",
        "t",   "V",   "mV",  "kV",  "A",    "mA", "W", "kW", "MW",  "Wh", "kWh", "Hz", "kHz", "Pa",
        "kPa", "hPa", "MPa", "bar", "mbar", "K",  "N", "J",  "rpm", "dB", "ppm", "ppb"};
    const bool lettersOnly = std::all_of(unit.begin(), unit.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return !lettersOnly || std::find(kSymbols.begin(), kSymbols.end(), unit) != kSymbols.end();
}

}  // namespace

std::string unitInName(std::string_view name) {
    name = trimBlanks(name);
    if (name.size() < 3) return {};
    const char close = name.back();
    const char open = close == ']' ? '[' : close == ')' ? '(' : '\0';
    if (open == '\0') return {};
    const std::size_t at = name.rfind(open);
    if (at == std::string_view::npos || at == 0) return {};
    const std::string_view unit = trimBlanks(name.substr(at + 1, name.size() - at - 2));
    if (unit.empty() || unit.size() > kMaxUnitBytes) return {};
    // "CO(GT)": a word in parentheses right after the name is a unit only when it looks like
    // one; after a blank ("p (kPa)") or in brackets it is taken as written.
    if (open == '(' && name[at - 1] != ' ' && !looksLikeUnit(unit)) return {};
    return std::string(unit);
}

namespace {

// What the cells say about '.' and ',' in numbers, over a whole file: a file uses one of
// them as its decimal separator.
struct SeparatorEvidence {
    std::size_t pointDecimal = 0, commaDecimal = 0;  // cells that decide each reading
    bool pointGroups = false, commaGroups = false;   // cells that group digits with it
    std::string ambiguousCell;  // the first cell of one separator that either reading fits
    std::size_t ambiguousColumn = 0, ambiguousRow = 0;
    char ambiguousSeparator = '\0';
};

void weigh(std::string_view cell, std::size_t column, std::size_t row, SeparatorEvidence& e) {
    cell = trimBlanks(cell);
    std::string_view body = cell;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    const std::size_t exponentAt = body.find_first_of("eE");
    const bool exponent = exponentAt != std::string_view::npos;
    const std::string_view mantissa = body.substr(0, exponentAt);
    if (mantissa.empty() || mantissa.find_first_not_of("0123456789.,") != std::string_view::npos ||
        mantissa.find_first_of("0123456789") == std::string_view::npos)
        return;
    const auto points = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
    const auto commas = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), ','));
    if (points == 0 && commas == 0) return;
    if (points > 0 && commas > 0) {
        const bool pointLast = mantissa.rfind('.') > mantissa.rfind(',');
        ++(pointLast ? e.pointDecimal : e.commaDecimal);
        (pointLast ? e.commaGroups : e.pointGroups) = true;
        return;
    }
    const char separator = points > 0 ? '.' : ',';
    if (points + commas > 1) {  // 1,234,567: the repeated one groups
        ++(separator == '.' ? e.commaDecimal : e.pointDecimal);
        (separator == '.' ? e.pointGroups : e.commaGroups) = true;
        return;
    }
    const std::size_t at = mantissa.find(separator);
    const std::size_t after = mantissa.size() - at - 1;
    const bool groupLike = !exponent && after == 3 && at >= 1 && at <= 3 && mantissa[0] != '0';
    if (!groupLike) {
        ++(separator == '.' ? e.pointDecimal : e.commaDecimal);
    } else if (e.ambiguousCell.empty()) {
        e.ambiguousCell = std::string(cell);
        e.ambiguousColumn = column;
        e.ambiguousRow = row;
        e.ambiguousSeparator = separator;
    }
}

// Sets the separators that the evidence decides, and a question where it decides nothing.
void decideSeparators(const SeparatorEvidence& e, const DataTable& head, MeasuredGuess& guess) {
    MeasuredOptions& o = guess.options;
    if (e.pointDecimal > 0 && e.commaDecimal > 0) {
        o.decimal = e.pointDecimal >= e.commaDecimal ? '.' : ',';
        guess.questions.emplace_back(
            "Some numbers have '.' as their decimal separator, others ','; "
            "choose the decimal separator.");
    } else if (e.pointDecimal > 0 || e.commaDecimal > 0) {
        o.decimal = e.pointDecimal > 0 ? '.' : ',';
    } else if (!e.ambiguousCell.empty()) {
        o.decimal = '.';
        guess.questions.push_back("In " + columnLabel(head, e.ambiguousColumn) + ", the cell " +
                                  quotedCell(e.ambiguousCell) + " (row " +
                                  std::to_string(e.ambiguousRow + 1) + ") may have '" +
                                  e.ambiguousSeparator +
                                  "' as its decimal or its thousands "
                                  "separator; choose the decimal and the thousands separator.");
    }
    const char other = o.decimal == '.' ? ',' : '.';
    const bool groups = other == '.' ? e.pointGroups : e.commaGroups;
    // An undecided cell groups digits with the other separator once the file has decided.
    const bool decided = e.pointDecimal > 0 || e.commaDecimal > 0;
    if (groups || (decided && !e.ambiguousCell.empty() && e.ambiguousSeparator == other))
        o.thousands = other;
}

// The delimiter whose lines have one number of fields (two at least) most often.
struct DelimiterScore {
    char delimiter = ',';
    std::size_t fields = 1, lines = 0;
};

DelimitedLayout guessingLayout(char delimiter) {
    DelimitedLayout layout;
    layout.blankRuns = delimiter == kBlanks;
    layout.skipBlankLines = true;
    layout.countFields = true;
    return layout;
}

DelimiterScore scoreDelimiter(std::string_view head, char delimiter) {
    DelimiterScore score{delimiter};
    try {
        const DelimitedTable t =
            readDelimitedText(head, delimiter, "head", guessingLayout(delimiter));
        std::map<std::size_t, std::size_t> often;
        for (const std::size_t n : t.fieldCounts) ++often[n];
        for (const auto& [fields, lines] : often)
            if (fields >= 2 && lines > score.lines) score = {delimiter, fields, lines};
    } catch (const LoadError&) {
    }
    return score;
}

// The first row of the body's field count that most rows after it share: the rows above it
// are notes, and a row cut short further down does not move it.
std::size_t firstBodyLikeRow(const std::vector<std::size_t>& counts, std::size_t fields) {
    std::size_t others = 0;  // rows of another count from `row` on
    for (const std::size_t n : counts) others += n != fields;
    for (std::size_t row = 0; row < counts.size(); ++row) {
        if (counts[row] == fields && others <= std::max<std::size_t>(1, (counts.size() - row) / 10))
            return row;
        others -= counts[row] != fields;
    }
    return 0;
}

bool readsAsValue(std::string_view cell, const std::string& name) {
    return isNumber(cell, NumberFormat{}) || !guessTimeFormat({trimBlanks(cell)}, name).empty();
}

// The samples of a column for guessing: its cells below `from`, missing ones left out.
std::vector<std::string_view> samplesOf(const DataTable& t, std::size_t column, std::size_t from,
                                        const std::vector<std::string>& missing) {
    std::vector<std::string_view> samples;
    for (std::size_t r = from; r < t.storedRowCount(column) && samples.size() < kTimeSamples; ++r)
        if (!isMissing(t.cell(column, r), missing))
            samples.push_back(trimBlanks(t.cell(column, r)));
    return samples;
}

// A names row: one of its cells is a word above a column of values.
bool looksLikeNames(const DataTable& t, std::size_t row, std::size_t columns,
                    const std::vector<std::string>& missing) {
    bool words = false, valuesBelow = false;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::string_view cell = t.cell(c, row);
        if (isMissing(cell, missing) || readsAsValue(cell, {})) continue;
        words = true;
        for (const std::string_view below : samplesOf(t, c, row + 1, missing))
            valuesBelow = valuesBelow || readsAsValue(below, {});
    }
    const bool allText = [&] {
        for (std::size_t c = 0; c < columns; ++c)
            for (const std::string_view below : samplesOf(t, c, row + 1, missing))
                if (readsAsValue(below, {})) return false;
        return true;
    }();
    return words && (valuesBelow || allText);
}

// A units row: words (or nothing) only, over columns of which one at least holds numbers.
bool looksLikeUnits(const DataTable& t, std::size_t row, std::size_t columns,
                    const std::vector<std::string>& missing) {
    bool unitOverNumbers = false;
    for (std::size_t c = 0; c < columns; ++c) {
        const std::string_view cell = trimBlanks(t.cell(c, row));
        if (cell.empty()) continue;
        if (cell.size() > kMaxUnitBytes || readsAsValue(cell, {})) return false;
        const std::vector<std::string_view> below = samplesOf(t, c, row + 1, missing);
        if (!below.empty() && isNumber(below.front(), NumberFormat{})) unitOverNumbers = true;
    }
    return unitOverNumbers;
}

// The sampling interval that notes above the names give ("Sampling Rate (Hz): 500").
double intervalInNotes(std::string_view head, std::size_t lines) {
    std::string_view line;
    std::size_t n = 0;
    for (LineSplitter splitter(head); n < lines && splitter.next(line); ++n) {
        const std::string lower = lowered(line);
        if (lower.find("hz") == std::string::npos) continue;
        const std::size_t digits = lower.find_last_of("0123456789");
        if (digits == std::string::npos) continue;
        std::size_t begin = digits;
        while (begin > 0 && (isDigit(lower[begin - 1]) || lower[begin - 1] == '.')) --begin;
        const std::optional<double> rate =
            parseNumber(std::string_view(lower).substr(begin, digits + 1 - begin), kPointOnly);
        // "1 kHz", "2.5 MHz": the unit right after the number scales it.
        const std::string_view unit = trimBlanks(std::string_view(lower).substr(digits + 1));
        const double scale = unit.starts_with("khz") ? 1e3 : unit.starts_with("mhz") ? 1e6 : 1.0;
        if (rate && *rate > 0) return 1.0 / (*rate * scale);
    }
    return 0.0;
}

void guessTimeColumns(const DataTable& t, std::size_t from, std::size_t columns,
                      MeasuredOptions& o) {
    std::vector<std::string> formats(columns);
    for (std::size_t c = 0; c < columns; ++c)
        formats[c] = guessTimeFormat(samplesOf(t, c, from, o.missing), t.cell(c, 0));
    for (const bool dates : {true, false}) {
        for (std::size_t c = 0; c < columns && !o.timeColumn; ++c) {
            if (formats[c].empty() || formatHasDate(formats[c]) != dates) continue;
            o.timeColumn = c;
            o.timeFormat = formats[c];
        }
    }
    if (!o.timeColumn) return;
    const std::size_t next = *o.timeColumn + 1;
    if (o.timeFormat == "yyyy") {
        // year, month, day, hour, ... in columns of their own, as stations write them
        static constexpr std::string_view kParts[] = {"month", "day", "hour", "minute", "second"};
        for (std::size_t part = 0; part < std::size(kParts) && next + part < columns; ++part) {
            const std::string name = lowered(trimBlanks(t.cell(next + part, 0)));
            if (!std::string_view(kParts[part]).starts_with(name.substr(0, 3)) || name.size() < 2)
                break;
            o.timeParts.push_back(next + part);
        }
        return;
    }
    const bool dateOnly = o.timeFormat.find('H') == std::string::npos &&
                          formatHasDate(o.timeFormat) && !o.timeFormat.starts_with("unix-");
    if (dateOnly && next < columns && formatIsTimeOfDay(formats[next])) {
        o.timeOfDayColumn = next;
        o.timeOfDayFormat = formats[next];
    }
}

// This computer's zone: the one TZ names, as the C library takes it, else the system's.
const date::time_zone* localZone() {
    std::string_view named = std::getenv("TZ") ? std::getenv("TZ") : "";
    if (named.starts_with(':')) named.remove_prefix(1);
    return named.empty() ? date::current_zone() : date::locate_zone(named);
}

// The times of a column on the clock chosen: offsets in the text apply; other times are UTC, or
// local times of the zone named.
class TimeReader {
  public:
    explicit TimeReader(const MeasuredOptions& o, const std::string& fileName) : options_(o) {
        if (o.timeZone.empty() || o.timeZone == "UTC") return;
        try {
            zone_ = o.timeZone == kLocalTimeZone ? localZone() : date::locate_zone(o.timeZone);
        } catch (const std::exception&) {
            throw LoadError("\"" + fileName + "\" cannot be read: the time zone \"" + o.timeZone +
                            "\" is unknown.");
        }
    }

    // Seconds since 1970 UTC; changedClock counts local times in a daylight-saving change.
    double utc(const WrittenTime& written, bool& changedClock) const {
        if (written.offsetMinutes) return written.seconds - *written.offsetMinutes * 60.0;
        if (zone_ == nullptr) return written.seconds;
        const double whole = std::floor(written.seconds);
        const date::local_seconds local{std::chrono::seconds(static_cast<long long>(whole))};
        const date::local_info info = zone_->get_info(local);
        // A skipped time reads with the offset before the change, as if the clock had not moved
        // yet; a repeated one with the offset the user chose.
        std::chrono::seconds offset = info.first.offset;
        if (info.result == date::local_info::ambiguous && options_.repeated == RepeatedTimes::Later)
            offset = info.second.offset;
        changedClock = info.result != date::local_info::unique;
        return written.seconds - static_cast<double>(offset.count());
    }

  private:
    const MeasuredOptions& options_;
    const date::time_zone* zone_ = nullptr;
};

// The time of a row whose year, month, day, hour, minute and second stand in columns of their
// own (the year's column first); nothing when one of them is missing or out of range.
std::optional<WrittenTime> joinedParts(const DataTable& table, std::size_t yearColumn,
                                       const std::vector<std::size_t>& parts, std::size_t row) {
    static constexpr long long kFirst[] = {1000, 1, 1, 0, 0, 0};
    static constexpr long long kLast[] = {9999, 12, 31, 23, 59, 60};
    long long value[] = {1970, 1, 1, 0, 0, 0};
    for (std::size_t i = 0; i <= parts.size() && i < std::size(value); ++i) {
        const std::size_t column = i == 0 ? yearColumn : parts[i - 1];
        const std::optional<double> v = parseNumber(table.cell(column, row), kPointOnly);
        if (!v || *v != std::floor(*v) || *v < kFirst[i] || *v > kLast[i]) return std::nullopt;
        value[i] = static_cast<long long>(*v);
    }
    const std::int64_t day =
        daysFromCivil(value[0], static_cast<unsigned>(value[1]), static_cast<unsigned>(value[2]));
    return WrittenTime{static_cast<double>(day) * 86400.0 +
                           static_cast<double>(value[3] * 3600 + value[4] * 60 + value[5]),
                       std::nullopt};
}

void readTimeBase(DataBase& db, const MeasuredOptions& o, const std::string& fileName,
                  std::vector<std::string>& warnings) {
    DataTable& table = db.table;
    const std::size_t samples = db.dbRowCount > 0 ? db.dbRowCount - 1 : 0;
    const std::size_t c = *o.timeColumn;
    const TimeReader clock(o, fileName);
    TimeBase& base = db.timeBase;
    base.kind = TimeBase::Kind::Column;
    base.column = c;
    base.dates = formatHasDate(o.timeFormat);
    base.times.assign(samples, std::nan(""));
    std::vector<std::string> unread;
    CappedWarnings unreadWarnings(unread);
    std::size_t changedClocks = 0, firstChanged = 0;
    DataTable::Column shown;
    for (std::size_t s = 0; s < samples; ++s) {
        const std::string_view cell = table.cell(c, s + 1);
        if (isMissing(cell, o.missing)) continue;
        std::optional<WrittenTime> t = parseWrittenTime(cell, o.timeFormat);
        if (t && !o.timeParts.empty()) t = joinedParts(table, c, o.timeParts, s + 1);
        if (t && o.timeOfDayColumn) {
            const std::optional<WrittenTime> ofDay =
                parseWrittenTime(table.cell(*o.timeOfDayColumn, s + 1), o.timeOfDayFormat);
            if (ofDay) t->seconds += ofDay->seconds;
            t = ofDay ? t : std::nullopt;
        }
        if (!t) {
            unreadWarnings.add([&] {
                return "row " + std::to_string(s + 2) + ": " + quotedCell(cell) +
                       " is not a time of the form \"" + o.timeFormat + "\"";
            });
            continue;
        }
        bool changed = false;
        base.times[s] = clock.utc(*t, changed);
        if (changed && changedClocks++ == 0) firstChanged = s + 2;
    }
    unreadWarnings.close([&](std::size_t more) {
        return counted(more, "more time cell does", "more time cells do") + " not read";
    });
    for (std::string& w : unread)
        warnings.push_back("In " + columnLabel(table, c) + ", " + w + ": its time is unknown.");
    if (changedClocks > 0)
        warnings.push_back(counted(changedClocks, "local time falls", "local times fall") +
                           " in a daylight-saving change (the first in row " +
                           std::to_string(firstChanged) + "): " +
                           (o.repeated == RepeatedTimes::Later
                                ? "repeated times read as the later, "
                                : "repeated times read as the earlier, ") +
                           "skipped ones as if the clock had not moved yet.");
    // The cells hold the times as numbers, which .vsdb and project files keep; the grid
    // shows them as dates and times. A cell whose time is unknown keeps its text.
    shown.reserve(samples + 1, 0);
    shown.append(table.cell(c, 0));
    for (std::size_t s = 0; s < samples; ++s) {
        const double t = base.times[s];
        shown.append(std::isnan(t) ? std::string(table.cell(c, s + 1)) : secondsText(t));
    }
    table.storedColumn(c) = std::move(shown);
}

// Reads column c as numbers: true with its cells rewritten as the table keeps numbers, false
// (the cells left as they are) when a cell is neither a number nor missing.
bool readNumberColumn(DataTable& table, std::size_t c, const MeasuredOptions& o) {
    DataTable::Column& column = table.storedColumn(c);
    const bool plain = o.decimal == '.' && o.thousands == '\0';
    // Markers that are numbers (-999) are looked for in every cell, others only in non-numbers.
    const bool numericMarkers =
        std::any_of(o.missing.begin(), o.missing.end(),
                    [](const std::string& m) { return isNumber(m, NumberFormat{}); });
    bool rewrite = false;
    for (std::size_t r = 1; r < column.size(); ++r) {
        const std::string_view cell = column.at(r);
        if (plain && !numericMarkers && isNumber(cell, kPointOnly)) continue;
        if (isMissing(cell, o.missing)) {
            rewrite = rewrite || !cell.empty();
            continue;
        }
        const std::optional<std::string> number = measuredNumber(cell, o.decimal, o.thousands);
        if (!number) return false;
        rewrite = rewrite || *number != cell;
    }
    if (!rewrite) return true;
    DataTable::Column numbers;
    numbers.reserve(column.size(), 0);
    numbers.append(column.at(0));
    for (std::size_t r = 1; r < column.size(); ++r) {
        const std::string_view cell = column.at(r);
        numbers.append(isMissing(cell, o.missing) ? std::string()
                                                  : *measuredNumber(cell, o.decimal, o.thousands));
    }
    column = std::move(numbers);
    return true;
}

// A number reads with "." or "," as its decimal separator, and a thousands separator (if any)
// that is another character and no digit: any other choice could not be shown as read.
void checkSeparators(const MeasuredOptions& o, const std::string& fileName) {
    const auto quoted = [](char c) { return "'" + std::string(1, c) + "'"; };
    std::string problem;
    if (o.decimal != '.' && o.decimal != ',')
        problem = "the decimal separator " + quoted(o.decimal) + " is neither '.' nor ','";
    else if (o.thousands == o.decimal)
        problem = "the decimal and the thousands separator are both " + quoted(o.decimal);
    else if (o.thousands >= '0' && o.thousands <= '9')
        problem = "the thousands separator " + quoted(o.thousands) + " is a digit";
    if (!problem.empty()) throw LoadError("\"" + fileName + "\" cannot be read: " + problem + ".");
}

DelimitedLayout layoutOf(const MeasuredOptions& o) {
    DelimitedLayout layout;
    layout.skipLines = o.namesLine;
    layout.namesLine = !o.noNames;
    layout.keptApartLines = o.skipAfterNames;
    layout.blankRuns = o.delimiter == kBlanks;
    layout.skipBlankLines = true;
    layout.otherLength = o.otherLength;
    return layout;
}

MeasuredImport finishImport(DelimitedTable read, const MeasuredOptions& o,
                            const std::string& fileName) {
    MeasuredImport out;
    out.warnings = std::move(read.warnings);
    if (!read.otherLengthLines.empty() && o.otherLength == OtherLengthRows::Skip)
        out.warnings.push_back(counted(read.otherLengthLines.size(), "line", "lines") +
                               " of another number of fields than the names line left out "
                               "(the first: line " +
                               std::to_string(read.otherLengthLines.front()) + ")");
    DataBase& db = out.db;
    db = std::move(read.db);
    db.keepsGaps = true;
    if (db.dbRowCount == 0) db.dbRowCount = 1;
    const std::size_t columns = db.dbColCount;
    db.columns.resize(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        if (o.noNames || trimBlanks(db.table.cell(c, 0)).empty())
            db.table.setCell(c, 0, "Column " + std::to_string(c + 1));
        ColumnInfo& info = db.columns[c];
        if (o.unitsRow && !read.keptApart.empty() && c < read.keptApart.front().size())
            info.unit = std::string(trimBlanks(read.keptApart.front()[c]));
        if (info.unit.empty()) info.unit = unitInName(db.table.cell(c, 0));
        const bool time = c == o.timeColumn || c == o.timeOfDayColumn;
        info.kind = time                               ? ColumnKind::Time
                    : readNumberColumn(db.table, c, o) ? ColumnKind::Number
                                                       : ColumnKind::Text;
    }
    if (o.timeColumn && *o.timeColumn < columns) {
        readTimeBase(db, o, fileName, out.warnings);
    } else if (o.interval > 0) {
        db.timeBase.kind = TimeBase::Kind::Interval;
        db.timeBase.interval = o.interval;
    }
    db.table.setDisplaySize(columns, db.dbRowCount);
    return out;
}

}  // namespace

std::optional<std::string> measuredNumber(std::string_view cell, char decimal, char thousands) {
    cell = trimBlanks(cell);
    std::string out;
    std::size_t i = 0;
    const std::size_t n = cell.size();
    if (i < n && (cell[i] == '+' || cell[i] == '-')) out += cell[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const char c = cell[i];
        if (isDigit(c)) {
            out += c;
            digits = true;
        } else if (c == thousands && !point && digits && i + 1 < n && isDigit(cell[i + 1])) {
            continue;
        } else if (c == decimal && !point) {
            out += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < n && (cell[i] == 'e' || cell[i] == 'E')) {
        out.append(cell.substr(i));
        i = n;
    }
    if (i != n || !isNumber(out, kPointOnly)) return std::nullopt;
    return out;
}

MeasuredGuess guessMeasuredLayout(std::string_view head, bool atEnd) {
    MeasuredGuess guess;
    MeasuredOptions& o = guess.options;
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    if (!atEnd) {
        const std::size_t lastBreak = head.find_last_of("\r\n");
        if (lastBreak != std::string_view::npos) head = head.substr(0, lastBreak + 1);
    }
    DelimiterScore best;
    for (const char delimiter : {'\t', ';', ',', '|', kBlanks}) {
        const DelimiterScore score = scoreDelimiter(head, delimiter);
        // Blank runs also split tab-delimited lines, and notes above the names as well: the
        // tab stays the delimiter unless blank runs split far more lines.
        if (delimiter == kBlanks && best.delimiter == '\t' && best.lines * 2 >= score.lines)
            continue;
        if (score.lines > best.lines) best = score;
    }
    o.delimiter = best.delimiter;
    DelimitedTable t;
    try {
        t = readDelimitedText(head, o.delimiter, "head", guessingLayout(o.delimiter));
    } catch (const LoadError&) {
        return guess;
    }
    if (t.fieldCounts.empty()) return guess;
    const std::size_t first = best.lines > 0 ? firstBodyLikeRow(t.fieldCounts, best.fields) : 0;
    const std::size_t columns = t.db.dbColCount;
    // The rows in the head are the file's lines without the blank ones; the names line counts
    // them the same way, as the reader skips blank lines too.
    o.namesLine = first;
    o.noNames = !looksLikeNames(t.db.table, first, columns, o.missing);
    std::size_t body = o.noNames ? first : first + 1;
    if (!o.noNames && body < t.fieldCounts.size() &&
        looksLikeUnits(t.db.table, body, columns, o.missing)) {
        o.skipAfterNames = 1;
        o.unitsRow = true;
        ++body;
    }
    // The body under its names, as the import's table will hold it.
    const std::size_t last = std::min(t.fieldCounts.size(), body + kGuessRows);
    DataTable named;
    for (std::size_t c = 0; c < columns; ++c) {
        named.setCell(c, 0, o.noNames ? std::string_view{} : t.db.table.cell(c, first));
        for (std::size_t r = body; r < last; ++r)
            named.setCell(c, r - body + 1, t.db.table.cell(c, r));
    }
    guessTimeColumns(named, 1, columns, o);
    SeparatorEvidence evidence;
    for (std::size_t c = 0; c < columns; ++c) {
        if (c == o.timeColumn || c == o.timeOfDayColumn) continue;
        for (std::size_t r = 1; r < named.storedRowCount(c); ++r)
            weigh(named.cell(c, r), c, r, evidence);
    }
    decideSeparators(evidence, named, guess);
    if (!o.timeColumn) o.interval = intervalInNotes(head, o.namesLine);
    return guess;
}

MeasuredImport readMeasuredText(std::string_view text, const MeasuredOptions& options,
                                const std::string& fileName) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    checkSeparators(options, fileName);
    return finishImport(readDelimitedText(text, options.delimiter, fileName, layoutOf(options)),
                        options, fileName);
}

MeasuredImport readMeasuredFile(const std::string& path, const MeasuredOptions& options,
                                const TextDecoding& decoding) {
    const std::string name = std::filesystem::path(path).filename().string();
    checkSeparators(options, name);
    const DelimitedLayout layout = layoutOf(options);
    DelimitedTable read = readDelimitedFile(path, decoding, options.delimiter, layout);
    return finishImport(std::move(read), options, name);
}

MeasuredOptions guessedMeasuredOptions(const std::string& path, const TextDecoding& decoding) {
    constexpr std::size_t kHeadBytes = 1 << 20;
    bool atEnd = false;
    const std::string head = readTextHead(path, kHeadBytes, decoding, atEnd);
    return guessMeasuredLayout(head, atEnd).options;
}

std::string readTextHead(const std::string& path, std::size_t maxBytes,
                         const TextDecoding& decoding, bool& atEnd) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const std::string name = std::filesystem::path(path).filename().string();
    if (file == nullptr)
        throw LoadError("Cannot open \"" + name + "\": " + std::strerror(errno) + ".");
    std::string bytes(maxBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, maxBytes, file));
    atEnd = bytes.size() < maxBytes || std::fgetc(file) == EOF;
    std::fclose(file);
    if (!atEnd) {
        // A character cut at the end would make valid UTF-8 look like an old code page.
        std::size_t back = 0;
        while (back < 3 && back < bytes.size() &&
               (static_cast<unsigned char>(bytes[bytes.size() - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back < bytes.size()) {
            const auto lead = static_cast<unsigned char>(bytes[bytes.size() - 1 - back]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > back + 1) bytes.resize(bytes.size() - 1 - back);
        }
    }
    return decodeText(std::move(bytes), name, decoding);
}

}  // namespace velkora
