// The "Data Base" tab: the grid StringGrid1 that shows the loaded table and stores it.
#pragma once

#include <QWidget>

#include "data/data_table.h"

class QTableView;

namespace velkora {
class GridModel;
}

namespace velkora::gui {

class DataBaseTab : public QWidget {
    Q_OBJECT
  public:
    explicit DataBaseTab(QWidget* parent = nullptr);

    const GridModel& grid() const { return *gridModel_; }
    const DataTable& table() const;
    // Replaces the table as a whole.
    void setTable(DataTable table);

  private:
    QTableView* StringGrid1;
    GridModel* gridModel_;
};

}  // namespace velkora::gui
