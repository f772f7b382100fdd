// The "Phase portrait" and "Pseudo-phase portait" tabs: their charts, and their handlers as
// methods of the main window. The handlers read the tab's controls, let Portrait decide, and
// show what it decided; both tabs run through one PortraitView.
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
#include <algorithm>

#include "app/controls.h"
#include "app/main_window.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_view.h"

namespace velkora::gui {

namespace {

constexpr double kLimit = 1.01;
constexpr int kMargin = 12;
const QColor kDegreeGrey(0x80, 0x80, 0x80);

QString qText(const std::string& s) { return QString::fromStdString(s); }

void setEnabled(QWidget* w, const std::optional<bool>& state) {
    if (w && state) w->setEnabled(*state);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// A line along one edge of the axis rect, in its ratio coordinates.
void frameEdge(QCustomPlot* plot, double x0, double y0, double x1, double y1) {
    auto* line = new QCPItemLine(plot);
    line->setClipToAxisRect(false);
    line->start->setType(QCPItemPosition::ptAxisRectRatio);
    line->end->setType(QCPItemPosition::ptAxisRectRatio);
    line->start->setCoords(x0, y0);
    line->end->setCoords(x1, y1);
}

// The portrait's square: both axes fixed at -1.01..1.01 and drawn through the middle without
// labels, the rect framed on all sides. The margins are fixed, so moving the axes inwards does
// not change the layout. The legend (hidden until the Options window shows it) sits at the top.
void setUpPortraitChart(QCustomPlot* plot) {
    QCPAxisRect* rect = plot->axisRect();
    rect->setAutoMargins(QCP::msNone);
    rect->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        axis->setRange(-kLimit, kLimit);
        axis->setTickLabels(false);
        axis->setLayer(QStringLiteral("grid"));
    }
    QObject::connect(plot, &QCustomPlot::afterLayout, plot, [plot] {
        plot->xAxis->setOffset(-plot->axisRect()->height() / 2);
        plot->yAxis->setOffset(-plot->axisRect()->width() / 2);
    });
    for (QCPAxis* axis : {plot->xAxis2, plot->yAxis2}) {
        axis->setVisible(true);
        axis->setTicks(false);
        axis->setTickLabels(false);
    }
    frameEdge(plot, 0, 1, 1, 1);
    frameEdge(plot, 0, 0, 0, 1);
    plot->legend->setVisible(false);
    rect->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignHCenter);
}

// The companion chart: values fixed at -1.01..1.01 with dashed grid lines, the point index
// along the bottom without labels, ticks or grid.
void setUpCompanionChart(QCustomPlot* plot) {
    plot->yAxis->setRange(-kLimit, kLimit);
    plot->yAxis->grid()->setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0, Qt::DashLine));
    plot->xAxis->setTicks(false);
    plot->xAxis->setTickLabels(false);
    plot->xAxis->grid()->setVisible(false);
    plot->legend->setVisible(false);
}

}  // namespace

PortraitView::PortraitView(PortraitKind kind, const PortraitWidgets& widgets, TForm1& form)
    : QObject(&form),
      kind_(kind),
      w_(widgets),
      form_(form),
      chart_(new Chart(widgets.chart)),
      companionChart_(new Chart(widgets.companion)),
      zoom_(new ChartZoom(widgets.chart, -kLimit, kLimit, -kLimit, kLimit)),
      trajectory_(
          &chart_->addCurve(QString::fromLatin1(widgets.portraitName), widgets.portraitColour)),
      red_(&companionChart_->addGraph(QString::fromLatin1(widgets.redName), Qt::red)),
      blue_(&companionChart_->addGraph(QString::fromLatin1(widgets.blueName), Qt::blue)),
      portrait_(kind, {*trajectory_, *red_, *blue_}),
      animation_(new AnimationDriver(widgets.timer, widgets.speed, widgets.progress, widgets.pause,
                                     this)) {
    setUpPortraitChart(w_.chart);
    setUpCompanionChart(w_.companion);
}

Smoothing PortraitView::checkedSmoothing() const {
    return w_.spline->isChecked() ? Smoothing::Spline : Smoothing::Lsm;
}

PortraitChoice PortraitView::choice() const {
    PortraitChoice c;
    c.columnX = w_.columnX->currentIndex();
    c.nameX = w_.columnX->currentText().toStdString();
    if (w_.columnY) {
        c.columnY = w_.columnY->currentIndex();
        c.nameY = w_.columnY->currentText().toStdString();
    }
    c.smoothing = checkedSmoothing();
    c.degree = w_.degree->position();
    c.degreeLabel = w_.degreeLabel->text().toStdString();
    return c;
}

bool PortraitView::readColumn(QComboBox* selector, std::vector<double>& column) {
    form_.session.columnError = false;
    form_.CM(selector->currentIndex());
    if (form_.session.columnError) return false;
    column = form_.session.columnData;
    return true;
}

void PortraitView::present(const PortraitControls& c) {
    using C = PortraitControl;
    setEnabled(w_.construct, c[C::Construct]);
    // Another view's Construct comes back only while that view is idle and (the Schedule) has
    // a free layer.
    const auto& other = c[C::OtherConstruct];
    if (other_ && other) setEnabled(other_->w_.construct, *other && !other_->animating());
    if (const auto& schedule = c[C::ScheduleConstruct]) {
        const ScheduleLayers& layers = form_.scheduleView->layers;
        setEnabled(form_.consGraph, *schedule && !layers.animating() && layers.hasRoom());
    }
    setEnabled(w_.animate, c[C::AnimateBox]);
    setEnabled(w_.pause, c[C::Pause]);
    setEnabled(w_.abort, c[C::Abort]);
    setEnabled(w_.lsm, c[C::Smoothing]);
    setEnabled(w_.spline, c[C::Smoothing]);
    setEnabled(w_.degree, c[C::Degree]);
    if (c[C::SaveProject]) form_.SaveProjectAction->setEnabled(*c[C::SaveProject]);
    // c.language: the Options window's "Language" group follows once that window exists.
}

void PortraitView::show(const PortraitOutcome& out) {
    // A range of 0..0 would turn the bar into a busy indicator, and the chart would refuse it.
    w_.progress->setMaximum(std::max(out.progressMaximum, 1));
    companionChart_->fixRanges(0, std::max(out.companionAxisMaximum, 1.0), -kLimit, kLimit);
    w_.verticalLabel->setText(qText(out.texts.verticalLabel));
    w_.horizontalLabel->setText(qText(out.texts.horizontalLabel));
    w_.redLabel->setText(qText(out.texts.redLabel));
    w_.blueLabel->setText(qText(out.texts.blueLabel));
}

void PortraitView::clearLabels() {
    for (QLabel* label : {w_.verticalLabel, w_.horizontalLabel, w_.redLabel, w_.blueLabel})
        label->clear();
}

void PortraitView::construct() {
    zoom_->undoZoom();
    animation_->applySpeed();
    present(portrait_.beginConstruct());
    std::vector<double> x, y;
    const bool pseudo = kind_ == PortraitKind::PseudoPhase;
    if (!readColumn(w_.columnX, x) || (pseudo && !readColumn(w_.columnY, y))) {
        present(portrait_.columnRejected(checkedSmoothing()));
        return;
    }
    const PortraitChoice c = choice();
    PortraitCurve curve = pseudo ? pseudoPhaseCurve(c.smoothing, x, y, c.degree)
                                 : phaseCurve(c.smoothing, x, c.degree);
    const bool animate = w_.animate->isChecked();
    const PortraitOutcome out =
        portrait_.construct(c, std::move(curve), animate, companionShown(), form_.numberFormat());
    show(out);
    present(out.controls);
    if (animate) {
        animation_->resetPauseCaption();
        animation_->start();
    } else {
        animation_->finish();
    }
}

AnimationStep PortraitView::tick() { return portrait_.tick(companionShown()); }

void PortraitView::finish() {
    animation_->finish();
    present(portrait_.finished(checkedSmoothing()));
}

void PortraitView::togglePause() {
    if (animating()) animation_->togglePause();
}

void PortraitView::abort() {
    if (!animating()) return;
    animation_->finish();
    present(portrait_.abort(checkedSmoothing()));
    clearLabels();
    animation_->resetPauseCaption();
}

void PortraitView::animateChecked(bool checked) {
    w_.buttons->resize(w_.buttons->width(), checked ? w_.buttonsHeightAnimate : w_.buttonsHeight);
}

void PortraitView::smoothingChosen(Smoothing chosen) {
    const bool lsm = chosen == Smoothing::Lsm;
    w_.degree->setEnabled(lsm);
    for (QLabel* label : {w_.degreeLabel, w_.degreeCaption})
        setTextColour(label, lsm ? QColor(Qt::black) : kDegreeGrey);
}

void PortraitView::showDegree() { w_.degreeLabel->setText(QString::number(w_.degree->position())); }

void PortraitView::speedChanged(int position) {
    animation_->applySpeed();
    w_.speedLabel->setText(QString::number(position) + QStringLiteral(" ms/p"));
}

void PortraitView::showAxes(bool shown) {
    w_.chart->xAxis->setVisible(shown);
    w_.chart->yAxis->setVisible(shown);
    w_.verticalLabel->setVisible(shown);
    w_.horizontalLabel->setVisible(shown);
    chart_->repaint();
}

void PortraitView::setCompanionShown(bool shown) {
    w_.companion->setVisible(shown);
    w_.properties->setVisible(shown);
    form_.FormResize();
}

bool PortraitView::companionShown() const { return !w_.companion->isHidden(); }

}  // namespace velkora::gui

using velkora::PortraitKind;
using velkora::Smoothing;
using velkora::gui::PortraitView;
using velkora::gui::PortraitWidgets;

namespace {

int lineWidth(bool fat) { return fat ? 2 : 1; }

template <typename Handler>
void onChecked(TForm1* form, QRadioButton* radio, Handler handler) {
    QObject::connect(radio, &QRadioButton::toggled, form, [form, handler](bool on) {
        if (on) (form->*handler)();
    });
}

}  // namespace

void TForm1::setUpPortraitViews() {
    PortraitWidgets phase;
    phase.columnX = ComboBox2;
    phase.lsm = RadioButton4;
    phase.spline = RadioButton5;
    phase.buttons = GroupBox1;
    phase.buttonsHeight = 94;
    phase.buttonsHeightAnimate = 142;
    phase.construct = Button5;
    phase.pause = Button3;
    phase.abort = Button4;
    phase.degreeCaption = Label3;
    phase.degree = UpDown3;
    phase.degreeLabel = Label13;
    phase.animate = CheckBox2;
    phase.speed = TrackBar2;
    phase.speedLabel = Label14;
    phase.progress = ProgressBar2;
    phase.chart = Chart2;
    phase.verticalLabel = Label1;
    phase.horizontalLabel = Label2;
    phase.redLabel = Label32;
    phase.blueLabel = Label33;
    phase.companion = Chart9;
    phase.properties = GroupBox10;
    phase.timer = Timer2;
    phase.portraitName = "Series6";
    phase.portraitColour = QColor(0x80, 0x00, 0x00);  // maroon
    phase.redName = "LineSeries32";
    phase.blueName = "LineSeries36";
    phaseView = new PortraitView(PortraitKind::Phase, phase, *this);

    PortraitWidgets pseudo;
    pseudo.columnX = ComboBox3;
    pseudo.columnY = ComboBox4;
    pseudo.lsm = RadioButton6;
    pseudo.spline = RadioButton7;
    pseudo.buttons = GroupBox4;
    pseudo.buttonsHeight = 93;
    pseudo.buttonsHeightAnimate = 138;
    pseudo.construct = Button6;
    pseudo.pause = Button8;
    pseudo.abort = Button7;
    pseudo.degreeCaption = Label8;
    pseudo.degree = UpDown1;
    pseudo.degreeLabel = Label15;
    pseudo.animate = CheckBox3;
    pseudo.speed = TrackBar3;
    pseudo.speedLabel = Label16;
    pseudo.progress = ProgressBar3;
    pseudo.chart = Chart3;
    pseudo.verticalLabel = Label22;
    pseudo.horizontalLabel = Label23;
    pseudo.redLabel = Label34;
    pseudo.blueLabel = Label35;
    pseudo.companion = Chart10;
    pseudo.properties = GroupBox11;
    pseudo.timer = Timer3;
    pseudo.portraitName = "LineSeries1";
    pseudo.portraitColour = QColor(64, 0, 0);
    pseudo.redName = "LineSeries33";
    pseudo.blueName = "LineSeries34";
    pseudoView = new PortraitView(PortraitKind::PseudoPhase, pseudo, *this);

    phaseView->setOther(pseudoView);
    pseudoView->setOther(phaseView);
    phaseView->animation().setTick([this] { return Timer2Timer(); });
    phaseView->animation().setFinished([this] { phaseView->finish(); });
    pseudoView->animation().setTick([this] { return Timer3Timer(); });
    pseudoView->animation().setFinished([this] { timerend2(); });
    phaseView->zoom().setOnZoom([this] { Chart2Zoom(); });
    phaseView->zoom().setOnUndoZoom([this] { Chart2UndoZoom(); });
    pseudoView->zoom().setOnZoom([this] { Chart3Zoom(); });
    pseudoView->zoom().setOnUndoZoom([this] { Chart3UndoZoom(); });

    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TForm1::CheckBox4Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm1::CheckBox6Click);
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm1::CheckBox7Click);
    onChecked(this, RadioButton4, &TForm1::RadioButton4Click);
    onChecked(this, RadioButton5, &TForm1::RadioButton5Click);
    // The label follows every change of the degree, also one the arrows' repeat makes, so that
    // the recorded degree (the label's text) is the one the curve was fitted with.
    connect(UpDown3, &velkora::UpDown::mouseDown, this, &TForm1::UpDown3MouseDown);
    connect(UpDown3, &velkora::UpDown::positionChanged, this, &TForm1::UpDown3MouseDown);
    connect(TrackBar2, &QSlider::valueChanged, this, &TForm1::TrackBar2Change);

    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm1::CheckBox3Click);
    connect(CheckBox8, &QCheckBox::toggled, this, &TForm1::CheckBox8Click);
    connect(CheckBox9, &QCheckBox::toggled, this, &TForm1::CheckBox9Click);
    connect(CheckBox10, &QCheckBox::toggled, this, &TForm1::CheckBox10Click);
    onChecked(this, RadioButton6, &TForm1::RadioButton6Click);
    onChecked(this, RadioButton7, &TForm1::RadioButton7Click);
    connect(UpDown1, &velkora::UpDown::mouseDown, this, &TForm1::UpDown1MouseDown);
    connect(UpDown1, &velkora::UpDown::positionChanged, this, &TForm1::UpDown1MouseDown);
    connect(TrackBar3, &QSlider::valueChanged, this, &TForm1::TrackBar3Change);
}

// ---- Phase portrait

void TForm1::Button5Click() { phaseView->construct(); }
void TForm1::Button3Click() { phaseView->togglePause(); }
void TForm1::Button4Click() { phaseView->abort(); }
velkora::AnimationStep TForm1::Timer2Timer() { return phaseView->tick(); }
void TForm1::CheckBox2Click(bool checked) { phaseView->animateChecked(checked); }
// The Options window's "Phase portrait" line type follows "Fat portait" once it exists.
void TForm1::CheckBox4Click(bool checked) {
    phaseView->trajectory().setLineWidth(lineWidth(checked));
}
void TForm1::CheckBox6Click(bool checked) { phaseView->red().setLineWidth(lineWidth(checked)); }
void TForm1::CheckBox7Click(bool checked) { phaseView->blue().setLineWidth(lineWidth(checked)); }
void TForm1::RadioButton4Click() { phaseView->smoothingChosen(Smoothing::Lsm); }
void TForm1::RadioButton5Click() { phaseView->smoothingChosen(Smoothing::Spline); }
void TForm1::UpDown3MouseDown() { phaseView->showDegree(); }
void TForm1::TrackBar2Change(int position) { phaseView->speedChanged(position); }
void TForm1::Chart2Zoom() { phaseView->showAxes(false); }
void TForm1::Chart2UndoZoom() { phaseView->showAxes(true); }

// ---- Pseudo-phase portrait

void TForm1::Button6Click() { pseudoView->construct(); }
void TForm1::Button8Click() { pseudoView->togglePause(); }
void TForm1::Button7Click() { pseudoView->abort(); }
velkora::AnimationStep TForm1::Timer3Timer() { return pseudoView->tick(); }
void TForm1::timerend2() { pseudoView->finish(); }
void TForm1::CheckBox3Click(bool checked) { pseudoView->animateChecked(checked); }
// The Options window's "Pseudo-phase portait" line type follows "Fat portait" once it exists.
void TForm1::CheckBox8Click(bool checked) {
    pseudoView->trajectory().setLineWidth(lineWidth(checked));
}
void TForm1::CheckBox9Click(bool checked) { pseudoView->red().setLineWidth(lineWidth(checked)); }
void TForm1::CheckBox10Click(bool checked) { pseudoView->blue().setLineWidth(lineWidth(checked)); }
void TForm1::RadioButton6Click() { pseudoView->smoothingChosen(Smoothing::Lsm); }
void TForm1::RadioButton7Click() { pseudoView->smoothingChosen(Smoothing::Spline); }
void TForm1::UpDown1MouseDown() { pseudoView->showDegree(); }
void TForm1::TrackBar3Change(int position) { pseudoView->speedChanged(position); }
void TForm1::Chart3Zoom() { pseudoView->showAxes(false); }
void TForm1::Chart3UndoZoom() { pseudoView->showAxes(true); }

// ---- Both

void TForm1::ClearC2C3() {
    // A portrait being animated ends first, as its Abort would end it, so that no later tick
    // draws a construction of the previous table.
    for (PortraitView* view : {phaseView, pseudoView}) view->abort();
    phaseView->portrait().clearPortrait();
    pseudoView->portrait().clearPortrait();
    Label1->clear();
    Label2->clear();
}

void TForm1::showPhaseSchedules(bool shown) { phaseView->setCompanionShown(shown); }
void TForm1::showPseudoPhaseSchedules(bool shown) { pseudoView->setCompanionShown(shown); }
