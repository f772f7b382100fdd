// The time base and the units of a data base, kept in .vsdb and project files as notes after
// the cells: each note is one line that is not a number, so the cell list reads it as the
// header of a column beyond the declared column count. Readers that do not know notes keep
// such columns unseen; files without notes open exactly as before.
//
//   velkora:time-column 1 dates      column 1 holds seconds since 1970-01-01 00:00 UTC
//   velkora:time-column 1 seconds    column 1 holds plain seconds
//   velkora:interval 0.004           seconds from one sample to the next
//   velkora:unit 2 °C                the unit of column 2
//   velkora:dates 1                  column 1 holds dates (seconds since 1970) while the time
//                                    base is another
//   velkora:gaps 2 3,5-9             the cells of column 2 in rows 3 and 5 to 9 are gaps, written
//                                    as a placeholder number
#pragma once

#include <string>
#include <vector>

#include "data/data_base.h"

namespace velkora {

inline constexpr const char* kGapsNote = "velkora:gaps";
inline constexpr const char* kGapPlaceholder = "0";

// The note lines of db (without line ends); none when there is nothing beyond the cells.
std::vector<std::string> dataBaseNotes(const DataBase& db);
std::vector<std::string> dataBaseNotes(const TimeBase& base, const std::vector<ColumnInfo>& columns,
                                       std::size_t columnCount);

// Reads the notes among the stored columns past db.dbColCount into db's time base and
// columns; notes it does not know are passed over.
void readDataBaseNotes(DataBase& db);

// The text a time column's cell holds for time t: the shortest decimal that reads back as t.
std::string secondsText(double t);

}  // namespace velkora
