// The "5 Schedules" tab: five column selectors and five stacked charts, each with a pair of
// labels beside it for its column's name and maximum.
#pragma once

#include <QWidget>
#include <array>

#include "views/view_board.h"

class QComboBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace velkora {
class ClickLabel;
class UpDown;
}  // namespace velkora

namespace velkora::gui {

class FiveSchedulesTab : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSlots = 5;
    // The charts' left edge as designed: room for the label pairs between panel and charts.
    static constexpr int kChartsLeft = 204;

    FiveSchedulesTab(ViewBoard& board, QWidget* parent);

    // Each selector lists an empty entry (no column), then the column names; the empty entry
    // is selected.
    void setColumnNames(const QStringList& names);
    // The five charts share the tab's height and stand from the charts' left edge to the
    // tab's right; each label pair follows its chart.
    void layOut();
    int chartsLeft() const { return chartsLeft_; }
    // 204 leaves the label pairs visible, 139 covers them; the tab is laid out again.
    void setChartsLeft(int left);

  private:
    void createControls();

    int chartsLeft_ = kChartsLeft;
    std::array<QComboBox*, kSlots> selectors_;    // ComboBox5 to ComboBox9
    std::array<QCustomPlot*, kSlots> charts_;     // Chart4 to Chart8
    std::array<ClickLabel*, kSlots> nameLabels_;  // Label6, Label24, ... Label30
    std::array<ClickLabel*, kSlots> maxLabels_;   // Label7, Label25, ... Label31
    QGroupBox* GroupBox8;                         // "Smoothing"
    QRadioButton* RadioButton8;                   // "No"
    QRadioButton* RadioButton9;                   // "LSM"
    QRadioButton* RadioButton10;                  // "Spline"
    QGroupBox* GroupBox9;                         // the buttons
    QPushButton* Button9;                         // "Construct"
    QPushButton* Button10;                        // "Stop"
    QPushButton* Button11;                        // "Abort"
    QLabel* Label17;                              // "LSM degree"
    UpDown* UpDown4;
    QLabel* Label19;  // the degree
    QLabel* Label18;  // "Animate"
    QSlider* TrackBar4;
    QLabel* Label21;  // "50 ms/p"
    QProgressBar* ProgressBar4;
    QLabel* Label20;  // "T= 0 s."
    QTimer* Timer4;   // "No" and "LSM"
    QTimer* Timer5;   // "Spline"
};

}  // namespace velkora::gui
