#include "project/project_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "data/atomic_file.h"
#include "data/column_threads.h"
#include "data/data_base_notes.h"
#include "data/load_error.h"
#include "data/number_format.h"
#include "data/read_progress.h"
#include "data/whole_number.h"
#include "project/rebuild_plan.h"

namespace velkora {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEmptySlot = "-1";

// One column of the table block, with the first place in it that the reader, which tells
// values from headers by the number rule alone, will not read back.
struct ColumnBlock {
    std::string text;
    std::optional<LossyCell> lossy;
    // An empty header that nothing in its column follows: it shifts the columns only when a
    // later column writes a line.
    std::optional<LossyCell> emptyHeader;
    // The rows of gaps written as placeholders (see ProjectContent::keepsGaps), in order.
    std::vector<std::size_t> gaps;
};

class ColumnWriter {
  public:
    ColumnWriter(const DataTable& table, std::size_t column, const NumberFormat& readBack,
                 bool keepsGaps)
        : table_(table), column_(column), readBack_(readBack), keepsGaps_(keepsGaps) {}

    ColumnBlock write(std::size_t rows) {
        const std::string_view header = table_.cell(column_, 0);
        if (header.empty()) {
            block_.emptyHeader = LossyCell{column_, 0, LossyKind::EmptyHeader,
                                           "the header of column " + std::to_string(column_ + 1) +
                                               " is empty, so its cells join the column before "
                                               "it and the later columns move one to the left"};
        } else {
            const bool number = isNumber(header, readBack_);
            if (column_ > 0 && number)
                note(0, LossyKind::NumericHeader,
                     "the header of " + cellName() +
                         " reads as a number, so its cells join the column before it and the "
                         "later columns move one to the left");
            append(0, header, number);
        }
        std::size_t emptyRow = 0;  // the first empty row since the last value; 0 for none
        for (std::size_t row = 1; row < rows; ++row) {
            const std::string_view cell = table_.cell(column_, row);
            if (cell.empty()) {
                if (emptyRow == 0) emptyRow = row;
                continue;
            }
            if (block_.emptyHeader) {
                note(0, LossyKind::EmptyHeader, block_.emptyHeader->message);
                block_.emptyHeader.reset();
            }
            if (emptyRow != 0 && keepsGaps_) {
                for (std::size_t gap = emptyRow; gap < row; ++gap) {
                    block_.text += kGapPlaceholder;
                    block_.text += kLineEnd;
                    block_.gaps.push_back(gap);
                }
            } else if (emptyRow != 0) {
                note(emptyRow, LossyKind::EmptyCell,
                     rowName(emptyRow) +
                         " is empty, so the values below it move up and the column "
                         "ends short");
            }
            emptyRow = 0;
            const bool number = isNumber(cell, readBack_);
            if (!number)
                note(row, LossyKind::NotANumber,
                     rowName(row) + " is not a number (\"" + std::string(cell) +
                         "\"), so a new column starts there and the later columns move one "
                         "to the right");
            append(row, cell, number);
        }
        return std::move(block_);
    }

  private:
    std::string cellName() const {
        return "column " + std::to_string(column_ + 1) + " (\"" +
               std::string(table_.cell(column_, 0)) + "\")";
    }
    std::string rowName(std::size_t row) const {
        return "row " + std::to_string(row + 1) + " of " + cellName();
    }

    void note(std::size_t row, LossyKind kind, std::string message) {
        if (!block_.lossy) block_.lossy = LossyCell{column_, row, kind, std::move(message)};
    }

    // A number holds no line break; any other cell is written with its line breaks as spaces.
    void append(std::size_t row, std::string_view cell, bool number) {
        std::string& out = block_.text;
        const std::size_t start = out.size();
        out += cell;
        if (!number && cell.find_first_of("\r\n") != std::string_view::npos) {
            std::replace_if(
                out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                [](char c) { return c == '\r' || c == '\n'; }, ' ');
            note(row, LossyKind::LineBreak,
                 rowName(row) + " holds a line break, which is saved as a space");
        }
        out += kLineEnd;
    }

    const DataTable& table_;
    std::size_t column_;
    const NumberFormat& readBack_;
    bool keepsGaps_;
    ColumnBlock block_;
};

// The blocks of the table's first `columns` columns and `rows` rows (only stored cells can be
// non-empty, so a large declared size costs nothing beyond them). Telling numbers is most of
// the work, so long tables have their columns written on a few threads side by side.
std::vector<ColumnBlock> columnBlocks(const DataTable& table,
                                      const std::vector<std::size_t>& columns, std::size_t rows,
                                      const NumberFormat& readBack, bool keepsGaps) {
    std::vector<ColumnBlock> blocks(columns.size());
    std::size_t cells = 0;
    for (const std::size_t c : columns) cells += std::min(rows, table.storedRowCount(c));
    forEachColumnInThreads(columns.size(), cells, [&](std::size_t i) {
        const std::size_t c = columns[i];
        blocks[i] = ColumnWriter(table, c, readBack, keepsGaps)
                        .write(std::min(rows, table.storedRowCount(c)));
    });
    return blocks;
}

// The gap notes of the file's column `column` (from 0): its gap rows as runs "3,5-9", a few
// thousand characters a line.
std::vector<std::string> gapNotes(std::size_t column, const std::vector<std::size_t>& rows) {
    std::vector<std::string> notes;
    const std::string start = std::string(kGapsNote) + " " + std::to_string(column + 1) + " ";
    std::string line = start;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        if (line.size() > start.size()) line += ',';
        line += std::to_string(rows[i]);
        if (last > i) line += "-" + std::to_string(rows[last]);
        i = last + 1;
        if (line.size() > 4000 || i == rows.size()) {
            notes.push_back(std::move(line));
            line = start;
        }
    }
    return notes;
}

// The place in the file of each of the first `count` table columns: text columns have none.
class FileColumns {
  public:
    FileColumns(const std::vector<bool>& textColumns, std::size_t count) : place_(count) {
        for (std::size_t c = 0; c < count; ++c) {
            if (c < textColumns.size() && textColumns[c]) continue;
            place_[c] = kept_.size();
            kept_.push_back(c);
        }
    }
    // The stored ones among the kept columns, in order.
    std::vector<std::size_t> stored(const DataTable& table) const {
        std::vector<std::size_t> out;
        for (const std::size_t c : kept_)
            if (c < table.storedColumnCount()) out.push_back(c);
        return out;
    }
    std::size_t count() const { return kept_.size(); }
    // A recorded column index as the file numbers it; one that names no kept column stays.
    int renumbered(int column) const {
        if (column < 0 || static_cast<std::size_t>(column) >= place_.size()) return column;
        const auto place = place_[static_cast<std::size_t>(column)];
        return place ? static_cast<int>(*place) : column;
    }
    std::optional<std::size_t> place(std::size_t column) const {
        return column < place_.size() ? place_[column] : std::nullopt;
    }

  private:
    std::vector<std::optional<std::size_t>> place_;
    std::vector<std::size_t> kept_;
};

// A Schedule group's column line renumbered; any other line as it is.
std::string renumberedColumnLine(const std::string& line, const FileColumns& columns) {
    int column = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), column);
    if (error != std::errc{} || end != line.data() + line.size()) return line;
    return std::to_string(columns.renumbered(column));
}

// The slot lines: the first six groups of the record, then the portraits once built.
std::array<std::string, kProjectSlotLines> slotLines(const ProjectContent& project) {
    const FileColumns columns(project.textColumns, project.dbColCount);
    std::array<std::string, kProjectSlotLines> slots;
    slots.fill(std::string(kEmptySlot));
    const std::size_t entries = std::min(project.record.size(), kPhaseSlot);
    for (std::size_t i = 0; i < entries && !project.record[i].empty(); ++i)
        slots[i] = i % kProjectGroupLines == 0 ? renumberedColumnLine(project.record[i], columns)
                                               : project.record[i];
    if (project.phase.built) {
        slots[kPhaseSlot] = std::to_string(columns.renumbered(project.phase.columnX));
        slots[kPhaseSlot + 1] = std::to_string(project.phase.smoothing);
        slots[kPhaseSlot + 2] = std::to_string(project.phase.degree);
    }
    if (project.pseudo.built) {
        slots[kPseudoSlot] = std::to_string(columns.renumbered(project.pseudo.columnX));
        slots[kPseudoSlot + 1] = std::to_string(columns.renumbered(project.pseudo.columnY));
        slots[kPseudoSlot + 2] = std::to_string(project.pseudo.smoothing);
        slots[kPseudoSlot + 3] = std::to_string(project.pseudo.degree);
    }
    return slots;
}

// The extras block, or nothing when every extra has its default and the table's first line
// cannot be taken for the block's mark.
std::string extrasLines(const ProjectExtras& extras, const DataTable& table) {
    const bool markLike = table.storedColumnCount() > 0 && table.storedRowCount(0) > 0 &&
                          table.cell(0, 0).starts_with(kProjectExtrasMark);
    if (extras == ProjectExtras{} && !markLike) return {};
    const PortraitDelay& d = extras.pseudoDelay;
    std::vector<std::string> lines = {
        "PseudoDelay " + std::to_string(d.on) + " " + std::to_string(d.automatic) + " " +
            std::to_string(d.samples),
        "Trail " + std::to_string(extras.trail),
    };
    if (d.seconds > 0) {
        char seconds[32];
        const auto written = std::to_chars(seconds, seconds + sizeof seconds, d.seconds);
        lines.push_back("PseudoDelaySeconds " + std::string(seconds, written.ptr));
    }
    for (std::size_t v = 0; v < kProjectViews; ++v) {
        const ViewScales& scales = extras.scales[v];
        if (scales == ViewScales{}) continue;
        lines.push_back("Scales " + std::string(kProjectViewNames[v]) + " " +
                        std::to_string(scales.scales) + " " +
                        std::string(normalisationName(scales.normalisation)) + " " +
                        std::to_string(scales.equalUnits));
    }
    // The source's text is one line by its making; one that is not is not kept.
    if (!extras.databaseSource.empty() &&
        extras.databaseSource.find_first_of("\r\n") == std::string::npos)
        lines.push_back("DatabaseSource " + extras.databaseSource);
    std::string out = std::string(kProjectExtrasMark) + std::to_string(lines.size());
    out += kLineEnd;
    for (const std::string& line : lines) {
        out += line;
        out += kLineEnd;
    }
    return out;
}

class HeaderReader {
  public:
    explicit HeaderReader(const std::string& fileName)
        : prefix_("\"" + fileName + "\" is not a project: ") {}

    std::size_t count(std::string_view line, std::size_t lineIndex, const char* what,
                      std::size_t limit) const {
        const WholeNumber number = readWholeNumber(line);
        const std::string shown(trimBlanks(line));
        if (number.kind == WholeNumber::Kind::NotWhole) notWhole(line, lineIndex);
        if (number.kind == WholeNumber::Kind::TooSmall || number.value < 0)
            fail(lineIndex, std::string("the ") + what + " " + shown + " is negative");
        if (number.kind == WholeNumber::Kind::TooLarge ||
            static_cast<unsigned long long>(number.value) > limit)
            fail(lineIndex, std::string("the ") + what + " " + shown +
                                " is larger than can be shown (" + std::to_string(limit) +
                                " at most)");
        return static_cast<std::size_t>(number.value);
    }

    int slot(std::string_view line, std::size_t lineIndex) const {
        constexpr long long kMin = std::numeric_limits<int>::min();
        constexpr long long kMax = std::numeric_limits<int>::max();
        const WholeNumber number = readWholeNumber(line);
        const std::string shown = "\"" + std::string(trimBlanks(line)) + "\"";
        if (number.kind == WholeNumber::Kind::NotWhole) notWhole(line, lineIndex);
        if (number.kind == WholeNumber::Kind::TooLarge || number.value > kMax)
            fail(lineIndex, shown + " is too large (" + std::to_string(kMax) + " at most)");
        if (number.kind == WholeNumber::Kind::TooSmall || number.value < kMin)
            fail(lineIndex, shown + " is too small (" + std::to_string(kMin) + " at least)");
        return static_cast<int>(number.value);
    }

    // A project holds a table: at least one column, written from the line after the header.
    void checkHoldsATable(std::size_t columns, bool tableFollows) const {
        if (columns == 0) fail(0, "the column count is 0, and a project holds at least one column");
        if (!tableFollows)
            fail(kProjectHeaderLines,
                 "the file ends where its table should begin (the header of its first column)");
    }

    // A value of the extras: a whole number within [low, high].
    int extra(std::string_view text, std::size_t lineIndex, int low, int high) const {
        const WholeNumber number = readWholeNumber(text);
        if (number.kind != WholeNumber::Kind::Value || number.value < low || number.value > high)
            fail(lineIndex, "\"" + std::string(text) + "\" is not a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high));
        return static_cast<int>(number.value);
    }

    // A value of the extras: a positive finite number, written with a '.' whatever the locale.
    double positiveExtra(std::string_view text, std::size_t lineIndex) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
            !std::isfinite(value) || !(value > 0))
            fail(lineIndex, "\"" + std::string(text) + "\" is not a positive number");
        return value;
    }

    // A smoothing code above the highest this version knows is a kind of a later version.
    void knownSmoothing(int code, int highest, std::size_t lineIndex) const {
        if (code > highest)
            fail(lineIndex, "the smoothing " + std::to_string(code) +
                                " is of a kind this version does not know (1 to " +
                                std::to_string(highest) + ")");
    }

    [[noreturn]] void tooShort(std::size_t lines) const {
        throw LoadError(prefix_ + "it has " + std::to_string(lines) + " line" +
                        (lines == 1 ? "" : "s") + ", and a project has at least " +
                        std::to_string(kProjectHeaderLines) +
                        " (the table's size and the settings of the graphs).");
    }

    [[noreturn]] void fail(std::size_t lineIndex, const std::string& problem) const {
        throw LoadError(prefix_ + "line " + std::to_string(lineIndex + 1) + ": " + problem + ".");
    }

  private:
    [[noreturn]] void notWhole(std::string_view line, std::size_t lineIndex) const {
        fail(lineIndex, "\"" + std::string(line) + "\" is not a whole number");
    }

    std::string prefix_;
};

// The smoothing of every construction the project replays is of a kind this version knows.
void checkSmoothingKinds(const ProjectSlots& slots, const HeaderReader& reader) {
    for (std::size_t group = 0; group < kProjectGroups; ++group) {
        const std::size_t first = group * kProjectGroupLines;
        if (slots[first] < 0) break;
        reader.knownSmoothing(slots[first + 1], kHighestScheduleSmoothingCode, first + 3);
    }
    if (slots[kPhaseSlot] >= 0)
        reader.knownSmoothing(slots[kPhaseSlot + 1], kHighestPortraitSmoothingCode, kPhaseSlot + 3);
    if (slots[kPseudoSlot] >= 0 && slots[kPseudoSlot + 1] >= 0)
        reader.knownSmoothing(slots[kPseudoSlot + 2], kHighestPortraitSmoothingCode,
                              kPseudoSlot + 4);
}

// The offset of the text that follows line, past its line break (CR LF, LF or CR).
std::size_t offsetAfter(std::string_view text, std::string_view line) {
    std::size_t at = static_cast<std::size_t>(line.data() + line.size() - text.data());
    if (at < text.size()) at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    return at;
}

// "Scales <view> <0/1> <normalisation> <0/1>"; a view this version does not know is skipped.
void readScales(std::string_view values, std::size_t lineIndex, const HeaderReader& reader,
                ProjectExtras& extras) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= values.size();) {
        const std::size_t space = std::min(values.find(' ', at), values.size());
        words.push_back(values.substr(at, space - at));
        at = space + 1;
    }
    if (words.size() != 4) reader.fail(lineIndex, "Scales needs a view and three values");
    const auto view = std::find(kProjectViewNames.begin(), kProjectViewNames.end(), words[0]);
    if (view == kProjectViewNames.end()) return;
    ViewScales& scales = extras.scales[static_cast<std::size_t>(view - kProjectViewNames.begin())];
    scales.scales = reader.extra(words[1], lineIndex, 0, 1) == 1;
    const auto normalisation = normalisationNamed(words[2]);
    if (!normalisation)
        reader.fail(lineIndex,
                    "\"" + std::string(words[2]) + "\" is none of Magnitude, Range, Measured");
    scales.normalisation = *normalisation;
    scales.equalUnits = reader.extra(words[3], lineIndex, 0, 1) == 1;
}

// The extras block at offset `at` (line index `lineIndex`), when there is one; gives the
// offset of the table.
std::size_t readExtras(std::string_view text, std::size_t at, std::size_t lineIndex,
                       const HeaderReader& reader, ProjectExtras& extras) {
    LineSplitter splitter(text.substr(at));
    std::string_view line;
    if (!splitter.next(line) || !line.starts_with(kProjectExtrasMark)) return at;
    const int count = reader.extra(line.substr(kProjectExtrasMark.size()), lineIndex, 0, 1000);
    std::string_view last = line;
    for (int i = 0; i < count; ++i) {
        ++lineIndex;
        if (!splitter.next(line)) reader.fail(lineIndex, "the extras end before their count");
        last = line;
        const std::size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        const std::string_view values =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (name == "PseudoDelay") {
            const std::size_t a = values.find(' ');
            const std::size_t b = a == std::string_view::npos ? a : values.find(' ', a + 1);
            if (b == std::string_view::npos)
                reader.fail(lineIndex, "PseudoDelay needs three values");
            extras.pseudoDelay.on = reader.extra(values.substr(0, a), lineIndex, 0, 1) == 1;
            extras.pseudoDelay.automatic =
                reader.extra(values.substr(a + 1, b - a - 1), lineIndex, 0, 1) == 1;
            extras.pseudoDelay.samples =
                reader.extra(values.substr(b + 1), lineIndex, 1, std::numeric_limits<int>::max());
        } else if (name == "PseudoDelaySeconds") {
            extras.pseudoDelay.seconds = reader.positiveExtra(values, lineIndex);
        } else if (name == "Trail") {
            extras.trail = reader.extra(values, lineIndex, 0, std::numeric_limits<int>::max());
        } else if (name == "Scales") {
            readScales(values, lineIndex, reader, extras);
        } else if (name == "DatabaseSource") {
            extras.databaseSource = std::string(values);
        }
    }
    return offsetAfter(text, last);
}

}  // namespace

ProjectText writeProject(const ProjectContent& project, const NumberFormat& readBack,
                         const ProjectExtras& extras) {
    ProjectText text;
    std::string& out = text.content;
    const FileColumns columns(project.textColumns, project.dbColCount);
    out += std::to_string(columns.count());
    out += kLineEnd;
    out += std::to_string(project.dbRowCount);
    out += kLineEnd;
    for (const std::string& slot : slotLines(project)) {
        out += slot;
        out += kLineEnd;
    }
    out += extrasLines(extras, project.table);
    // The columns in order: an empty header that nothing in its column follows shifts the
    // columns once a later column writes a line.
    std::vector<ColumnBlock> blocks = columnBlocks(project.table, columns.stored(project.table),
                                                   project.dbRowCount, readBack, project.keepsGaps);
    std::size_t size = out.size();
    for (const ColumnBlock& block : blocks) size += block.text.size();
    out.reserve(size);
    const std::size_t headerEnd = out.size();
    std::optional<LossyCell>& lossy = text.lossy;
    std::optional<LossyCell> emptyHeader;
    for (ColumnBlock& block : blocks) {
        if (!block.text.empty() && emptyHeader) {
            std::optional<LossyCell> pending = std::exchange(emptyHeader, std::nullopt);
            if (!lossy) lossy = std::move(pending);
        }
        if (!lossy) lossy = std::move(block.lossy);
        if (!emptyHeader) emptyHeader = std::move(block.emptyHeader);
        out += block.text;
        std::string().swap(block.text);
    }
    // A table of empty headers alone still starts on the line after the header lines, as the
    // reader requires: its first, empty header is written.
    if (out.size() == headerEnd) out += kLineEnd;
    for (const std::string& note : project.notes) {
        out += note;
        out += kLineEnd;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (const std::string& note : gapNotes(i, blocks[i].gaps)) {
            out += note;
            out += kLineEnd;
        }
    return text;
}

std::vector<std::string> projectNotes(const TimeBase& base, const std::vector<ColumnInfo>& columns,
                                      std::size_t columnCount,
                                      std::optional<std::size_t> datesColumn) {
    std::vector<bool> textColumns(columnCount);
    for (std::size_t c = 0; c < columnCount && c < columns.size(); ++c)
        textColumns[c] = columns[c].kind == ColumnKind::Text;
    const FileColumns file(textColumns, columnCount);
    std::vector<ColumnInfo> kept(file.count());
    for (std::size_t c = 0; c < columnCount && c < columns.size(); ++c)
        if (const auto place = file.place(c)) kept[*place] = columns[c];
    TimeBase fileBase;  // the kind and where, without the times themselves
    fileBase.kind = base.kind;
    fileBase.dates = base.dates;
    fileBase.interval = base.interval;
    if (base.kind == TimeBase::Kind::Column) {
        const auto place = file.place(base.column);
        if (place)
            fileBase.column = *place;
        else
            fileBase.kind = TimeBase::Kind::None;
    }
    std::vector<std::string> notes = dataBaseNotes(fileBase, kept, file.count());
    const bool datesAreTheBase = base.kind == TimeBase::Kind::Column && base.column == datesColumn;
    if (datesColumn && !datesAreTheBase)
        if (const auto place = file.place(*datesColumn))
            notes.push_back("velkora:dates " + std::to_string(*place + 1));
    return notes;
}

ProjectFile readProject(const SharedText& shared, const NumberFormat& format,
                        const std::string& fileName) {
    const std::string_view text = shared.text;
    std::array<std::string_view, kProjectHeaderLines> header;
    std::size_t lines = 0;
    for (LineSplitter splitter(text); lines < header.size() && splitter.next(header[lines]);)
        ++lines;
    const HeaderReader reader(fileName);
    if (lines < header.size()) reader.tooShort(lines);

    ProjectFile project;
    DataBase& data = project.data;
    data.dbColCount = reader.count(header[0], 0, "column count", DataTable::kMaxColumns);
    data.dbRowCount = reader.count(header[1], 1, "row count", DataTable::maxRows());
    for (std::size_t i = 0; i < kProjectSlotLines; ++i)
        project.slots[i] = reader.slot(header[i + 2], i + 2);
    checkSmoothingKinds(project.slots, reader);
    const std::size_t tableAt = readExtras(text, offsetAfter(text, header.back()),
                                           kProjectHeaderLines, reader, project.extras);
    reader.checkHoldsATable(data.dbColCount, tableAt < text.size());
    data.table.setDisplaySize(data.dbColCount, data.dbRowCount);
    readColumnMajorCells(shared, tableAt, format, data.table);
    readDataBaseNotes(data);
    return project;
}

ProjectFile loadProject(const std::string& path, const NumberFormat& format,
                        const TextDecoding& decoding) {
    const std::string name = std::filesystem::path(path).filename().string();
    try {
        SharedText text;
        {
            const ProgressStage reading(0, kTextReadShare);
            text = readSharedText(path, decoding);
        }
        const ProgressStage parsing(kTextReadShare, 1);
        return readProject(text, format, name);
    } catch (const std::length_error& e) {
        throw LoadError("\"" + name + "\" cannot be opened: " + e.what() + ".");
    } catch (const std::bad_alloc&) {
        throw LoadError("\"" + name + "\" is too large to open in the memory available.");
    }
}

void writeProjectFile(const std::string& path, std::string_view content) {
    writeTextFileAtomically(path, content);
}

ProjectSlots projectSlots(const ProjectContent& project) {
    ProjectSlots slots{};
    const auto lines = slotLines(project);
    for (std::size_t i = 0; i < kProjectSlotLines; ++i) slots[i] = std::stoi(lines[i]);
    return slots;
}

}  // namespace velkora
