// The "Schedule" tab: one column drawn against time into up to six layers of Chart1, at once
// or point by point on Timer1, with pause, abort, undo, redo and clear. Its handlers read the
// tab's controls, let ScheduleLayers decide, and show what it decided.
#pragma once

#include <QWidget>
#include <optional>

#include "data/session_state.h"
#include "views/schedule_layers.h"
#include "views/series.h"
#include "views/tab_widgets.h"

class QAction;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace velkora {
class UpDown;
}

namespace velkora::gui {

class AnimationDriver;
class ColumnReader;
class ScheduleChart;

class ScheduleTab : public QWidget, public ScaledTab {
    Q_OBJECT
  public:
    // The main window's actions that act on this tab (Edit menu, the chart's menu, its buttons).
    struct Actions {
        QAction* undo;
        QAction* redo;
        QAction* clear;
        QAction* abort;
        QAction* pause;  // "Stop"/"Start"
    };

    ScheduleTab(const Actions& actions, ViewBoard& board, const ColumnReader& columns,
                SessionState& session, QWidget* parent);

    // ComboBox1 lists the column names, the first one selected.
    void setColumnNames(const QStringList& names, const std::vector<bool>& textColumns = {});
    // Chart1 fills the tab's height, and its width but the panel's.
    void layOut();

    // The construction the tab's controls describe.
    ScheduleChoice choice() const;
    // The tab's controls set to a construction as a user sets them (their handlers run): the
    // smoothing button, "Derivative", the column, the degree and its label. Redo and the
    // project rebuild go through here.
    void setChoice(const ScheduleChoice& choice);
    void setAnimated(bool animated);
    // Presses "Construct"; nothing happens while it is disabled.
    void construct();

    int layerCount() const { return layers_.layerCount(); }
    bool animating() const { return layers_.animating(); }
    // The chart that pictures and prints take.
    QCustomPlot* mainChart() const { return Chart1; }
    // The time axis's range in sight, read through the units of the first drawn layer: what
    // its keys stand for and its ends; nothing while no layer has a point.
    struct KeysInSight {
        KeyKind kind = KeyKind::Sample;
        double from = 0, to = 0;
    };
    std::optional<KeysInSight> keysInSight() const;
    void setLegendVisible(bool visible);
    void setLineWidth(int width);
    // Chart1 drawn with depth (a back wall, each curve a ribbon) or flat.
    void set3D(bool on);
    // Numbers on Chart1's axes in real units (or the designed axes), and how the layers are
    // drawn: the layers on the chart are drawn again at once the new way (unless one is being
    // animated: then from the next Construct).
    void setViewScales(const ViewScales& scales) override;
    ViewScales viewScales() const override { return scales_; }

  Q_SIGNALS:
    // "Save project" becomes available (a construction) or not (Clear).
    void saveProjectAvailable(bool available);
    // A layer being animated was aborted.
    void aborted();

  protected:
    // The speed label follows a change of the interface's language.
    void changeEvent(QEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    void consGraphClick();
    AnimationStep Timer1Timer();
    void timerend();
    void SSActionExecute();
    void AbortActionExecute();
    void UndoActionExecute();
    void RedoActionExecute();
    void ClearActionExecute();
    void CheckBox1Click(bool checked);
    void TrackBar1Change(int position);
    void UpDown2MouseDown();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Chart1Zoom();
    void Chart1UndoZoom();

    Smoothing checkedSmoothing() const;
    ProjectRecordRef projectRecord();
    void showInfo(const ConstructInfo& info);
    void showSmoothingChoice(Smoothing chosen);
    // Shows the enabled states the layers decided; controls they left unset stay as they are.
    void present(const ScheduleControls& c);
    // The value axis as the normalisation needs it: fixed as designed, or the measured values'
    // range of the layers on the chart.
    void fitValueAxis();
    void drawLayersAgain();

    Actions actions_;
    ViewBoard& board_;
    const ColumnReader& columns_;
    SessionState& session_;

    // Made first, so that it lies under the panel's controls where they meet.
    QCustomPlot* Chart1;
    ScheduleChart* chart_;
    ScheduleLayers layers_;

    QComboBox* ComboBox1;
    QGroupBox* GroupBox5;        // "Smoothing"
    QRadioButton* RadioButton3;  // "No"
    QRadioButton* RadioButton1;  // "LSM"
    QRadioButton* RadioButton2;  // "Spline"
    LocalSmoothing local_;       // "S-G", "Mean", "Smooth spline" and the window
    QGroupBox* GroupBox2;        // the buttons; 102 high, 149 with "Animate:"
    QPushButton* consGraph;      // "Construct"
    QPushButton* BClear;         // the Clear action
    QPushButton* BStartStop;     // the Stop/Start action
    QPushButton* Button1;        // the Abort action
    QCheckBox* CheckBox5;        // "Derivative"
    UpDown* UpDown2;
    QLabel* Label11;       // the degree
    QCheckBox* CheckBox1;  // "Animate:"
    QSlider* TrackBar1;    // ms per point
    QLabel* Label12;       // "50 ms/p"
    QProgressBar* ProgressBar1;
    QGroupBox* GroupBox3;  // "Schedule info"
    QLabel* Label4;        // the column's maximum
    QLabel* Label5;        // the duration
    QPushButton* Button2;  // hidden, no handler
    QMenu* PopupMenu1;     // Chart1's context menu
    QTimer* Timer1;
    AnimationDriver* animation_;
    ValueRange valueRange_{-1.01, 1.01};  // what Chart1 shows whole
    ViewScales scales_;
};

}  // namespace velkora::gui
