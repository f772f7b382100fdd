// The "Data Base" tab: the grid StringGrid1 that shows the loaded table and stores it.
#pragma once

#include <QWidget>

#include "data/data_base.h"
#include "data/data_table.h"
#include "data/grid_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class DataBaseTab : public QWidget {
    Q_OBJECT
  public:
    explicit DataBaseTab(QWidget* parent = nullptr);

    // Columns are as wide as their names, between these widths; dragging a column's edge in
    // the header resizes it, a double click there fits it to its content.
    static constexpr int kMinColumnWidth = 96;
    static constexpr int kMaxColumnWidth = 320;

    const GridModel& grid() const { return *gridModel_; }
    const DataTable& table() const;
    // Replaces the table as a whole.
    void setTable(DataTable table);
    // The table with its time base, units and gaps.
    void setDataBase(DataBase db);
    // Changes it in place.
    template <typename Change>
    void changeTable(Change&& change) {
        gridModel_->changeTable(std::forward<Change>(change));
    }

    // The texts of the time base's controls in English or in Russian.
    void setRussian(bool russian);

  private:
    void fitColumnsToNames();
    // The time base's chooser lists the columns that can give times and shows the grid's.
    void showTimeBaseChoices();
    // The interval in use in its box, with its unit.
    void showInterval();
    // The grid's time base from the chooser and the interval typed.
    void timeBaseChosen();
    QString text(const char* english, const char* russian) const;

    QComboBox* timeBase_;
    QLineEdit* interval_;
    QLabel* timeBaseLabel_;
    QLabel* timeBaseStatus_;
    QTableView* StringGrid1;
    GridModel* gridModel_;
    bool russian_ = false;
    bool showing_ = false;
};

}  // namespace velkora::gui
