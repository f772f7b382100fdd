#include "views/column_reader.h"

#include <QMessageBox>

#include "data/grid_model.h"
#include "views/locale_format.h"

namespace velkora::gui {

ColumnReader::ColumnReader(const GridModel& grid, ViewBoard& board, QWidget* messageParent)
    : grid_(grid), board_(board), messageParent_(messageParent) {}

std::optional<ColumnSeries> ColumnReader::read(long long column) const {
    board_.setLanguageEnabled(false);
    try {
        return columnSeries(grid_.table(), column, numberFormatFromLocale());
    } catch (const NoNumberInColumn& e) {
        if (report_) {
            report_(e.what());
            return std::nullopt;
        }
        QMessageBox::critical(messageParent_, QStringLiteral("Error"), QString::fromUtf8(e.what()),
                              QMessageBox::Ok);
        return std::nullopt;
    }
}

}  // namespace velkora::gui
