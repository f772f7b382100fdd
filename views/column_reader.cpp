#include "views/column_reader.h"

#include "data/plain_text.h"

#include "data/grid_model.h"
#include "views/locale_format.h"

namespace velkora::gui {

ColumnReader::ColumnReader(const GridModel& grid, ViewBoard& board, QWidget* messageParent)
    : grid_(grid), board_(board), messageParent_(messageParent) {}

std::optional<ColumnSeries> ColumnReader::read(long long column) const {
    board_.setLanguageEnabled(false);
    try {
        ColumnSeries series = columnSeries(grid_.table(), column, numberFormatFromLocale(),
                                           grid_.keepsGaps() ? Gaps::KeepRows : Gaps::EndTheSeries);
        if (column >= 0 && static_cast<std::size_t>(column) < grid_.columns().size())
            series.unit = grid_.columns()[static_cast<std::size_t>(column)].unit;
        return series;
    } catch (const NoNumberInColumn& e) {
        report(e.what());
        return std::nullopt;
    }
}

const TimeBase& ColumnReader::timeBase() const { return grid_.timeBase(); }

void ColumnReader::report(const std::string& message) const {
    if (report_) {
        report_(message);
        return;
    }
    showPlainCritical(messageParent_, QStringLiteral("Error"), QString::fromStdString(message));
}

}  // namespace velkora::gui
