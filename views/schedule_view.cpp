// The "Schedule" tab: its handlers as methods of the main window. They read the tab's
// controls, let ScheduleLayers decide, and show what it decided.
#include "views/schedule_view.h"

#include "views/portrait_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "app/controls.h"
#include "app/main_window.h"

using velkora::ScheduleChoice;
using velkora::ScheduleControls;
using velkora::ScheduleLayers;
using velkora::Smoothing;

namespace velkora::gui {

ScheduleView::ScheduleView(QCustomPlot* chartWidget, QTimer* timer, QAbstractSlider* speed,
                           QProgressBar* progress, QObject* pauseControl, QObject* parent)
    : QObject(parent),
      chart(new ScheduleChart(chartWidget)),
      layers(chart->slots()),
      animation(new AnimationDriver(timer, speed, progress, pauseControl, this)) {}

}  // namespace velkora::gui

namespace {

constexpr int kButtonsHeight = 102;
constexpr int kButtonsHeightAnimate = 149;
constexpr int kInfoShift = 48;
const QColor kDegreeGrey(0x80, 0x80, 0x80);

QString qText(const std::string& s) { return QString::fromStdString(s); }

Smoothing checkedSmoothing(const TForm1& f) {
    if (f.RadioButton2->isChecked()) return Smoothing::Spline;
    if (f.RadioButton3->isChecked()) return Smoothing::None;
    return Smoothing::Lsm;
}

ScheduleChoice scheduleChoice(const TForm1& f) {
    ScheduleChoice c;
    c.column = f.ComboBox1->currentIndex();
    c.columnName = f.ComboBox1->currentText().toStdString();
    c.smoothing = checkedSmoothing(f);
    c.derivative = f.CheckBox5->isChecked();
    c.degree = f.UpDown2->position();
    c.degreeLabel = f.Label11->text().toStdString();
    return c;
}

void setEnabled(QWidget* w, const std::optional<bool>& state) {
    if (state) w->setEnabled(*state);
}

void setEnabled(QAction* a, const std::optional<bool>& state) {
    if (state) a->setEnabled(*state);
}

// Shows the enabled states the layers decided; controls they left unset stay as they are.
void present(TForm1& f, const ScheduleControls& c) {
    using C = velkora::ScheduleControl;
    setEnabled(f.consGraph, c[C::Construct]);
    setEnabled(f.CheckBox1, c[C::AnimateBox]);
    setEnabled(f.SSAction, c[C::Pause]);
    setEnabled(f.AbortAction, c[C::Abort]);
    for (QRadioButton* r : {f.RadioButton3, f.RadioButton1, f.RadioButton2})
        setEnabled(r, c[C::Smoothing]);
    setEnabled(f.UpDown2, c[C::Degree]);
    setEnabled(f.CheckBox5, c[C::Derivative]);
    setEnabled(f.ClearAction, c[C::Clear]);
    setEnabled(f.UndoAction, c[C::Undo]);
    setEnabled(f.RedoAction, c[C::Redo]);
    setEnabled(f.SaveProjectAction, c[C::SaveProject]);
    // The end of a Schedule animation frees the Phase portrait's Construct, unless that
    // portrait is animating itself: a click then would restart it halfway.
    if (!(f.phaseView && f.phaseView->animating())) setEnabled(f.Button5, c[C::PhaseConstruct]);
    f.session.layerCount = f.scheduleView->layers.layerCount();
}

velkora::ProjectRecordRef projectRecord(TForm1& f) {
    return {f.session.projectRecord, f.session.dbOpened};
}

}  // namespace

void TForm1::setUpScheduleView() {
    scheduleView =
        new velkora::gui::ScheduleView(Chart1, Timer1, TrackBar1, ProgressBar1, SSAction, this);
    velkora::gui::AnimationDriver& animation = *scheduleView->animation;
    animation.setTick([this] { return Timer1Timer(); });
    animation.setFinished([this] {
        timerend();
        present(*this, scheduleView->layers.layerFinished());
    });
    scheduleView->chart->zoom().setOnZoom([this] { Chart1Zoom(); });
    scheduleView->chart->zoom().setOnUndoZoom([this] { Chart1UndoZoom(); });

    connect(consGraph, &QPushButton::clicked, this, &TForm1::consGraphClick);
    connect(SSAction, &QAction::triggered, this, &TForm1::SSActionExecute);
    connect(AbortAction, &QAction::triggered, this, &TForm1::AbortActionExecute);
    connect(UndoAction, &QAction::triggered, this, &TForm1::UndoActionExecute);
    connect(RedoAction, &QAction::triggered, this, &TForm1::RedoActionExecute);
    connect(ClearAction, &QAction::triggered, this, &TForm1::ClearActionExecute);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    // The label follows every change of the degree, also one the arrows' repeat makes, so that
    // the recorded degree (the label's text) is always the one the curve was fitted with.
    connect(UpDown2, &velkora::UpDown::mouseDown, this, &TForm1::UpDown2MouseDown);
    connect(UpDown2, &velkora::UpDown::positionChanged, this, &TForm1::UpDown2MouseDown);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton2Click();
    });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton3Click();
    });
}

void TForm1::consGraphClick() {
    ScheduleLayers& layers = scheduleView->layers;
    const auto begun = layers.beginConstruct();
    if (!begun) return;  // the layer being animated, or a full chart, has the last word
    session.columnError = false;
    scheduleView->chart->zoom().undoZoom();
    scheduleView->animation->applySpeed();
    present(*this, *begun);
    CM(ComboBox1->currentIndex());
    std::optional<velkora::ColumnSeries> column;
    if (!session.columnError)
        column = velkora::ColumnSeries{session.columnData, session.columnAbsMax};
    const bool animate = CheckBox1->isChecked();
    const velkora::ConstructOutcome out = layers.construct(scheduleChoice(*this), column, animate,
                                                           projectRecord(*this), numberFormat());
    if (out.drawn) {
        ProgressBar1->setMaximum(out.info.progressMaximum);
        Label5->setText(qText(out.info.durationText));
        Label4->setText(qText(out.info.maximumText));
    }
    present(*this, out.controls);
    if (out.animated) scheduleView->animation->start();
}

velkora::AnimationStep TForm1::Timer1Timer() {
    const velkora::ScheduleTick tick = scheduleView->layers.tick();
    Label5->setText(qText(tick.timeText));
    return tick.step;
}

void TForm1::timerend() {
    scheduleView->animation->finish();
    present(*this, scheduleView->layers.endOfAnimation(checkedSmoothing(*this)));
}

void TForm1::SSActionExecute() {
    if (scheduleView->layers.animating()) scheduleView->animation->togglePause();
}

void TForm1::AbortActionExecute() {
    if (!scheduleView->layers.animating()) return;
    timerend();
    for (QLabel* label : {Label4, Label5, Label1, Label2}) label->clear();
    present(*this, scheduleView->layers.abort(projectRecord(*this)));
    scheduleView->animation->resetPauseCaption();
}

void TForm1::UndoActionExecute() {
    present(*this, scheduleView->layers.undo(projectRecord(*this)));
}

void TForm1::RedoActionExecute() {
    const ScheduleLayers& layers = scheduleView->layers;
    if (!layers.canRedo()) return;
    const ScheduleChoice last = *layers.last();
    CheckBox1->setChecked(false);
    QRadioButton* smoothing = last.smoothing == Smoothing::Lsm      ? RadioButton1
                              : last.smoothing == Smoothing::Spline ? RadioButton2
                                                                    : RadioButton3;
    smoothing->setChecked(true);
    CheckBox5->setChecked(last.derivative);
    ComboBox1->setCurrentIndex(last.column);
    UpDown2->setPosition(last.degree);
    Label11->setText(QString::number(last.degree));
    consGraphClick();
    present(*this, ScheduleLayers::redoDone());
}

void TForm1::ClearActionExecute() {
    if (scheduleView->layers.animating()) return;
    present(*this, scheduleView->layers.clear(session.projectRecord));
    Label4->clear();
    Label5->clear();
}

void TForm1::CheckBox1Click(bool checked) {
    GroupBox2->resize(GroupBox2->width(), checked ? kButtonsHeightAnimate : kButtonsHeight);
    GroupBox3->move(GroupBox3->x(), GroupBox3->y() + (checked ? kInfoShift : -kInfoShift));
}

void TForm1::TrackBar1Change(int position) {
    scheduleView->animation->applySpeed();
    Label12->setText(QString::number(position) + QStringLiteral(" ms/p"));
}

void TForm1::UpDown2MouseDown() { Label11->setText(QString::number(UpDown2->position())); }

namespace {

void showSmoothingChoice(TForm1& f, Smoothing chosen) {
    ScheduleControls c = velkora::smoothingControlsFor(chosen);
    c[velkora::ScheduleControl::Smoothing].reset();  // the buttons themselves stay as they are
    present(f, c);
    if (chosen == Smoothing::None) f.CheckBox5->setChecked(false);
    QPalette palette = f.Label11->palette();
    palette.setColor(QPalette::WindowText,
                     chosen == Smoothing::Lsm ? QColor(Qt::black) : kDegreeGrey);
    f.Label11->setPalette(palette);
}

}  // namespace

void TForm1::RadioButton1Click() { showSmoothingChoice(*this, Smoothing::Lsm); }
void TForm1::RadioButton2Click() { showSmoothingChoice(*this, Smoothing::Spline); }
void TForm1::RadioButton3Click() { showSmoothingChoice(*this, Smoothing::None); }

void TForm1::Chart1Zoom() { scheduleView->chart->setTimeAxisVisible(false); }
void TForm1::Chart1UndoZoom() { scheduleView->chart->setTimeAxisVisible(true); }
