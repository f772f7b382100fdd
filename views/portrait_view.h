// One portrait tab in the window: its chart with the trajectory, the companion chart with the
// red and blue curves, zoom, the animation on the tab's timer, and what its handlers do. The
// Phase and Pseudo-phase tabs are two instances; their handlers are methods of the main
// window (portrait_view.cpp) that call into them.
#pragma once

#include <QColor>
#include <QObject>
#include <vector>

#include "views/animation_driver.h"
#include "views/chart_adaptor.h"
#include "views/portrait.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;
class TForm1;

namespace velkora {
class UpDown;
}

namespace velkora::gui {

// The controls of one portrait tab.
struct PortraitWidgets {
    QComboBox* columnX = nullptr;
    QComboBox* columnY = nullptr;  // only on the Pseudo-phase tab
    QRadioButton* lsm = nullptr;
    QRadioButton* spline = nullptr;
    QGroupBox* buttons = nullptr;  // taller while "Animate" is checked
    int buttonsHeight = 0;
    int buttonsHeightAnimate = 0;
    QPushButton* construct = nullptr;
    QPushButton* pause = nullptr;
    QPushButton* abort = nullptr;
    QLabel* degreeCaption = nullptr;  // "LSM degree"
    UpDown* degree = nullptr;
    QLabel* degreeLabel = nullptr;
    QCheckBox* animate = nullptr;
    QSlider* speed = nullptr;
    QLabel* speedLabel = nullptr;
    QProgressBar* progress = nullptr;
    QCustomPlot* chart = nullptr;
    QLabel* verticalLabel = nullptr;
    QLabel* horizontalLabel = nullptr;
    QLabel* redLabel = nullptr;
    QLabel* blueLabel = nullptr;
    QCustomPlot* companion = nullptr;
    QGroupBox* properties = nullptr;
    QTimer* timer = nullptr;
    // Names and colour of the chart series.
    const char* portraitName = "";
    QColor portraitColour;
    const char* redName = "";
    const char* blueName = "";
};

class PortraitView : public QObject {
  public:
    PortraitView(PortraitKind kind, const PortraitWidgets& widgets, TForm1& form);
    // The other portrait tab, whose Construct this one disables and enables again.
    void setOther(PortraitView* other) { other_ = other; }

    const PortraitWidgets& widgets() const { return w_; }
    Portrait& portrait() { return portrait_; }
    bool animating() const { return portrait_.animating(); }
    AnimationDriver& animation() { return *animation_; }
    ChartZoom& zoom() { return *zoom_; }
    CurveSeries& trajectory() { return *trajectory_; }
    GraphSeries& red() { return *red_; }
    GraphSeries& blue() { return *blue_; }

    void construct();
    AnimationStep tick();
    // The end of the animation, after its last tick.
    void finish();
    void togglePause();
    void abort();
    void animateChecked(bool checked);
    void smoothingChosen(Smoothing chosen);
    void showDegree();
    void speedChanged(int position);
    // Zooming hides the axes and their captions; undoing the zoom shows them again.
    void showAxes(bool shown);
    void setCompanionShown(bool shown);
    bool companionShown() const;

  private:
    Smoothing checkedSmoothing() const;
    PortraitChoice choice() const;
    // The column of the selector through the window's CM; false when it held no number.
    bool readColumn(QComboBox* selector, std::vector<double>& column);
    void present(const PortraitControls& c);
    void show(const PortraitOutcome& out);
    void clearLabels();

    PortraitKind kind_;
    PortraitWidgets w_;
    TForm1& form_;
    PortraitView* other_ = nullptr;
    Chart* chart_;
    Chart* companionChart_;
    ChartZoom* zoom_;
    CurveSeries* trajectory_;
    GraphSeries* red_;
    GraphSeries* blue_;
    Portrait portrait_;
    AnimationDriver* animation_;
};

}  // namespace velkora::gui
