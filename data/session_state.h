// What several windows share of a session: what has been opened, the size of the loaded table,
// the project record and the settings values. The main window owns the one instance; the
// table itself lives in the grid's model, and each view keeps what it owns (the Schedule its
// layers, a portrait its recorded parameters). No Qt here, so core code and core tests can use
// it as it is.
//
// Designed names: DbOpened, DbColCount, DbRowCount, ProjectRecord, ProjectFileName,
// LanguageName. Counts are std::size_t (the original 16-bit fields wrapped silently).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velkora {

struct SessionState {
    // A data base or project has been opened since the program started; never reset.
    bool dbOpened = false;
    // The size of the loaded table as its reader set it (header row included in the rows).
    std::size_t dbColCount = 0;
    std::size_t dbRowCount = 0;

    // The record of Schedule constructions since the data base was opened.
    std::vector<std::string> projectRecord;
    // Path of the current project file; empty when there is none.
    std::string projectFileName;

    // "Eng", "Rus" or empty when no setting was read.
    std::string languageName;

    friend bool operator==(const SessionState&, const SessionState&) = default;
};

}  // namespace velkora
