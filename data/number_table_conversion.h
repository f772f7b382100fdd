// Converting measured text whose rows are all numbers straight from the file into a .vsdb.
//
// A .vsdb holds its cells column by column, a CSV file row by row, so no column but the first
// can be written before the whole input has been read. Instead of a spill file (which would
// write every byte twice), the input is mapped into memory and read twice, each time by a few
// threads taking pieces of it: the first pass checks that every row holds the names line's
// number of fields, all numbers, and counts the bytes each column's cells take, so that every
// column's place in the output is known; the second writes each piece's cells to their places
// while it reads them. Memory stays at the mapped file and a few buffers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/measured_text.h"
#include "data/number_format.h"
#include "data/vsdb_gaps.h"

namespace velkora {

// Converts the measured text at inputPath, read with options, to the .vsdb at outputPath (its
// numbers written with format's decimal separator) as reading it whole, making it ready with
// gaps and writing it would, and returns the warnings. Returns nothing, having written
// nothing, when the text is not such a table: a byte-order mark other than UTF-8's, a head
// that is not plain UTF-8 lines, a time column, separators other than the point, a row that
// is not all numbers or not of the names line's length, or more rows than a table holds.
// Throws std::runtime_error naming the output when it cannot be written. The rows are taken in
// pieces of about pieceBytes each.
inline constexpr std::size_t kNumberTablePieceBytes = std::size_t{32} << 20;
std::optional<std::vector<std::string>> convertNumberTable(
    const std::string& inputPath, const std::string& outputPath, const MeasuredOptions& options,
    GapRule gaps, const NumberFormat& format, std::size_t pieceBytes = kNumberTablePieceBytes);

}  // namespace velkora
