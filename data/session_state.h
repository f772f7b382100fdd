// The shared state of a session that is not a window:
// what has been opened, the size of the loaded table, the column series of the last CM call,
// the Schedule layer count, the project record and the settings values that several
// windows read. The main window owns one instance; views and readers read and write it
// through the window. No Qt here, so core code and core tests can use it as it is.
//
// Designed names: DbOpened, DbColCount, DbRowCount, ColumnData, PointCount, ColumnAbsMax,
// ColumnError, LayerCount, ProjectRecord, ProjectFileName, LanguageName, FiveChartsLeft.
// Counts are std::size_t or int (the original 8- and 16-bit fields wrapped silently).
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

    // The column last converted by CM: element k is the value of row k + 1.
    std::vector<double> columnData;
    std::size_t pointCount = 0;  // columnData.size() after a successful CM
    double columnAbsMax = 0.0;   // largest magnitude of columnData; kept when CM finds no number
    bool columnError = false;    // CM found no number; cleared by the caller before its CM call

    // Number of finished layers on the Schedule chart, 0 to 6.
    int layerCount = 0;

    // The record of Schedule constructions since the data base was opened.
    std::vector<std::string> projectRecord;
    // Path of the current project file; empty when there is none.
    std::string projectFileName;

    // "Eng", "Rus" or empty when no setting was read.
    std::string languageName;
    // Left edge of the five stacked charts: 204, or 139 when their labels are covered.
    int fiveChartsLeft = 204;
};

}  // namespace velkora
