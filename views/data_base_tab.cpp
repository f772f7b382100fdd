#include "views/data_base_tab.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "data/grid_model.h"
#include "views/tab_widgets.h"

namespace velkora::gui {

DataBaseTab::DataBaseTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = named(new QTableView(this), "StringGrid1");
    gridModel_ = named(new GridModel(StringGrid1), "StringGrid1Model");
    StringGrid1->setModel(gridModel_);
    // No fixed rows or columns: the header row scrolls with the data. The headers number the
    // columns and rows: the row numbers stay in sight when the grid scrolls sideways, and the
    // column header is where columns are resized.
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->verticalHeader()->setHighlightSections(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setWordWrap(false);
    // Fixed sizes keep a table of millions of rows quick to lay out and to scroll.
    const int rowHeight = StringGrid1->fontMetrics().height() + 6;
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(kMinColumnWidth);
    layout->addWidget(StringGrid1);
}

const DataTable& DataBaseTab::table() const { return gridModel_->table(); }

void DataBaseTab::setTable(DataTable table) {
    gridModel_->setTable(std::move(table));
    fitColumnsToNames();
}

void DataBaseTab::setDataBase(DataBase db) {
    gridModel_->setDataBase(std::move(db));
    fitColumnsToNames();
}

void DataBaseTab::fitColumnsToNames() {
    // The names are drawn bold in row 0; the margin is the cell's own on both sides.
    QFont bold = StringGrid1->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kCellMargin = 12;
    QHeaderView* header = StringGrid1->horizontalHeader();
    const int columns = gridModel_->columnCount();
    for (int c = 0; c < columns; ++c) {
        const QString name = gridModel_->data(gridModel_->index(0, c)).toString();
        int wanted = metrics.horizontalAdvance(name) + kCellMargin;
        // A time column is as wide as its dates and times.
        const TimeBase& time = gridModel_->timeBase();
        if (time.kind == TimeBase::Kind::Column && time.column == static_cast<std::size_t>(c))
            wanted = std::max(wanted, metrics.horizontalAdvance(
                                          gridModel_->data(gridModel_->index(1, c)).toString()) +
                                          kCellMargin);
        header->resizeSection(c, std::clamp(wanted, kMinColumnWidth, kMaxColumnWidth));
    }
}

}  // namespace velkora::gui
