#include "views/five_schedules_tab.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "views/animation_driver.h"
#include "views/chart_navigation.h"
#include "views/chart_readout.h"
#include "views/chart_scales.h"
#include "views/column_reader.h"
#include "views/controls.h"
#include "views/local_smoothing.h"
#include "views/locale_format.h"
#include "views/qcustomplot_include.h"
#include "views/tab_widgets.h"

namespace velkora::gui {

namespace {

using C = FiveControl;

constexpr double kLimit = 1.02;
constexpr int kSeriesPerChart = 6;
// The margins around each chart's plot area are fixed, so that the five plot areas stand
// exactly above one another whatever the charts show.
const QMargins kPlotMargins(8, 6, 8, 6);
constexpr int kScaledLeftMargin = 64;
constexpr int kScaledBottomMargin = 34;

// Each chart is framed on all four sides; its value axis has no labels.
void setUpStackedChart(QCustomPlot* plot) {
    setUpIndexChart(plot, kLimit);
    plot->yAxis->setTickLabels(false);
    plot->axisRect()->setAutoMargins(QCP::msNone);
    plot->axisRect()->setMargins(kPlotMargins);
    frameAxisRect(plot);
}

}  // namespace

FiveSchedulesTab::FiveSchedulesTab(ViewBoard& board, const ColumnReader& columns, QWidget* parent)
    : QWidget(parent), board_(board), columns_(columns) {
    setObjectName(QStringLiteral("TabSheet5"));
    createControls();
    createCharts();
    Timer4 = timer(this, "Timer4", 1);
    Timer5 = timer(this, "Timer5", 1);
    pointsAnimation_ = new AnimationDriver(Timer4, TrackBar4, ProgressBar4, Button10, this);
    splineAnimation_ = new AnimationDriver(Timer5, TrackBar4, ProgressBar4, Button10, this);
    board_.join(View::FiveSchedules, *five_);
    bindConstruct(Button9, board_, View::FiveSchedules);
    connectHandlers();
}

FiveSchedulesTab::~FiveSchedulesTab() = default;

void FiveSchedulesTab::createControls() {
    // The name and maximum labels lie between the panel and the charts (from 141 to 204);
    // with the charts' left edge at 139 the charts cover them.
    const char* pairNames[kSlots][2] = {{"Label6", "Label7"},
                                        {"Label24", "Label25"},
                                        {"Label26", "Label27"},
                                        {"Label28", "Label29"},
                                        {"Label30", "Label31"}};
    for (int k = 0; k < kSlots; ++k) {
        nameLabels_[k] = clickLabel(this, pairNames[k][0], QRect(141, k * 60, 62, 22));
        maxLabels_[k] = clickLabel(this, pairNames[k][1], QRect(141, k * 60 + 25, 62, 22));
    }
    const char* chartNames[kSlots] = {"Chart4", "Chart5", "Chart6", "Chart7", "Chart8"};
    for (int k = 0; k < kSlots; ++k) {
        charts_[k] = chart(this, chartNames[k], kLimit);
        charts_[k]->move(chartsLeft_, k == 0 ? -1 : k * 60);
    }

    const char* selectorNames[kSlots] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8",
                                         "ComboBox9"};
    for (int k = 0; k < kSlots; ++k)
        selectors_[k] = comboBox(this, selectorNames[k], 0, 27 * k, kPanelWidth);
    int y = selectors_[kSlots - 1]->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(this, GroupBox8, "GroupBox8", y,
                       {{&RadioButton8, "RadioButton8", "No"},
                        {&RadioButton9, "RadioButton9", "LSM"},
                        {&RadioButton10, "RadioButton10", "Spline"}},
                       1, local_);

    GroupBox9 = groupBox(this, "GroupBox9", QString(), QRect(0, y, kPanelWidth, 140));
    QWidget* g = GroupBox9;
    Button9 = button(g, "Button9", QStringLiteral("Construct"), QRect(4, kRow1, 129, kButtonHeight),
                     false);
    Button10 =
        button(g, "Button10", QStringLiteral("Stop"), QRect(4, kRow2, 66, kButtonHeight), false);
    Button11 =
        button(g, "Button11", QStringLiteral("Abort"), QRect(72, kRow2, 61, kButtonHeight), false);
    Label17 = label(g, "Label17", QStringLiteral("LSM degree"), QRect(6, kRow3, 88, kLineHeight));
    UpDown4 = upDown(g, "UpDown4", QRect(96, kRow3 - 1, 17, 21));
    Label19 = label(g, "Label19", QStringLiteral("7"), QRect(117, kRow3, 16, kLineHeight));
    Label18 = label(g, "Label18", QStringLiteral("Animate"), QRect(6, kRow4, 76, kLineHeight));
    constexpr int kTrackBarTop = 97;
    TrackBar4 = trackBar(g, "TrackBar4", trackBarRect(kTrackBarTop));
    Label21 = label(g, "Label21", speedText(50), speedLabelRect(kTrackBarTop));
    ProgressBar4 = progressBar(g, "ProgressBar4", QRect(6, 122, 125, 14));
    y += 140 + kGap;

    Label20 = label(this, "Label20", QStringLiteral("T= 0 s."), QRect(2, y, kPanelWidth - 2, 26));
    QFont font = Label20->font();
    font.setPixelSize(19);
    Label20->setFont(font);
}

// Six series on each chart, in the six layer colours, named as designed (LineSeries2 to
// LineSeries31); chart k draws its column in series k, so each curve has a colour of its own.
void FiveSchedulesTab::createCharts() {
    std::array<Series*, kFiveSlots> drawing{};
    std::vector<ChartReadout*> readouts;
    for (int k = 0; k < kSlots; ++k) {
        stacked_[k] = new Chart(charts_[k]);
        readouts.push_back(new ChartReadout(*stacked_[k], ChartReadout::Kind::Time));
        navigation_[k] = new ChartNavigation(*stacked_[k], ChartNavigation::Kind::Time);
        for (int s = 0; s < kSeriesPerChart; ++s) {
            const QString name = QStringLiteral("LineSeries%1").arg(2 + kSeriesPerChart * k + s);
            GraphSeries& series = stacked_[k]->addGraph(name, layerColour(s));
            if (s == k) drawing_[k] = &series;
        }
        drawing[k] = drawing_[k];
        setUpStackedChart(charts_[k]);
        scales_[k] = new ChartScales(*stacked_[k], ChartScales::Kind::Time);
    }
    ChartReadout::link(readouts);
    ChartNavigation::link({navigation_.begin(), navigation_.end()});
    five_.emplace(drawing);
}

void FiveSchedulesTab::connectHandlers() {
    for (AnimationDriver* driver : {pointsAnimation_, splineAnimation_}) {
        driver->setTick([this] { return timerTick(); });
        driver->setFinished([this] { t45e(); });
    }
    connect(Button9, &QPushButton::clicked, this, &FiveSchedulesTab::Button9Click);
    connect(Button10, &QPushButton::clicked, this, &FiveSchedulesTab::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &FiveSchedulesTab::Button11Click);
    for (int k = 0; k < kSlots; ++k)
        for (ClickLabel* label : {nameLabels_[k], maxLabels_[k]})
            connect(label, &ClickLabel::clicked, this, [this, k] { labelClick(k); });
    connect(RadioButton8, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton8Click();
    });
    connect(RadioButton9, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton9Click();
    });
    connect(RadioButton10, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton10Click();
    });
    local_.onChosen(this, [this](Smoothing kind) { showDegreeEnabled(usesDegree(kind)); });
    connect(TrackBar4, &QSlider::valueChanged, this, &FiveSchedulesTab::TrackBar4Change);
    // The label follows every change of the degree, also one the arrows' repeat makes.
    connect(UpDown4, &UpDown::mouseDown, this, &FiveSchedulesTab::UpDown4MouseDown);
    connect(UpDown4, &UpDown::positionChanged, this, &FiveSchedulesTab::UpDown4MouseDown);
}

// ---- The tab's interface

void FiveSchedulesTab::setColumnNames(const QStringList& names,
                                      const std::vector<bool>& textColumns) {
    for (QComboBox* selector : selectors_) showColumnNames(selector, names, true, textColumns);
}

void FiveSchedulesTab::layOut() {
    const int chartWidth = width() - chartsLeft_;
    const int h = height() / kSlots;
    for (int k = 0; k < kSlots; ++k) {
        // The first chart keeps its top of -1; the others follow one pixel apart.
        const int top = k == 0 ? charts_[0]->y() : k * h + (k - 1);
        charts_[k]->setGeometry(chartsLeft_, top, chartWidth, h);
        nameLabels_[k]->move(nameLabels_[k]->x(), top);
        maxLabels_[k]->move(maxLabels_[k]->x(), top + 25);
    }
}

void FiveSchedulesTab::setChartsLeft(int left) {
    chartsLeft_ = left;
    layOut();
}

void FiveSchedulesTab::construct() { Button9->click(); }

void FiveSchedulesTab::abort() {
    if (animating()) Button11Click();
}

void FiveSchedulesTab::setLineWidth(int width) {
    for (GraphSeries* series : drawing_) series->setLineWidth(width);
}

void FiveSchedulesTab::setTimeShown(bool shown) { Label20->setVisible(shown); }

void FiveSchedulesTab::setViewScales(const ViewScales& scales) {
    five_->setNormalisation(scales.normalisation);
    const bool changed = scales.scales != viewScales_.scales;
    viewScales_ = scales;
    if (!changed) return;
    for (int k = 0; k < kSlots; ++k) scales_[k]->setOn(scales.scales);
    placeScales();
}

// Room for the values' numbers left of every chart, so that the five plot areas still stand
// above one another, and for the times under the lowest chart that shows a column.
void FiveSchedulesTab::placeScales() {
    for (int k = 0; k < kSlots; ++k) {
        QMargins margins = kPlotMargins;
        if (viewScales_.scales) margins.setLeft(kScaledLeftMargin);
        if (viewScales_.scales && k == lowestUsed_) margins.setBottom(kScaledBottomMargin);
        charts_[k]->axisRect()->setMargins(margins);
        scales_[k]->setTimeNumbers(k == lowestUsed_);
        stacked_[k]->repaint();
    }
}

void FiveSchedulesTab::fitValueAxis(int k) {
    const auto extent = five_->extent(static_cast<std::size_t>(k));
    ValueRange range{-kLimit, kLimit};
    if (extent && viewScales_.normalisation == Normalisation::Measured)
        range = measuredRange(extent->lower, extent->upper);
    charts_[k]->yAxis->setRange(range.lower, range.upper);
}

QList<QWidget*> FiveSchedulesTab::pictureWidgets() const {
    QList<QWidget*> widgets;
    for (int k = 0; k < kSlots; ++k) widgets << nameLabels_[k] << maxLabels_[k] << charts_[k];
    return widgets;
}

// ---- Handlers

void FiveSchedulesTab::Button9Click() {
    present(FiveSchedules::beginConstruct());
    const FiveColumns columns = readRestoringOnError(
        [this] { return readColumns(); }, [this] { present(FiveSchedules::endControls()); });
    const FiveOutcome out = readRestoringOnError(
        [&] {
            return five_->construct(columns, checkedSmoothing(), UpDown4->position(),
                                    numberFormatFromLocale(), local_.window->value(),
                                    columns_.timeBase());
        },
        [this] { present(FiveSchedules::endControls()); });
    present(out.controls);
    if (!out.chosen) return;
    g5abort();
    showOutcome(out);
    if (!out.animated) return;
    animation().resetPauseCaption();
    animation().start();
}

void FiveSchedulesTab::Button10Click() {
    if (animating()) animation().togglePause();
}

void FiveSchedulesTab::Button11Click() {
    if (!animating()) return;
    animation().finish();
    present(five_->abort());
    animation().resetPauseCaption();
    Label20->setText(qText(durationText(0)));
    g5abort();
    hideTimeGrids();
}

AnimationStep FiveSchedulesTab::timerTick() {
    const FiveTick tick = five_->tick();
    if (!tick.timeText.empty()) Label20->setText(qText(tick.timeText));
    return tick.step;
}

void FiveSchedulesTab::t45e() {
    animation().finish();
    present(FiveSchedules::endControls());
}

void FiveSchedulesTab::g5abort() {
    for (int k = 0; k < kSlots; ++k) {
        for (ClickLabel* label : {nameLabels_[k], maxLabels_[k]}) {
            label->clear();
            label->setToolTip(QString());
        }
        labelled_[k] = {};
    }
}

// An empty chart shows no time grid: the aborted run's would stand over nothing.
void FiveSchedulesTab::hideTimeGrids() {
    for (int k = 0; k < kSlots; ++k) {
        charts_[k]->xAxis->grid()->setVisible(false);
        stacked_[k]->repaint();
    }
}

// A plain box: no icon, one OK button, the name and the maximum whole.
void FiveSchedulesTab::labelClick(int k) {
    const std::string message = fiveLabelMessage(labelled_[k].name, labelled_[k].maximum);
    QMessageBox box(QMessageBox::NoIcon, window()->windowTitle(), qText(message), QMessageBox::Ok,
                    this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void FiveSchedulesTab::RadioButton8Click() { showDegreeEnabled(false); }
void FiveSchedulesTab::RadioButton9Click() { showDegreeEnabled(true); }
void FiveSchedulesTab::RadioButton10Click() { showDegreeEnabled(false); }

void FiveSchedulesTab::TrackBar4Change(int position) {
    pointsAnimation_->applySpeed();
    splineAnimation_->applySpeed();
    Label21->setText(speedText(position));
}

void FiveSchedulesTab::UpDown4MouseDown() {
    Label19->setText(QString::number(UpDown4->position()));
}

// ---- Helpers

Smoothing FiveSchedulesTab::checkedSmoothing() const {
    if (const auto local = local_.checked()) return *local;
    if (RadioButton10->isChecked()) return Smoothing::Spline;
    if (RadioButton8->isChecked()) return Smoothing::None;
    return Smoothing::Lsm;
}

FiveColumns FiveSchedulesTab::readColumns() const {
    FiveColumns columns;
    for (int k = 0; k < kSlots; ++k) {
        const int item = selectors_[k]->currentIndex();
        if (item < 1) continue;  // the empty entry (or none): no column
        columns[k] = FiveColumn{selectors_[k]->currentText().toStdString(), {}};
        if (auto series = columns_.read(item - 1)) {
            columns[k]->values = std::move(series->values);
            columns[k]->unit = std::move(series->unit);
            columns[k]->samples = std::move(series->samples);
        }
    }
    return columns;
}

void FiveSchedulesTab::showOutcome(const FiveOutcome& out) {
    // A range of 0..0 would turn the bar into a busy indicator, and the charts would refuse it.
    ProgressBar4->setMaximum(std::max(out.progressMaximum, 1));
    lowestUsed_ = kSlots - 1;
    while (lowestUsed_ > 0 && !out.slots[static_cast<std::size_t>(lowestUsed_)].used) --lowestUsed_;
    placeScales();
    for (int k = 0; k < kSlots; ++k) {
        const FiveSlotView& slot = out.slots[k];
        if (!slot.used) {
            navigation_[k]->rememberHome();
            continue;
        }
        showSlotLabels(k, slot);
        charts_[k]->xAxis->setRange(0, std::max(slot.axisMaximum, 1.0));
        charts_[k]->xAxis->grid()->setVisible(true);
        fitValueAxis(k);
        navigation_[k]->rememberHome();
        stacked_[k]->repaint();
    }
}

// The name is drawn cut short with "…" where it is too wide. A maximum is never cut: the general
// form where it fits, else four significant digits, in a smaller font if even they do not fit.
// The tool tips hold both texts whole.
void FiveSchedulesTab::showSlotLabels(int k, const FiveSlotView& slot) {
    labelled_[k] = slot;
    const QString name = qText(slot.name);
    const QString maximum = qText(slot.maximum);
    nameLabels_[k]->setText(name);
    QFont font = maxLabels_[k]->font();
    font.setPixelSize(kClickLabelPixels);
    const bool wholeFits =
        QFontMetrics(font).horizontalAdvance(maximum) <= maxLabels_[k]->contentsRect().width();
    setFittingText(maxLabels_[k], wholeFits ? maximum : qText(slot.shortMaximum), font);
    nameLabels_[k]->setToolTip(Qt::convertFromPlainText(name));
    maxLabels_[k]->setToolTip(Qt::convertFromPlainText(maximum));
}

void FiveSchedulesTab::present(const FiveControls& c) {
    if (c[C::Construct]) board_.setConstructEnabled(View::FiveSchedules, *c[C::Construct]);
    if (c[C::OtherConstructs]) {
        for (View view : {View::Schedule, View::Phase, View::PseudoPhase})
            board_.offerConstruct(view, *c[C::OtherConstructs], View::FiveSchedules);
    }
    if (c[C::Language]) board_.setLanguageEnabled(*c[C::Language], View::FiveSchedules);
    for (QComboBox* selector : selectors_) applyEnabled(selector, c[C::Selectors]);
    for (QRadioButton* r : {RadioButton8, RadioButton9, RadioButton10})
        applyEnabled(r, c[C::Smoothing]);
    for (QRadioButton* r : local_.buttons()) applyEnabled(r, c[C::Smoothing]);
    local_.follow(checkedSmoothing(), RadioButton8->isEnabled());
    applyEnabled(Button10, c[C::Pause]);
    applyEnabled(Button11, c[C::Abort]);
}

void FiveSchedulesTab::showDegreeEnabled(bool enabled) {
    local_.follow(checkedSmoothing(), RadioButton8->isEnabled());
    UpDown4->setEnabled(enabled);
    for (QLabel* label : {Label17, Label19})
        setTextColour(label, enabled ? QColor(Qt::black) : kDegreeGrey);
}

AnimationDriver& FiveSchedulesTab::animation() const {
    return five_->splineMode() ? *splineAnimation_ : *pointsAnimation_;
}

void FiveSchedulesTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Label21->setText(speedText(TrackBar4->value()));
    QWidget::changeEvent(event);
}

}  // namespace velkora::gui
