// Presents the data table to the grid: one read-only text cell per table cell, no item objects.
#pragma once

#include <QAbstractTableModel>

#include <string_view>

#include "data/data_table.h"

namespace velkora {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);

    const DataTable& table() const { return table_; }
    // Replaces the table as a whole (a model reset).
    void setTable(DataTable table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Columns and rows are numbered from 1, as the file counts them; a column's tool tip is
    // its name (the text of row 0).
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A cell's text as the window shows it: a text longer than anyone reads in a cell (a line
    // of megabytes) is cut short with an ellipsis, so that laying it out does not stall the
    // window.
    static QString shownText(std::string_view text);
    static constexpr std::size_t kShownBytes = 1000;

  private:
    DataTable table_;
};

}  // namespace velkora
