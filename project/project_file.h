// The project file (.vsp): the table and the parameters of the constructions made on it, one
// value a line. Lines 0 and 1 hold the table's column and row counts; lines 2 to 25 six
// Schedule groups of four lines (column, smoothing 1 No / 2 LSM / 3 Spline / 4 S-G / 5 Mean /
// 6 smoothing spline, derivative, degree or a local kind's parameter); lines 26 to 28 the Phase
// portrait (column, smoothing 1 LSM / 2 Spline / 3 S-G / 4 Mean / 5 smoothing spline, degree
// or parameter); lines 29 to 32
// the Pseudo-phase portrait (X column, Y column, smoothing, degree); "-1" in every empty slot.
// From line 33 on, the table's non-empty cells column by column, read back as a column-major
// cell list. Every line ends with CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_base.h"
#include "data/data_table.h"
#include "data/number_format.h"
#include "data/text_file.h"
#include "views/portrait.h"

namespace velkora {

inline constexpr std::size_t kProjectSlotLines = 31;
inline constexpr std::size_t kProjectHeaderLines = 2 + kProjectSlotLines;
inline constexpr std::size_t kProjectGroupLines = 4;
inline constexpr std::size_t kProjectGroups = 6;
// Where each part of the slots starts among the 31 slot lines (file line = index + 2).
inline constexpr std::size_t kPhaseSlot = kProjectGroups * kProjectGroupLines;  // 24
inline constexpr std::size_t kPseudoSlot = kPhaseSlot + 3;                      // 27

// The slot lines 2 to 32 as integers; -1 marks an empty slot.
using ProjectSlots = std::array<int, kProjectSlotLines>;

// The settings beyond the slot lines. A file keeps them, only when one differs from its
// default, in a block between the slots and the table: the line "#VELKORA extras N", then N
// lines "Name values". A file without the block (every older one) gives the defaults; a name
// the reader does not know is skipped.
// The views whose scales a project keeps, as "Scales <view> <numbers 0/1> <normalisation>
// <1:1 0/1>", one line for each view not drawn as designed.
enum class ProjectView : unsigned char { Schedule, Phase, PseudoPhase };
inline constexpr std::size_t kProjectViews = 3;
inline constexpr std::array<std::string_view, kProjectViews> kProjectViewNames = {
    "Schedule", "Phase", "PseudoPhase"};

struct ProjectExtras {
    // "PseudoDelay on auto samples", as 0/1 0/1 whole, and "PseudoDelaySeconds s" when the
    // delay was given in seconds (written only then).
    PortraitDelay pseudoDelay;
    int trail = 0;  // "Trail samples": the portraits' trail, 0 for all points
    std::array<ViewScales, kProjectViews> scales{};  // how each view was drawn
    // "DatabaseSource text": where the table was read from, for Reload; a line without blanks
    // (database/source_record.h), empty for a table from a file.
    std::string databaseSource{};
    friend bool operator==(const ProjectExtras&, const ProjectExtras&) = default;
};
inline constexpr std::string_view kProjectExtrasMark = "#VELKORA extras ";

// A project as its file holds it: the table with its declared size, the slots and the extras.
struct ProjectFile {
    DataBase data;
    ProjectSlots slots{};
    ProjectExtras extras;
};

// What a save writes: the table's first dbColCount columns and dbRowCount rows, the record of
// the Schedule constructions (groups of four lines; at most six groups are written), and the
// last construction of each portrait (written once built).
struct ProjectContent {
    const DataTable& table;
    std::size_t dbColCount = 0;
    std::size_t dbRowCount = 0;
    const std::vector<std::string>& record;
    const PortraitRecord& phase;
    const PortraitRecord& pseudo;
    // The data base's notes (time base, units; see data/data_base_notes.h), after the cells,
    // numbered as the file holds the columns (see projectNotes).
    std::vector<std::string> notes = {};
    // The text columns among the first dbColCount (true at their index). The cell list holds
    // numbers below each header, so they are left out of the file: the later columns close up,
    // and every column index the slots hold is renumbered to the column's place in the file.
    std::vector<bool> textColumns = {};
    // Empty cells among a column's values are gaps (a measured data base): each is written as
    // the placeholder 0, and the rows are listed in notes "velkora:gaps C 3,5-9" (C the file's
    // column, from 1; rows counted from 0 as the table counts them), so that the rows below
    // keep their place; opening the file empties them again.
    bool keepsGaps = false;
};

// The notes of a data base as a project file holds them: text columns left out, the others
// numbered by their place in the file. datesColumn: a column of dates shown as such, noted
// when the time base is another.
std::vector<std::string> projectNotes(const TimeBase& base, const std::vector<ColumnInfo>& columns,
                                      std::size_t columnCount,
                                      std::optional<std::size_t> datesColumn = std::nullopt);

// The first place where the table will not read back from the file as it is: an empty cell
// with values below it, a header that is empty or reads as a number, a value that does not
// read as a number, or a cell with a line break in it.
enum class LossyKind { EmptyHeader, NumericHeader, EmptyCell, NotANumber, LineBreak };

struct LossyCell {
    std::size_t column = 0;  // from 0
    std::size_t row = 0;     // from 0; 0 is the header
    LossyKind kind = LossyKind::EmptyCell;
    std::string message;  // for the user: where, and what opening the project makes of it
};

struct ProjectText {
    std::string content;
    std::optional<LossyCell> lossy;
};

// The file's text. Cells are written as they stand (a line break inside one as a space);
// readBack is the number rule of the reader, which decides where a column will be split.
ProjectText writeProject(const ProjectContent& project, const NumberFormat& readBack,
                         const ProjectExtras& extras = {});

// The slots a save of project would write, as opening the file reads them.
ProjectSlots projectSlots(const ProjectContent& project);

// Reads a project from text decoded to UTF-8, checking all 33 header lines and the extras
// before the table is read: both counts (whole numbers within the table's limits), the slot
// lines (whole numbers), the smoothing of every construction replayed (no kind of a later
// version) and the extras' values. Throws LoadError naming fileName and the line.
ProjectFile readProject(const SharedText& shared, const NumberFormat& format,
                        const std::string& fileName);
inline ProjectFile readProject(std::string text, const NumberFormat& format,
                               const std::string& fileName) {
    return readProject(shareText(std::move(text)), format, fileName);
}

// Reads the project file at path (its text decoded as decoding says). Throws LoadError.
ProjectFile loadProject(const std::string& path, const NumberFormat& format,
                        const TextDecoding& decoding = {});

// Writes the project text to path through the atomic writer: a temporary file beside it,
// synced and renamed over it, keeping the replaced file's mode and writing through symbolic
// links. A save that fails leaves the previous file as it was and throws std::runtime_error
// naming the file and why.
void writeProjectFile(const std::string& path, std::string_view content);

}  // namespace velkora
