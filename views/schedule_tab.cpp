#include "views/schedule_tab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "views/animation_driver.h"
#include "views/chart_adaptor.h"
#include "views/column_reader.h"
#include "views/controls.h"
#include "views/local_smoothing.h"
#include "views/locale_format.h"
#include "views/qcustomplot_include.h"
#include "views/tab_widgets.h"

namespace velkora::gui {

namespace {

using C = ScheduleControl;

constexpr int kButtonsHeight = 102;
constexpr int kButtonsHeightAnimate = 149;
constexpr int kInfoShift = 48;
constexpr ValueRange kDesignedValueRange{-1.01, 1.01};

QCustomPlot* makeChart1(QWidget* tab) {
    QCustomPlot* plot = chart(tab, "Chart1", 1.01);
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    return plot;
}

}  // namespace

ScheduleTab::ScheduleTab(const Actions& actions, ViewBoard& board, const ColumnReader& columns,
                         SessionState& session, QWidget* parent)
    : QWidget(parent),
      actions_(actions),
      board_(board),
      columns_(columns),
      session_(session),
      Chart1(makeChart1(this)),
      chart_(new ScheduleChart(Chart1)),
      layers_(chart_->slots()) {
    setObjectName(QStringLiteral("TabSheet2"));
    createControls();
    Timer1 = timer(this, "Timer1", 0);
    animation_ = new AnimationDriver(Timer1, TrackBar1, ProgressBar1, actions_.pause, this);
    board_.join(View::Schedule, layers_);
    bindConstruct(consGraph, board_, View::Schedule);
    connectHandlers();
}

void ScheduleTab::createControls() {
    ComboBox1 = comboBox(this, "ComboBox1", 0, 0, kPanelWidth);
    int y = ComboBox1->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(this, GroupBox5, "GroupBox5", y,
                       {{&RadioButton3, "RadioButton3", "No"},
                        {&RadioButton1, "RadioButton1", "LSM"},
                        {&RadioButton2, "RadioButton2", "Spline"}},
                       1, local_);

    GroupBox2 = groupBox(this, "GroupBox2", QString(), QRect(0, y, kPanelWidth, kButtonsHeight));
    QWidget* g = GroupBox2;
    // Two buttons a row, each with room for its Russian caption ("Построить", "Прервать").
    consGraph = button(g, "consGraph", QStringLiteral("Construct"),
                       QRect(4, kRow1 + 2, 67, kButtonHeight), false);
    BClear = actionButton(g, "BClear", actions_.clear, QRect(73, kRow1 + 2, 61, kButtonHeight));
    BStartStop =
        actionButton(g, "BStartStop", actions_.pause, QRect(4, kRow2 + 2, 67, kButtonHeight));
    Button1 = actionButton(g, "Button1", actions_.abort, QRect(73, kRow2 + 2, 61, kButtonHeight));
    CheckBox5 = checkBox(g, "CheckBox5", QStringLiteral("Derivative"),
                         QRect(4, kRow3 + 3, 90, kLineHeight));
    UpDown2 = upDown(g, "UpDown2", QRect(96, kRow3 + 2, 17, 21));
    Label11 = label(g, "Label11", QStringLiteral("7"), QRect(117, kRow3 + 3, 16, kLineHeight));
    Label11->setToolTip(QStringLiteral("LSM degree"));
    CheckBox1 = checkBox(g, "CheckBox1", QStringLiteral("Animate:"),
                         QRect(kAnimateLeft, kRow4 + 5, kAnimateWidth, kLineHeight));
    // Below the group's height until "Animate:" makes it taller.
    constexpr int kTrackBarTop = 104;
    TrackBar1 = trackBar(g, "TrackBar1", trackBarRect(kTrackBarTop));
    Label12 = label(g, "Label12", speedText(50), speedLabelRect(kTrackBarTop));
    ProgressBar1 = progressBar(g, "ProgressBar1", QRect(6, 129, 125, 14));
    y += kButtonsHeight + kGap;

    GroupBox3 =
        groupBox(this, "GroupBox3", QStringLiteral("Schedule info"), QRect(0, y, kPanelWidth, 72));
    Label4 = label(GroupBox3, "Label4", QString(), QRect(6, 18, 127, 32));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 = label(GroupBox3, "Label5", QString(), QRect(6, 50, 127, kLineHeight));

    Button2 = button(this, "Button2", QStringLiteral("Button2"), QRect(0, y + 76, 75, 25));
    Button2->hide();

    PopupMenu1 = named(new QMenu(Chart1), "PopupMenu1");
    PopupMenu1->addActions(
        {actions_.undo, actions_.redo, actions_.clear, actions_.abort, actions_.pause});
    connect(Chart1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint& at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });
}

void ScheduleTab::connectHandlers() {
    animation_->setTick([this] { return Timer1Timer(); });
    animation_->setFinished([this] {
        timerend();
        present(layers_.layerFinished());
    });
    chart_->zoom().setOnZoom([this] { Chart1Zoom(); });
    chart_->zoom().setOnUndoZoom([this] { Chart1UndoZoom(); });

    connect(consGraph, &QPushButton::clicked, this, &ScheduleTab::consGraphClick);
    connect(actions_.pause, &QAction::triggered, this, &ScheduleTab::SSActionExecute);
    connect(actions_.abort, &QAction::triggered, this, &ScheduleTab::AbortActionExecute);
    connect(actions_.undo, &QAction::triggered, this, &ScheduleTab::UndoActionExecute);
    connect(actions_.redo, &QAction::triggered, this, &ScheduleTab::RedoActionExecute);
    connect(actions_.clear, &QAction::triggered, this, &ScheduleTab::ClearActionExecute);
    connect(CheckBox1, &QCheckBox::toggled, this, &ScheduleTab::CheckBox1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &ScheduleTab::TrackBar1Change);
    // The label follows every change of the degree, also one the arrows' repeat makes, so that
    // the recorded degree (the label's text) is always the one the curve was fitted with.
    connect(UpDown2, &UpDown::mouseDown, this, &ScheduleTab::UpDown2MouseDown);
    connect(UpDown2, &UpDown::positionChanged, this, &ScheduleTab::UpDown2MouseDown);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton2Click();
    });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton3Click();
    });
    local_.onChosen(this, [this](Smoothing kind) { showSmoothingChoice(kind); });
}

// ---- The tab's interface

void ScheduleTab::setColumnNames(const QStringList& names, const std::vector<bool>& textColumns) {
    showColumnNames(ComboBox1, names, false, textColumns);
}

void ScheduleTab::layOut() {
    Chart1->setGeometry(Chart1->x(), Chart1->y(), width() - 140, height());
}

ScheduleChoice ScheduleTab::choice() const {
    ScheduleChoice c;
    c.column = ComboBox1->currentIndex();
    c.columnName = ComboBox1->currentText().toStdString();
    c.smoothing = checkedSmoothing();
    c.derivative = CheckBox5->isChecked();
    c.degree = UpDown2->position();
    c.degreeLabel = Label11->text().toStdString();
    c.window = local_.window->value();
    return c;
}

void ScheduleTab::setChoice(const ScheduleChoice& c) {
    if (isLocal(c.smoothing)) {
        local_.check(c.smoothing);
        local_.window->setValue(c.window);
    } else {
        QRadioButton* smoothing = c.smoothing == Smoothing::Lsm      ? RadioButton1
                                  : c.smoothing == Smoothing::Spline ? RadioButton2
                                                                     : RadioButton3;
        smoothing->setChecked(true);
    }
    CheckBox5->setChecked(c.derivative);
    ComboBox1->setCurrentIndex(c.column);
    UpDown2->setPosition(c.degree);
    Label11->setText(qText(c.degreeLabel));
}

void ScheduleTab::setAnimated(bool animated) { CheckBox1->setChecked(animated); }

void ScheduleTab::construct() { consGraph->click(); }

void ScheduleTab::setLegendVisible(bool visible) {
    Chart1->legend->setVisible(visible);
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void ScheduleTab::setLineWidth(int width) { chart_->setLineWidth(width); }

void ScheduleTab::set3D(bool on) { chart_->set3D(on); }

void ScheduleTab::setViewScales(const ViewScales& scales) {
    const bool normalisationChanged = scales.normalisation != scales_.normalisation;
    if (scales.scales != scales_.scales) chart_->setScales(scales.scales);
    scales_ = scales;
    if (!normalisationChanged) return;
    layers_.setNormalisation(scales.normalisation);
    drawLayersAgain();
    fitValueAxis();
}

void ScheduleTab::drawLayersAgain() {
    if (layers_.animating() || layers_.layerCount() == 0) return;
    const std::vector<ScheduleChoice> drawn = layers_.layerChoices();
    const ScheduleChoice current = choice();
    const bool animated = CheckBox1->isChecked();
    present(layers_.clear(session_.projectRecord));
    setAnimated(false);
    for (const ScheduleChoice& c : drawn) {
        setChoice(c);
        consGraphClick();
    }
    setChoice(current);
    setAnimated(animated);
}

void ScheduleTab::fitValueAxis() {
    ValueRange range = kDesignedValueRange;
    if (const auto extent = layers_.valueExtent();
        extent && layers_.normalisation() == Normalisation::Measured)
        range = measuredRange(extent->lower, extent->upper);
    // Unchanged, the chart stays as it is, zoomed or not, as designed.
    if (range == valueRange_) return;
    valueRange_ = range;
    chart_->setValueRange(range.lower, range.upper);
}

// ---- Handlers

void ScheduleTab::consGraphClick() {
    const auto begun = layers_.beginConstruct();
    if (!begun) return;  // the layer being animated, or a full chart, has the last word
    chart_->zoom().undoZoom();
    animation_->applySpeed();
    present(*begun);
    const Smoothing smoothing = checkedSmoothing();
    auto column = readRestoringOnError([&] { return columns_.read(ComboBox1->currentIndex()); },
                                       [&] { present(ScheduleLayers::columnRejected(smoothing)); });
    // Times that the smoothing refuses give the controls back as a column without a number does.
    const ConstructOutcome out = readRestoringOnError(
        [&] {
            return layers_.construct(choice(), std::move(column), CheckBox1->isChecked(),
                                     projectRecord(), numberFormatFromLocale(),
                                     columns_.timeBase());
        },
        [&] { present(ScheduleLayers::columnRejected(smoothing)); });
    if (out.drawn) showInfo(out.info);
    present(out.controls);
    fitValueAxis();
    if (out.animated) animation_->start();
}

AnimationStep ScheduleTab::Timer1Timer() {
    const ScheduleTick tick = layers_.tick();
    Label5->setText(qText(tick.timeText));
    return tick.step;
}

void ScheduleTab::timerend() {
    animation_->finish();
    present(layers_.endOfAnimation(checkedSmoothing()));
}

void ScheduleTab::SSActionExecute() {
    if (layers_.animating()) animation_->togglePause();
}

void ScheduleTab::AbortActionExecute() {
    if (!layers_.animating()) return;
    timerend();
    Label4->clear();
    Label5->clear();
    Q_EMIT aborted();
    present(layers_.abort(projectRecord()));
    animation_->resetPauseCaption();
    fitValueAxis();
}

void ScheduleTab::UndoActionExecute() {
    present(layers_.undo(projectRecord()));
    fitValueAxis();
}

void ScheduleTab::RedoActionExecute() {
    if (!layers_.canRedo()) return;
    const ScheduleChoice last = *layers_.last();
    setAnimated(false);
    setChoice(last);
    consGraphClick();
    present(ScheduleLayers::redoDone());
}

void ScheduleTab::ClearActionExecute() {
    if (layers_.animating()) return;
    present(layers_.clear(session_.projectRecord));
    Label4->clear();
    Label5->clear();
    fitValueAxis();
}

void ScheduleTab::CheckBox1Click(bool checked) {
    GroupBox2->resize(GroupBox2->width(), checked ? kButtonsHeightAnimate : kButtonsHeight);
    GroupBox3->move(GroupBox3->x(), GroupBox3->y() + (checked ? kInfoShift : -kInfoShift));
}

void ScheduleTab::TrackBar1Change(int position) {
    animation_->applySpeed();
    Label12->setText(speedText(position));
}

void ScheduleTab::UpDown2MouseDown() { Label11->setText(QString::number(UpDown2->position())); }

void ScheduleTab::RadioButton1Click() { showSmoothingChoice(Smoothing::Lsm); }
void ScheduleTab::RadioButton2Click() { showSmoothingChoice(Smoothing::Spline); }
void ScheduleTab::RadioButton3Click() { showSmoothingChoice(Smoothing::None); }

// The time axis stays, through value 0 of the zoomed view, without labels as before.
void ScheduleTab::Chart1Zoom() { chart_->setTimeAxisVisible(true); }
void ScheduleTab::Chart1UndoZoom() { chart_->setTimeAxisVisible(true); }

// ---- Helpers

Smoothing ScheduleTab::checkedSmoothing() const {
    if (const auto local = local_.checked()) return *local;
    if (RadioButton2->isChecked()) return Smoothing::Spline;
    if (RadioButton3->isChecked()) return Smoothing::None;
    return Smoothing::Lsm;
}

ProjectRecordRef ScheduleTab::projectRecord() {
    return {session_.projectRecord, session_.dbOpened};
}

void ScheduleTab::showInfo(const ConstructInfo& info) {
    ProgressBar1->setMaximum(info.progressMaximum);
    Label5->setText(qText(info.durationText));
    setFittingText(Label4, qText(info.maximumText), GroupBox3->font());
}

void ScheduleTab::showSmoothingChoice(Smoothing chosen) {
    ScheduleControls c = smoothingControlsFor(chosen);
    c[C::Smoothing].reset();  // the buttons themselves stay as they are
    present(c);
    if (chosen == Smoothing::None) CheckBox5->setChecked(false);
    setTextColour(Label11, usesDegree(chosen) ? QColor(Qt::black) : kDegreeGrey);
}

void ScheduleTab::present(const ScheduleControls& c) {
    if (c[C::Construct]) board_.setConstructEnabled(View::Schedule, *c[C::Construct]);
    if (c[C::PhaseConstruct])
        board_.offerConstruct(View::Phase, *c[C::PhaseConstruct], View::Schedule);
    if (c[C::Language]) board_.setLanguageEnabled(*c[C::Language], View::Schedule);
    if (c[C::SaveProject]) Q_EMIT saveProjectAvailable(*c[C::SaveProject]);
    applyEnabled(CheckBox1, c[C::AnimateBox]);
    for (QRadioButton* r : {RadioButton3, RadioButton1, RadioButton2})
        applyEnabled(r, c[C::Smoothing]);
    for (QRadioButton* r : local_.buttons()) applyEnabled(r, c[C::Smoothing]);
    local_.follow(checkedSmoothing(), RadioButton1->isEnabled());
    applyEnabled(UpDown2, c[C::Degree]);
    applyEnabled(CheckBox5, c[C::Derivative]);
    applyEnabled(actions_.pause, c[C::Pause]);
    applyEnabled(actions_.abort, c[C::Abort]);
    applyEnabled(actions_.clear, c[C::Clear]);
    applyEnabled(actions_.undo, c[C::Undo]);
    applyEnabled(actions_.redo, c[C::Redo]);
}

std::optional<ScheduleTab::KeysInSight> ScheduleTab::keysInSight() const {
    for (int i = 0; i < kScheduleSlots; ++i) {
        const GraphSeries& layer = chart_->slot(i);
        if (layer.count() == 0) continue;
        const SeriesUnits& units = layer.units();
        const QCPRange shown = Chart1->xAxis->range();
        return KeysInSight{units.keyKind, units.key(shown.lower), units.key(shown.upper)};
    }
    return std::nullopt;
}

void ScheduleTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Label12->setText(speedText(TrackBar1->value()));
    QWidget::changeEvent(event);
}

}  // namespace velkora::gui
