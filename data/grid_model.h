// Presents the data table to the grid: one read-only text cell per table cell, no item objects.
#pragma once

#include <QAbstractTableModel>

#include <optional>
#include <string_view>

#include "data/data_base.h"
#include "data/data_table.h"

namespace velkora {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(QObject* parent = nullptr);

    const DataTable& table() const { return table_; }
    // Replaces the table as a whole (a model reset), with no time base, units or gaps.
    void setTable(DataTable table);
    // Replaces the table with a data base's, keeping what it knows of its columns: a time
    // column is shown as dates and times, a unit in its column's tool tip.
    void setDataBase(DataBase db);

    const TimeBase& timeBase() const { return timeBase_; }
    // Another time base for the same table (chosen on the Data Base tab). The columns keep
    // how they are shown: a date column stays dates and times whatever base is chosen.
    void setTimeBase(TimeBase base);
    // The column of the data base's own times, shown as dates and times; none without one.
    std::optional<std::size_t> shownTimeColumn() const { return shownTimeColumn_; }
    // Its times are dates (seconds since 1970-01-01 00:00 UTC), not times of day.
    bool shownDates() const { return shownDates_; }
    const ColumnInfo& columnInfo(std::size_t column) const;
    const std::vector<ColumnInfo>& columns() const { return columns_; }
    // Empty cells among a column's values are gaps (see DataBase::keepsGaps).
    bool keepsGaps() const { return keepsGaps_; }
    // Changes the table in place, as a followed file grows (a model reset).
    template <typename Change>
    void changeTable(Change&& change) {
        beginResetModel();
        change(table_);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Columns and rows are numbered from 1, as the file counts them; a column's tool tip is
    // its name (the text of row 0), and its unit when it has one.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A cell's text as the window shows it: a text longer than anyone reads in a cell (a line
    // of megabytes) is cut short with an ellipsis, so that laying it out does not stall the
    // window.
    static QString shownText(std::string_view text);
    static constexpr std::size_t kShownBytes = 1000;

  Q_SIGNALS:
    // The time base changed, by a new table or by setTimeBase.
    void timeBaseChanged();

  private:
    DataTable table_;
    std::vector<ColumnInfo> columns_;
    TimeBase timeBase_;
    std::optional<std::size_t> shownTimeColumn_;
    bool shownDates_ = true;
    bool keepsGaps_ = false;
};

}  // namespace velkora
