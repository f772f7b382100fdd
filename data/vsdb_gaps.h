// A measured data base made ready for a .vsdb, which cannot hold a gap: the columns a .vsdb
// keeps, and every gap dealt with as the user chose, so that no value moves to another row.
#pragma once

#include <string>
#include <vector>

#include "data/data_base.h"

namespace velkora {

enum class GapRule {
    DropRows,      // leave out every row with a gap in a kept column (the default)
    FillPrevious,  // a gap takes the value above it (the first value, above the first)
    FillLinear,    // a gap takes the straight line between its neighbours, over the time base
    Refuse,        // refuse the conversion, naming the first gap
    Shift,         // leave the empty cells out, so that the values below move up (as before)
};

// The number columns and the time column of db (the text columns too when keepText), with its
// gaps dealt with by rule. Adds a warning of what was changed. Throws LoadError naming the
// column and the row of the first gap under GapRule::Refuse.
DataBase vsdbReady(const DataBase& db, GapRule rule, bool keepText,
                   std::vector<std::string>& warnings);

}  // namespace velkora
