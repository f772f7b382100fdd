// The "5 Schedules" tab: five column selectors and five stacked charts, Chart4 to Chart8, each
// with a pair of labels beside it for its column's name and maximum. Construct draws the
// chosen columns on their charts together, always animated: on Timer4 point by point ("No",
// "LSM"), on Timer5 a spline interval at a time. The handlers read the tab's controls, let
// FiveSchedules decide, and show what it decided.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "views/chart_adaptor.h"
#include "views/five_schedules.h"
#include "views/tab_widgets.h"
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

class AnimationDriver;
class ChartNavigation;
class ChartScales;
class ColumnReader;

class FiveSchedulesTab : public QWidget, public ScaledTab {
    Q_OBJECT
  public:
    static constexpr int kSlots = static_cast<int>(kFiveSlots);
    // The charts' left edge as designed: room for the label pairs between panel and charts.
    static constexpr int kChartsLeft = 204;

    FiveSchedulesTab(ViewBoard& board, const ColumnReader& columns, QWidget* parent);
    ~FiveSchedulesTab() override;

    // Each selector lists an empty entry (no column), then the column names; the empty entry
    // is selected.
    void setColumnNames(const QStringList& names, const std::vector<bool>& textColumns = {});
    // The five charts share the tab's height and stand from the charts' left edge to the
    // tab's right; each label pair follows its chart.
    void layOut();
    int chartsLeft() const { return chartsLeft_; }
    // 204 leaves the label pairs visible, 139 covers them; the tab is laid out again.
    void setChartsLeft(int left);

    // Presses "Construct"; nothing happens while it is disabled.
    void construct();
    // Ends a running or paused animation as "Abort" does; nothing otherwise. Opening a data
    // base or a project calls it before the table changes.
    void abort();
    bool animating() const { return five_->animating(); }
    // The line width of the five drawn curves (the Options window's "Thin" 1, "Fat" 2).
    void setLineWidth(int width);
    // The time label shown or hidden (the Options window's "Show time").
    void setTimeShown(bool shown);
    // Numbers on the five charts' axes (the times under the lowest one) and the normalisation
    // of the next Construct: from each curve's range as designed, by magnitude, or measured.
    void setViewScales(const ViewScales& scales) override;
    ViewScales viewScales() const override { return viewScales_; }
    // What its picture shows: the label pairs and the five charts.
    QList<QWidget*> pictureWidgets() const;

  protected:
    // The speed label follows a change of the interface's language.
    void changeEvent(QEvent* event) override;

  private:
    // Chart k's value axis: fixed as designed, or its measured values' range.
    void fitValueAxis(int k);
    void placeScales();
    void createControls();
    void createCharts();
    void connectHandlers();

    void Button9Click();   // Construct
    void Button10Click();  // Stop/Start
    void Button11Click();  // Abort
    // Timer4Timer and Timer5Timer: one tick of the animation on either timer.
    AnimationStep timerTick();
    void t45e();  // the end of an animation
    void g5abort();
    void hideTimeGrids();
    // Label7Click, Label25Click, Label27Click, Label29Click, Label30Click: both labels of slot
    // k show its message.
    void labelClick(int k);
    void RadioButton8Click();   // "No"
    void RadioButton9Click();   // "LSM"
    void RadioButton10Click();  // "Spline"
    void TrackBar4Change(int position);
    void UpDown4MouseDown();

    Smoothing checkedSmoothing() const;
    // The columns the selectors name; a column without a number is reported and has no
    // values.
    FiveColumns readColumns() const;
    void showOutcome(const FiveOutcome& out);
    void showSlotLabels(int k, const FiveSlotView& slot);
    void present(const FiveControls& c);
    void showDegreeEnabled(bool enabled);
    // The driver of the timer the animation runs on.
    AnimationDriver& animation() const;

    ViewBoard& board_;
    const ColumnReader& columns_;
    int chartsLeft_ = kChartsLeft;

    std::array<QComboBox*, kSlots> selectors_;    // ComboBox5 to ComboBox9
    std::array<QCustomPlot*, kSlots> charts_;     // Chart4 to Chart8
    std::array<ClickLabel*, kSlots> nameLabels_;  // Label6, Label24, ... Label30
    std::array<ClickLabel*, kSlots> maxLabels_;   // Label7, Label25, ... Label31
    QGroupBox* GroupBox8;                         // "Smoothing"
    QRadioButton* RadioButton8;                   // "No"
    QRadioButton* RadioButton9;                   // "LSM"
    QRadioButton* RadioButton10;                  // "Spline"
    LocalSmoothing local_;                        // "S-G", "Mean", "Smooth spline", the window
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

    // What each slot's labels stand for, whole, for the message their click shows.
    std::array<FiveSlotView, kSlots> labelled_;
    std::array<Chart*, kSlots> stacked_;
    std::array<ChartScales*, kSlots> scales_{};
    ViewScales viewScales_ = {false, Normalisation::Range, false};
    int lowestUsed_ = kSlots - 1;  // the lowest chart that shows a column writes the times
    std::array<ChartNavigation*, kSlots> navigation_{};
    // The series each chart draws its column in: LineSeries2, 9, 16, 23 and 30.
    std::array<GraphSeries*, kSlots> drawing_;
    std::optional<FiveSchedules> five_;  // made once the charts exist
    AnimationDriver* pointsAnimation_;   // on Timer4
    AnimationDriver* splineAnimation_;   // on Timer5
};

}  // namespace velkora::gui
