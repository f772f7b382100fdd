// A portrait tab: the "Phase portrait" (a smoothed column against its derivative) or the
// "Pseudo-phase portait" (one smoothed column against another). One class serves both; they
// differ only in their designed names, a few captions and sizes, and the second column. The
// trajectory is drawn on the tab's chart, the red and blue companion curves on the companion
// chart below it, at once or point by point on the tab's timer. The handlers read the tab's
// controls, let Portrait decide, and show what it decided.
#pragma once

#include <QFont>
#include <QWidget>
#include <optional>
#include <span>

#include "views/chart_adaptor.h"
#include "views/portrait.h"
#include "views/tab_widgets.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class QCPItemStraightLine;
class QCPTextElement;

namespace velkora {
class UpDown;
}

namespace velkora::gui {

class AnimationDriver;
class ChartScales;
class ColumnReader;
struct PortraitDesign;

class PortraitTab : public QWidget, public ScaledTab {
    Q_OBJECT
  public:
    PortraitTab(PortraitKind kind, ViewBoard& board, const ColumnReader& columns, QWidget* parent);

    PortraitKind kind() const { return portrait_->kind(); }
    // The column selectors list the column names, the first one selected.
    void setColumnNames(const QStringList& names, const std::vector<bool>& textColumns = {});
    // The chart fills the tab but the panel; with the companion chart shown, the portrait
    // takes two thirds of the height, the companion the lower third, and the labels and the
    // "Properties" group stand beside the portrait.
    void layOut();

    // The construction the tab's controls describe.
    PortraitChoice choice() const;
    // The tab's controls set to a construction as a user sets them (their handlers run): the
    // column(s), the smoothing button, the degree and its label. The project rebuild goes
    // through here.
    void setChoice(const PortraitChoice& choice);
    // The Pseudo-phase tab's "Delay", its samples or seconds and "Auto"; set as a user sets
    // them. A delay in seconds without a time base is set in samples.
    PortraitDelay delay() const;
    void setDelay(const PortraitDelay& delay);
    void setAnimated(bool animated);
    // Presses "Construct"; nothing happens while it is disabled.
    void construct();
    // Ends a running or paused animation as "Abort" does; nothing otherwise.
    void abort();
    bool animating() const { return portrait_->animating(); }
    // The last construction's parameters, for the project file.
    const PortraitRecord& record() const { return portrait_->record(); }
    const PortraitDelay& delayRecord() const { return portrait_->delayRecord(); }

    // Empties the portrait with its title, its axis captions, its companion curves and the
    // labels beside it, as a new data base or project finds the tab; the embedding chart gives
    // the companion chart its place back.
    void clearPortrait();
    // Empties the captions of the two axes inside the chart.
    void clearAxisLabels();

    // "Show 2 schedules": the companion chart and the "Properties" group, laid out at once.
    void setCompanionShown(bool shown);
    bool companionShown() const;
    // The chart that pictures and prints take (the companion chart is never included).
    QCustomPlot* mainChart() const { return chart_; }
    // The texts this tab makes itself (the delay controls, the embedding chart, the delay's
    // messages) in Russian or in English.
    void setRussian(bool russian);
    void setLegendVisible(bool visible);
    // The trail of an animation: the last `samples` samples drawn, 0 for all points.
    void setTrail(int samples);
    // "Fat portait": the trajectory two pixels wide.
    void setFatPortrait(bool fat);
    // Numbers on both axes of the portrait and its companion chart (which zooming then leaves
    // in place), equal units on both axes, and the normalisation of the next Construct.
    void setViewScales(const ViewScales& scales) override;
    ViewScales viewScales() const override { return scales_; }
    // How the portrait on the chart was drawn, which the project records.
    Normalisation drawnNormalisation() const { return portrait_->drawnNormalisation(); }

  Q_SIGNALS:
    // "Save project" becomes available: a construction was recorded.
    void saveProjectAvailable(bool available);
    // "Fat portait" was checked or unchecked (the Options window's line type follows it).
    void fatPortraitChanged(bool fat);

  protected:
    // The speed label follows a change of the interface's language.
    void changeEvent(QEvent* event) override;

  private:
    void createControls(const PortraitDesign& d);
    void connectHandlers();

    // The handlers, under the designed names of the Phase and the Pseudo-phase tab.
    void constructClick();             // Button5Click, Button6Click
    void pauseClick();                 // Button3Click, Button8Click
    void abortClick();                 // Button4Click, Button7Click
    AnimationStep timerTick();         // Timer2Timer, Timer3Timer
    void timerEnd();                   // the end of Timer2Timer, timerend2
    void animateClick(bool checked);   // CheckBox2Click, CheckBox3Click
    void fatPortraitClick(bool fat);   // CheckBox4Click, CheckBox8Click
    void fatRedClick(bool fat);        // CheckBox6Click, CheckBox9Click
    void fatBlueClick(bool fat);       // CheckBox7Click, CheckBox10Click
    void smoothingClick(Smoothing s);  // RadioButton4Click and 5Click, 6Click and 7Click
    void degreeMouseDown();            // UpDown3MouseDown, UpDown1MouseDown
    void speedChange(int position);    // TrackBar2Change, TrackBar3Change
    // The ranges the portrait shows whole, as its normalisation and "1:1" need them.
    void fitAxes();
    void showAxes(bool shown);  // Chart2Zoom and UndoZoom, Chart3Zoom and UndoZoom
    void delayClick();          // "Delay" or "Auto" checked or unchecked
    void delayUnitChange();     // "samples" or "seconds" chosen

    void createDelayControls(int y);
    bool delayInSeconds() const;
    // The step of a sample of the table's time base is taken again (0 without one): the unit
    // "seconds" is offered only with a step.
    void takeDelayStep();
    // The typed delay in the other unit beside the box ("= 12 samples", "= 0.6 s").
    void showDelayEquivalent();
    // The Pseudo-phase curve of the X column against itself, the delay found first with
    // "Auto". Throws, with a message in the interface's language, when there is none.
    PortraitCurve delayedCurve(std::span<const double> column);
    // The embedding chart in the companion chart's place, or the companion chart back.
    void showEmbedding(const DelaySearch& search);
    void hideEmbedding();
    QString delayReason(const DelaySearch& search) const;
    QString refusal(const DelayRefused& refused) const;
    QString text(const char* english, const char* russian) const;

    Smoothing checkedSmoothing() const;
    void present(const PortraitControls& c);
    void showOutcome(const PortraitOutcome& out);
    void placeCaptions();
    void fitLegendLabels();
    void clearLabels();

    ViewBoard& board_;
    const ColumnReader& columns_;
    View view_;
    View otherView_;
    int buttonsHeight_;
    int buttonsHeightAnimate_;

    QComboBox* columnX_;
    QComboBox* columnY_ = nullptr;  // the Pseudo-phase tab's Y column
    QRadioButton* lsm_;
    QRadioButton* spline_;
    LocalSmoothing local_;  // "S-G", "Mean", "Smooth spline" and the window
    QGroupBox* buttons_;    // taller while "Animate" is checked
    QPushButton* construct_;
    QPushButton* pause_;
    QPushButton* abort_;
    QLabel* degreeCaption_;  // "LSM degree"
    UpDown* degree_;
    QLabel* degreeLabel_;
    QCheckBox* animate_;
    QSlider* speed_;
    QLabel* speedLabel_;
    QProgressBar* progress_;
    QCustomPlot* chart_;
    QLabel* verticalLabel_;    // inside the chart: the vertical axis
    QLabel* horizontalLabel_;  // inside the chart: the horizontal axis
    QLabel* redLabel_;         // legend of the red companion curve
    QLabel* blueLabel_;        // legend of the blue companion curve
    QFont legendFont_;         // theirs as designed
    QCustomPlot* companion_;
    QGroupBox* properties_;
    QCheckBox* fatPortrait_;
    QCheckBox* fatRed_;
    QCheckBox* fatBlue_;
    QTimer* timer_;

    // The Pseudo-phase tab's delay embedding.
    QCheckBox* delayOn_ = nullptr;
    QSpinBox* delaySamples_ = nullptr;
    QCheckBox* delayAuto_ = nullptr;
    QDoubleSpinBox* delaySeconds_ = nullptr;  // in place of the samples' box, in seconds
    QComboBox* delayUnit_ = nullptr;          // "samples", "seconds"
    QLabel* delayEquivalent_ = nullptr;
    double delayStep_ = 0;              // seconds a sample; 0 without a time base
    QCustomPlot* embedding_ = nullptr;  // mutual information and autocorrelation against tau
    QCPItemStraightLine* delayMark_ = nullptr;
    QCPTextElement* embeddingTitle_ = nullptr;
    std::optional<DelaySearch> search_;  // the last "Auto", while its chart is shown
    bool companionOption_ = false;       // "Show 2 schedules"
    bool russian_ = false;

    Chart* portraitChart_;
    Chart* companionChart_;
    ChartZoom* zoom_;
    ChartScales* portraitScales_;
    ChartScales* companionScales_;
    ViewScales scales_;
    // What the portrait shows whole: the designed square, measured values' ranges, "1:1".
    std::pair<ValueRange, ValueRange> home_{{-1.01, 1.01}, {-1.01, 1.01}};
    CurveSeries* trajectory_;
    GraphSeries* red_;
    GraphSeries* blue_;
    std::optional<Portrait> portrait_;  // made once the charts exist
    AnimationDriver* animation_;
};

}  // namespace velkora::gui
