// A column of the table turned into the series every view is built on. Reading a column
// disables the Options window's language group: the view that reads gives it back when its
// construction ends or is given up.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "data/column_series.h"
#include "data/time_base.h"
#include "views/view_board.h"

class QWidget;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class ColumnReader {
  public:
    // Reads the table the grid shows; its message opens over messageParent.
    ColumnReader(const GridModel& grid, ViewBoard& board, QWidget* messageParent);

    // The column's series; nullopt when it holds no number, after the message "There is no
    // number in column!" (also for a negative or missing column). A cell that is no number
    // throws DataError naming its row.
    std::optional<ColumnSeries> read(long long column) const;
    // The time base the columns' samples lie at (views/sample_times.h places them).
    const TimeBase& timeBase() const;

    // Where that message goes: a modal message box unless report is set. A caller without a
    // user to answer a box (a program that draws pictures headless) takes the message instead.
    void setNoNumberReport(std::function<void(const std::string&)> report) {
        report_ = std::move(report);
    }
    // Gives a message about the columns a construction needs where that one goes.
    void report(const std::string& message) const;

  private:
    const GridModel& grid_;
    ViewBoard& board_;
    QWidget* messageParent_;
    std::function<void(const std::string&)> report_;
};

// Runs read; when it throws (a cell that is no number), runs restore before the error goes on
// to the general error report, so that the tab's controls come back as they do after a column
// without a number.
template <class Read, class Restore>
auto readRestoringOnError(Read&& read, Restore&& restore) {
    try {
        return std::forward<Read>(read)();
    } catch (...) {
        restore();
        throw;
    }
}

}  // namespace velkora::gui
