#include "views/data_base_tab.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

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
    // No fixed rows or columns: the header row scrolls with the data.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setWordWrap(false);
    // Fixed sizes keep a table of millions of rows quick to lay out and to scroll.
    const int rowHeight = StringGrid1->fontMetrics().height() + 6;
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(96);
    layout->addWidget(StringGrid1);
}

const DataTable& DataBaseTab::table() const { return gridModel_->table(); }

void DataBaseTab::setTable(DataTable table) { gridModel_->setTable(std::move(table)); }

}  // namespace velkora::gui
