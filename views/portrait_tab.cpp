#include "views/portrait_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "views/animation_driver.h"
#include "views/chart_adaptor.h"
#include "views/chart_readout.h"
#include "views/chart_scales.h"
#include "views/column_reader.h"
#include "views/controls.h"
#include "views/local_smoothing.h"
#include "views/locale_format.h"
#include "views/qcustomplot_include.h"
#include "views/tab_widgets.h"
#include "views/trajectory_ends.h"

namespace velkora::gui {

// The designed names, captions and sizes of a portrait tab.
struct PortraitDesign {
    const char* tab;
    const char* columnX;
    const char* labelX = nullptr;  // the Pseudo-phase tab's second column and the captions
    const char* columnY = nullptr;
    const char* labelY = nullptr;
    const char* smoothing;
    const char* lsm;
    const char* spline;
    const char* buttons;
    int buttonsHeight;
    int buttonsHeightAnimate;
    const char* construct;
    const char* pause;
    const char* abort;
    const char* degreeCaption;
    const char* degree;
    const char* degreeLabel;
    const char* animate;
    const char* animateCaption;
    const char* speed;
    const char* speedLabel;
    const char* progress;
    const char* chart;
    const char* verticalLabel;
    const char* horizontalLabel;
    const char* redLabel;
    const char* blueLabel;
    const char* companion;
    const char* properties;
    const char* fatPortrait;
    const char* fatRed;
    const char* fatBlue;
    const char* timer;
    int timerInterval;
    const char* portraitSeries;
    QColor portraitColour;
    const char* redSeries;
    const char* blueSeries;
};

namespace {

using C = PortraitControl;

constexpr double kLimit = 1.01;
constexpr int kMargin = 12;
constexpr int kCaptionWidth = 400;  // the vertical axis's caption at least

// clang-format off
const PortraitDesign kPhase{
    .tab = "TabSheet3", .columnX = "ComboBox2",
    .smoothing = "GroupBox6", .lsm = "RadioButton4", .spline = "RadioButton5",
    .buttons = "GroupBox1", .buttonsHeight = 94, .buttonsHeightAnimate = 142,
    .construct = "Button5", .pause = "Button3", .abort = "Button4",
    .degreeCaption = "Label3", .degree = "UpDown3", .degreeLabel = "Label13",
    .animate = "CheckBox2", .animateCaption = "Animate:",
    .speed = "TrackBar2", .speedLabel = "Label14", .progress = "ProgressBar2",
    .chart = "Chart2", .verticalLabel = "Label1", .horizontalLabel = "Label2",
    .redLabel = "Label32", .blueLabel = "Label33", .companion = "Chart9",
    .properties = "GroupBox10", .fatPortrait = "CheckBox4", .fatRed = "CheckBox6",
    .fatBlue = "CheckBox7",
    .timer = "Timer2", .timerInterval = 1000,  // the toolkit's default interval
    .portraitSeries = "Series6", .portraitColour = QColor(0x80, 0x00, 0x00),  // maroon
    .redSeries = "LineSeries32", .blueSeries = "LineSeries36"};

const PortraitDesign kPseudoPhase{
    .tab = "TabSheet4", .columnX = "ComboBox3", .labelX = "Label9",
    .columnY = "ComboBox4", .labelY = "Label10",
    .smoothing = "GroupBox7", .lsm = "RadioButton6", .spline = "RadioButton7",
    .buttons = "GroupBox4", .buttonsHeight = 93, .buttonsHeightAnimate = 138,
    .construct = "Button6", .pause = "Button8", .abort = "Button7",
    .degreeCaption = "Label8", .degree = "UpDown1", .degreeLabel = "Label15",
    .animate = "CheckBox3", .animateCaption = "Animate",
    .speed = "TrackBar3", .speedLabel = "Label16", .progress = "ProgressBar3",
    .chart = "Chart3", .verticalLabel = "Label22", .horizontalLabel = "Label23",
    .redLabel = "Label34", .blueLabel = "Label35", .companion = "Chart10",
    .properties = "GroupBox11", .fatPortrait = "CheckBox8", .fatRed = "CheckBox9",
    .fatBlue = "CheckBox10",
    .timer = "Timer3", .timerInterval = 1,
    .portraitSeries = "LineSeries1", .portraitColour = QColor(64, 0, 0),
    .redSeries = "LineSeries33", .blueSeries = "LineSeries34"};
// clang-format on

int lineWidth(bool fat) { return fat ? 2 : 1; }

// The portrait's square: both axes fixed at -1.01..1.01 and drawn through the middle without
// labels, the rect framed on all sides. The margins are fixed, so moving the axes inwards does
// not change the layout. The legend (hidden until the Options window shows it) sits at the top
// left, clear of the caption right of the vertical axis.
void setUpPortraitChart(QCustomPlot* plot, const std::function<bool()>& scalesOn) {
    QCPAxisRect* rect = plot->axisRect();
    rect->setAutoMargins(QCP::msNone);
    rect->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        axis->setRange(-kLimit, kLimit);
        axis->setTickLabels(false);
        axis->setLayer(QStringLiteral("grid"));
    }
    // With scales the axes and their numbers stand along the left and bottom edges instead.
    QObject::connect(plot, &QCustomPlot::afterLayout, plot, [plot, scalesOn] {
        const bool edges = scalesOn();
        plot->xAxis->setOffset(edges ? 0 : -plot->axisRect()->height() / 2);
        plot->yAxis->setOffset(edges ? 0 : -plot->axisRect()->width() / 2);
    });
    frameAxisRect(plot);
    frameEdge(plot, 0, 1, 1, 1);
    frameEdge(plot, 0, 0, 0, 1);
    plot->legend->setVisible(false);
    rect->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
}

}  // namespace

PortraitTab::PortraitTab(PortraitKind kind, ViewBoard& board, const ColumnReader& columns,
                         QWidget* parent)
    : QWidget(parent),
      board_(board),
      columns_(columns),
      view_(kind == PortraitKind::Phase ? View::Phase : View::PseudoPhase),
      otherView_(kind == PortraitKind::Phase ? View::PseudoPhase : View::Phase) {
    const PortraitDesign& d = kind == PortraitKind::Phase ? kPhase : kPseudoPhase;
    setObjectName(QString::fromLatin1(d.tab));
    buttonsHeight_ = d.buttonsHeight;
    buttonsHeightAnimate_ = d.buttonsHeightAnimate;
    createControls(d);
    timer_ = timer(this, d.timer, d.timerInterval);

    portraitChart_ = new Chart(chart_);
    companionChart_ = new Chart(companion_);
    zoom_ = new ChartZoom(*portraitChart_, -kLimit, kLimit, -kLimit, kLimit, true);
    new ChartReadout(*portraitChart_, ChartReadout::Kind::Portrait);
    new ChartReadout(*companionChart_, ChartReadout::Kind::Time);
    trajectory_ =
        &portraitChart_->addCurve(QString::fromLatin1(d.portraitSeries), d.portraitColour);
    new TrajectoryEnds(chart_, *trajectory_);
    red_ = &companionChart_->addGraph(QString::fromLatin1(d.redSeries), Qt::red);
    blue_ = &companionChart_->addGraph(QString::fromLatin1(d.blueSeries), Qt::blue);
    portrait_.emplace(kind, PortraitSeries{*trajectory_, *red_, *blue_});
    animation_ = new AnimationDriver(timer_, speed_, progress_, pause_, this);
    setUpPortraitChart(chart_, [this] { return scales_.scales; });
    setUpIndexChart(companion_, kLimit);
    portraitScales_ = new ChartScales(*portraitChart_, ChartScales::Kind::Portrait);
    connect(chart_, &QCustomPlot::afterLayout, this, [this] {
        if (scales_.scales) placeCaptions();
    });
    companionScales_ = new ChartScales(*companionChart_, ChartScales::Kind::Time);

    board_.join(view_, *portrait_);
    bindConstruct(construct_, board_, view_);
    connectHandlers();
}

void PortraitTab::createControls(const PortraitDesign& d) {
    // The legends beside the chart lie under it until the companion chart is shown and the
    // chart narrows.
    redLabel_ = bigLabel(this, d.redLabel, QRect(640, 8, 400, 26), Qt::red);
    blueLabel_ = bigLabel(this, d.blueLabel, QRect(640, 40, 400, 26), Qt::blue);
    legendFont_ = redLabel_->font();
    properties_ =
        groupBox(this, d.properties, QStringLiteral("Properties"), QRect(630, 76, 150, 84));
    fatPortrait_ = checkBox(properties_, d.fatPortrait, QStringLiteral("Fat portait"),
                            QRect(8, 18, 136, kLineHeight));
    fatRed_ = checkBox(properties_, d.fatRed, QStringLiteral("Fat red schedule"),
                       QRect(8, 38, 136, kLineHeight));
    fatBlue_ = checkBox(properties_, d.fatBlue, QStringLiteral("Fat blue schedule"),
                        QRect(8, 58, 136, kLineHeight));
    properties_->hide();

    chart_ = chart(this, d.chart, kLimit, true);
    verticalLabel_ = bigLabel(chart_, d.verticalLabel, QRect(220, 8, kCaptionWidth, 26));
    horizontalLabel_ = bigLabel(chart_, d.horizontalLabel, QRect(10, 120, 400, 26));
    companion_ = chart(this, d.companion, kLimit);
    companion_->hide();

    int y = 0;
    if (d.columnY) {
        columnX_ = comboBox(this, d.columnX, 28, 0, kPanelWidth - 28);
        const int comboHeight = columnX_->height();
        label(this, d.labelX, QStringLiteral("X - "), QRect(2, 0, 26, comboHeight));
        columnY_ = comboBox(this, d.columnY, 28, comboHeight + kGap, kPanelWidth - 28);
        label(this, d.labelY, QStringLiteral("Y - "),
              QRect(2, comboHeight + kGap, 26, comboHeight));
        y = columnY_->geometry().bottom() + 1 + kGap;
        createDelayControls(y);
        y = delayEquivalent_->geometry().bottom() + 1 + kGap;
    } else {
        columnX_ = comboBox(this, d.columnX, 0, 0, kPanelWidth);
        y = columnX_->geometry().bottom() + 1 + kGap;
    }
    QGroupBox* smoothing = nullptr;
    y = smoothingGroup(this, smoothing, d.smoothing, y,
                       {{&lsm_, d.lsm, "LSM"}, {&spline_, d.spline, "Spline"}}, 0, local_);

    buttons_ = groupBox(this, d.buttons, QString(), QRect(0, y, kPanelWidth, d.buttonsHeight));
    QWidget* g = buttons_;
    construct_ = button(g, d.construct, QStringLiteral("Construct"),
                        QRect(4, kRow1, 129, kButtonHeight), false);
    pause_ = button(g, d.pause, QStringLiteral("Stop"), QRect(4, kRow2, 66, kButtonHeight), false);
    abort_ =
        button(g, d.abort, QStringLiteral("Abort"), QRect(72, kRow2, 61, kButtonHeight), false);
    degreeCaption_ =
        label(g, d.degreeCaption, QStringLiteral("LSM degree"), QRect(6, kRow3, 88, kLineHeight));
    degree_ = upDown(g, d.degree, QRect(96, kRow3 - 1, 17, 21));
    degreeLabel_ = label(g, d.degreeLabel, QStringLiteral("7"), QRect(117, kRow3, 16, kLineHeight));
    animate_ = checkBox(g, d.animate, QString::fromLatin1(d.animateCaption),
                        QRect(kAnimateLeft, kRow4, kAnimateWidth, kLineHeight));
    // Below the group's height until "Animate" makes it taller.
    constexpr int kTrackBarTop = 97;
    speed_ = trackBar(g, d.speed, trackBarRect(kTrackBarTop));
    speedLabel_ = label(g, d.speedLabel, speedText(50), speedLabelRect(kTrackBarTop));
    progress_ = progressBar(g, d.progress, QRect(6, 122, 125, 14));
}

// "Delay" beside the Y selector: Y becomes X itself, the typed number of samples later, or
// the delay "Auto" finds; the embedding chart shows why in the companion chart's place.
void PortraitTab::createDelayControls(int y) {
    delayOn_ = checkBox(this, "DelayCheckBox", QStringLiteral("Delay"), QRect(2, y, 82, 18));
    delayAuto_ = checkBox(this, "DelayAutoCheckBox", QStringLiteral("Auto"), QRect(84, y, 53, 18));
    delaySamples_ = named(new QSpinBox(this), "DelaySpinBox");
    delaySamples_->setRange(1, std::numeric_limits<int>::max());
    delaySamples_->setGeometry(2, y + 20, 58, 22);
    delaySeconds_ = named(new QDoubleSpinBox(this), "DelaySecondsSpinBox");
    delaySeconds_->setRange(0, 1e12);
    delaySeconds_->setGeometry(delaySamples_->geometry());
    delaySeconds_->hide();
    delayUnit_ = named(new QComboBox(this), "DelayUnitBox");
    delayUnit_->addItems({QString(), QString()});
    delayUnit_->setGeometry(62, y + 20, kPanelWidth - 62, 22);
    delayEquivalent_ = label(this, "DelayEquivalentLabel", QString(), QRect(4, y + 44, 133, 16));
    for (QWidget* w :
         std::initializer_list<QWidget*>{delaySamples_, delaySeconds_, delayUnit_, delayAuto_})
        w->setEnabled(false);

    embedding_ = named(new QCustomPlot(this), "EmbeddingChart");
    embedding_->hide();
    embedding_->plotLayout()->insertRow(0);
    embeddingTitle_ = new QCPTextElement(embedding_, QString());
    embedding_->plotLayout()->addElement(0, 0, embeddingTitle_);
    QCPGraph* mi = embedding_->addGraph(embedding_->xAxis, embedding_->yAxis);
    mi->setPen(QPen(QColor(0, 128, 0), 2));
    QCPGraph* acf = embedding_->addGraph(embedding_->xAxis, embedding_->yAxis2);
    acf->setPen(QPen(QColor(128, 0, 128), 1));
    embedding_->yAxis2->setVisible(true);
    embedding_->yAxis2->setRange(-1.05, 1.05);
    embedding_->legend->setVisible(true);
    embedding_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    delayMark_ = new QCPItemStraightLine(embedding_);
    delayMark_->setPen(QPen(Qt::red, 1, Qt::DashLine));
    setRussian(false);
}

void PortraitTab::connectHandlers() {
    animation_->setTick([this] { return timerTick(); });
    animation_->setFinished([this] { timerEnd(); });
    // With scales the axes stay and relabel.
    zoom_->setOnZoom([this] { showAxes(scales_.scales); });
    zoom_->setOnUndoZoom([this] { showAxes(true); });

    connect(construct_, &QPushButton::clicked, this, &PortraitTab::constructClick);
    connect(pause_, &QPushButton::clicked, this, &PortraitTab::pauseClick);
    connect(abort_, &QPushButton::clicked, this, &PortraitTab::abortClick);
    connect(animate_, &QCheckBox::toggled, this, &PortraitTab::animateClick);
    connect(fatPortrait_, &QCheckBox::toggled, this, &PortraitTab::fatPortraitClick);
    connect(fatRed_, &QCheckBox::toggled, this, &PortraitTab::fatRedClick);
    connect(fatBlue_, &QCheckBox::toggled, this, &PortraitTab::fatBlueClick);
    connect(lsm_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) smoothingClick(Smoothing::Lsm);
    });
    connect(spline_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) smoothingClick(Smoothing::Spline);
    });
    local_.onChosen(this, [this](Smoothing kind) { smoothingClick(kind); });
    // The label follows every change of the degree, also one the arrows' repeat makes, so that
    // the recorded degree (the label's text) is the one the curve was fitted with.
    connect(degree_, &UpDown::mouseDown, this, &PortraitTab::degreeMouseDown);
    connect(degree_, &UpDown::positionChanged, this, &PortraitTab::degreeMouseDown);
    connect(speed_, &QSlider::valueChanged, this, &PortraitTab::speedChange);
    if (delayOn_) {
        connect(delayOn_, &QCheckBox::toggled, this, &PortraitTab::delayClick);
        connect(delayAuto_, &QCheckBox::toggled, this, &PortraitTab::delayClick);
        connect(delayUnit_, &QComboBox::currentIndexChanged, this, &PortraitTab::delayUnitChange);
        connect(delaySamples_, &QSpinBox::valueChanged, this, &PortraitTab::showDelayEquivalent);
        connect(delaySeconds_, &QDoubleSpinBox::valueChanged, this,
                &PortraitTab::showDelayEquivalent);
    }
}

// ---- The tab's interface

void PortraitTab::setColumnNames(const QStringList& names, const std::vector<bool>& textColumns) {
    showColumnNames(columnX_, names, false, textColumns);
    if (columnY_) showColumnNames(columnY_, names, false, textColumns);
    if (delayOn_) takeDelayStep();
}

void PortraitTab::layOut() {
    const int width = this->width();
    const int height = this->height();
    if (!companionShown() && !search_) {
        chart_->setGeometry(chart_->x(), chart_->y(), width - 139, height);
    } else {
        const int chartHeight = height / 3 * 2;
        // The companion is bottom-aligned: the whole width, under the chart.
        const int companionHeight = chartHeight / 2;
        companion_->setGeometry(0, height - companionHeight, width, companionHeight);
        if (embedding_) embedding_->setGeometry(companion_->geometry());
        chart_->setGeometry(chart_->x(), chart_->y(), chartHeight + 100, chartHeight);
        const int right = chart_->x() + chart_->width();
        redLabel_->setGeometry(right + 20, redLabel_->y(), std::max(0, width - right - 20),
                               redLabel_->height());
        blueLabel_->setGeometry(redLabel_->x(), blueLabel_->y(), redLabel_->width(),
                                blueLabel_->height());
        fitLegendLabels();
        properties_->move(right + 10, properties_->y());
    }
    placeCaptions();
    fitAxes();
}

// The vertical axis's caption sits right of the axis; a caption too long for that half moves
// left as far as it must to stay whole inside the chart.
void PortraitTab::placeCaptions() {
    if (scales_.scales) {
        // The axes stand along the left and bottom edges: the captions beside them, inside.
        const QRect area = chart_->axisRect()->rect();
        verticalLabel_->move(area.left() + 8, verticalLabel_->y());
        horizontalLabel_->move(area.left() + 8, area.bottom() - horizontalLabel_->height() - 4);
        return;
    }
    const int captionWidth =
        verticalLabel_->fontMetrics().horizontalAdvance(verticalLabel_->text());
    const int x = std::min(chart_->width() / 2 + 20, chart_->width() - kMargin - 4 - captionWidth);
    verticalLabel_->setGeometry(std::max(0, x), verticalLabel_->y(),
                                std::max(kCaptionWidth, captionWidth), verticalLabel_->height());
    horizontalLabel_->move(horizontalLabel_->x(), chart_->height() / 2 - 30);
}

PortraitChoice PortraitTab::choice() const {
    PortraitChoice c;
    c.columnX = columnX_->currentIndex();
    c.nameX = columnX_->currentText().toStdString();
    if (columnY_) {
        c.columnY = columnY_->currentIndex();
        c.nameY = columnY_->currentText().toStdString();
    }
    c.smoothing = checkedSmoothing();
    c.degree = degree_->position();
    c.degreeLabel = degreeLabel_->text().toStdString();
    c.window = local_.window->value();
    return c;
}

PortraitDelay PortraitTab::delay() const {
    if (!delayOn_) return {};
    if (!delayInSeconds())
        return {delayOn_->isChecked(), delayAuto_->isChecked(), delaySamples_->value()};
    const double seconds = delaySeconds_->value();
    return {delayOn_->isChecked(), delayAuto_->isChecked(), delaySamples(seconds, delayStep_),
            seconds};
}

void PortraitTab::setDelay(const PortraitDelay& d) {
    if (!delayOn_) return;
    takeDelayStep();  // of the data base just installed, whose selectors may not be filled yet
    delayOn_->setChecked(d.on);
    delayAuto_->setChecked(d.automatic);
    delaySamples_->setValue(d.samples);
    const bool seconds = d.seconds > 0 && delayStep_ > 0;
    delayUnit_->setCurrentIndex(seconds ? 1 : 0);
    if (seconds) delaySeconds_->setValue(d.seconds);
}

bool PortraitTab::delayInSeconds() const { return delayUnit_->currentIndex() == 1; }

void PortraitTab::setChoice(const PortraitChoice& c) {
    columnX_->setCurrentIndex(c.columnX);
    if (columnY_) columnY_->setCurrentIndex(c.columnY);
    if (isLocal(c.smoothing)) {
        local_.check(c.smoothing);
        local_.window->setValue(c.window);
    } else {
        (c.smoothing == Smoothing::Spline ? spline_ : lsm_)->setChecked(true);
    }
    degree_->setPosition(c.degree);
    degreeLabel_->setText(qText(c.degreeLabel));
}

void PortraitTab::setAnimated(bool animated) { animate_->setChecked(animated); }

void PortraitTab::construct() { construct_->click(); }

void PortraitTab::abort() { abortClick(); }

void PortraitTab::clearPortrait() {
    portrait_->clearPortrait();
    clearLabels();
    hideEmbedding();  // it explains the portrait just emptied
    fitAxes();
}

void PortraitTab::setViewScales(const ViewScales& scales) {
    const bool scalesChanged = scales.scales != scales_.scales;
    scales_ = scales;
    portrait_->setNormalisation(scales.normalisation);
    if (scalesChanged) {
        QCPAxisRect* rect = chart_->axisRect();
        rect->setAutoMargins(scales.scales ? QCP::msLeft | QCP::msBottom : QCP::msNone);
        rect->setMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
        rect->setMinimumMargins(QMargins(kMargin, kMargin, kMargin, kMargin));
        portraitScales_->setOn(scales.scales);
        companionScales_->setOn(scales.scales);
        companion_->axisRect()->setAutoMargins(QCP::msAll);
        if (zoom_->zoomed()) showAxes(scales.scales);
        placeCaptions();
    }
    fitAxes();
}

void PortraitTab::fitAxes() {
    const ValueRange designed{-kLimit, kLimit};
    ValueRange x = designed, y = designed;
    const auto extent = portrait_->extent();
    if (extent && portrait_->drawnNormalisation() == Normalisation::Measured) {
        x = measuredRange(extent->first.lower, extent->first.upper);
        y = measuredRange(extent->second.lower, extent->second.upper);
    }
    if (scales_.equalUnits) {
        const QMargins m = chart_->axisRect()->margins();
        std::tie(x, y) = equalUnitRanges(x, y, chart_->width() - m.left() - m.right(),
                                         chart_->height() - m.top() - m.bottom());
    }
    // Unchanged, the chart stays as it is, zoomed or not.
    if (x == home_.first && y == home_.second) return;
    home_ = {x, y};
    zoom_->setHome(x.lower, x.upper, y.lower, y.upper);
}

void PortraitTab::clearAxisLabels() {
    verticalLabel_->clear();
    horizontalLabel_->clear();
}

void PortraitTab::setCompanionShown(bool shown) {
    companionOption_ = shown;
    companion_->setVisible(shown && !search_);
    properties_->setVisible(shown);
    if (shown) portrait_->showCompanion();
    layOut();
}

bool PortraitTab::companionShown() const { return companionOption_; }

void PortraitTab::setLegendVisible(bool visible) {
    chart_->legend->setVisible(visible);
    chart_->replot(QCustomPlot::rpQueuedReplot);
}

void PortraitTab::setFatPortrait(bool fat) { fatPortrait_->setChecked(fat); }

void PortraitTab::setTrail(int samples) {
    portrait_->setTrail(static_cast<std::size_t>(std::max(samples, 0)));
}

// ---- Handlers

void PortraitTab::constructClick() {
    zoom_->undoZoom();
    animation_->applySpeed();
    present(portrait_->beginConstruct());
    const Smoothing smoothing = checkedSmoothing();
    const auto restore = [&] { present(portrait_->columnRejected(smoothing)); };
    auto x = readRestoringOnError([&] { return columns_.read(columnX_->currentIndex()); }, restore);
    const bool delayed = delayOn_ && delayOn_->isChecked();
    std::optional<ColumnSeries> y;
    if (x && columnY_ && !delayed)
        y = readRestoringOnError([&] { return columns_.read(columnY_->currentIndex()); }, restore);
    if (!x || (columnY_ && !delayed && !y)) {
        restore();
        return;
    }
    // With gaps, Y is paired with X only at the samples both columns have.
    const TimeBase& time = columns_.timeBase();
    const int degree = degree_->position(), window = local_.window->value();
    PortraitCurve curve = readRestoringOnError(
        [&] {
            if (delayed) return delayedCurve(x->values);
            if (columnY_) {
                const auto [tx, ty] = pairedColumns(*x, *y, time);
                return pseudoPhaseCurve(smoothing, tx, ty, degree, window);
            }
            return phaseCurve(smoothing, timedColumn(std::move(*x), time), degree, window);
        },
        restore);
    if (!delayed) hideEmbedding();
    // The Phase portrait's y is the derivative; a delay's y is x itself.
    curve.xUnit = x->unit;
    curve.yUnit = y ? y->unit : delayed ? x->unit : curveUnit(x->unit, true, KeyKind::Sample);
    const PortraitChoice c = choice();
    const bool animate = animate_->isChecked();
    const PortraitOutcome out = portrait_->construct(c, std::move(curve), animate, companionShown(),
                                                     numberFormatFromLocale(), delay());
    showOutcome(out);
    present(out.controls);
    fitAxes();
    if (animate) {
        animation_->resetPauseCaption();
        animation_->start();
    } else {
        animation_->finish();
    }
}

void PortraitTab::pauseClick() {
    if (animating()) animation_->togglePause();
}

void PortraitTab::abortClick() {
    if (!animating()) return;
    animation_->finish();
    present(portrait_->abort(checkedSmoothing()));
    clearLabels();
    hideEmbedding();
    animation_->resetPauseCaption();
}

AnimationStep PortraitTab::timerTick() { return portrait_->tick(companionShown()); }

void PortraitTab::timerEnd() {
    animation_->finish();
    present(portrait_->finished(checkedSmoothing()));
}

void PortraitTab::animateClick(bool checked) {
    buttons_->resize(buttons_->width(), checked ? buttonsHeightAnimate_ : buttonsHeight_);
}

// The Options window's line type of the portrait follows "Fat portait".
void PortraitTab::fatPortraitClick(bool fat) {
    trajectory_->setLineWidth(lineWidth(fat));
    Q_EMIT fatPortraitChanged(fat);
}

void PortraitTab::fatRedClick(bool fat) { red_->setLineWidth(lineWidth(fat)); }

void PortraitTab::fatBlueClick(bool fat) { blue_->setLineWidth(lineWidth(fat)); }

void PortraitTab::smoothingClick(Smoothing s) {
    const bool degree = usesDegree(s);
    degree_->setEnabled(degree);
    for (QLabel* label : {degreeLabel_, degreeCaption_})
        setTextColour(label, degree ? QColor(Qt::black) : kDegreeGrey);
    local_.follow(s, lsm_->isEnabled());
}

void PortraitTab::degreeMouseDown() { degreeLabel_->setText(QString::number(degree_->position())); }

void PortraitTab::speedChange(int position) {
    animation_->applySpeed();
    speedLabel_->setText(speedText(position));
}

// Zooming hides the axes and their captions; undoing the zoom shows them again.
void PortraitTab::showAxes(bool shown) {
    chart_->xAxis->setVisible(shown);
    chart_->yAxis->setVisible(shown);
    verticalLabel_->setVisible(shown);
    horizontalLabel_->setVisible(shown);
    portraitChart_->repaint();
}

void PortraitTab::delayClick() {
    const bool on = delayOn_->isChecked();
    const bool available = on && delayOn_->isEnabled();
    columnY_->setEnabled(!on);
    delayAuto_->setEnabled(available);
    delaySamples_->setEnabled(available && !delayAuto_->isChecked());
    delaySeconds_->setEnabled(delaySamples_->isEnabled());
    delayUnit_->setEnabled(available && delayStep_ > 0);
}

// The delay keeps its length in the other unit.
void PortraitTab::delayUnitChange() {
    const bool seconds = delayInSeconds();
    if (seconds)
        delaySeconds_->setValue(delaySamples_->value() * delayStep_);
    else
        delaySamples_->setValue(delaySamples(delaySeconds_->value(), delayStep_));
    delaySamples_->setVisible(!seconds);
    delaySeconds_->setVisible(seconds);
    showDelayEquivalent();
}

void PortraitTab::takeDelayStep() {
    delayStep_ = sampleStep(columns_.timeBase());
    if (delayStep_ > 0) {
        // Enough decimals for a tenth of a sample.
        const int decimals = static_cast<int>(std::ceil(-std::log10(delayStep_))) + 1;
        delaySeconds_->setDecimals(std::clamp(decimals, 1, 12));
        delaySeconds_->setSingleStep(delayStep_);
    } else {
        delayUnit_->setCurrentIndex(0);
    }
    delayClick();
    showDelayEquivalent();
}

void PortraitTab::showDelayEquivalent() {
    if (!(delayStep_ > 0)) return delayEquivalent_->clear();
    const NumberFormat format = numberFormatFromLocale();
    if (delayInSeconds())
        delayEquivalent_->setText(text("= %1 samples", "= %1 отсчётов")
                                      .arg(delaySamples(delaySeconds_->value(), delayStep_)));
    else
        delayEquivalent_->setText(
            text("= %1 s", "= %1 с")
                .arg(qText(formatGeneral(delaySamples_->value() * delayStep_, format))));
}

PortraitCurve PortraitTab::delayedCurve(std::span<const double> column) {
    const Smoothing smoothing = checkedSmoothing();
    const int degree = degree_->position();
    std::optional<DelaySearch> search;
    if (delayAuto_->isChecked()) {
        try {
            search = searchDelay(smoothing, column, degree, local_.window->value());
        } catch (const DelayRefused& refused) {
            throw std::runtime_error(refusal(refused).toStdString());
        }
        delaySamples_->setValue(static_cast<int>(search->delay));
        if (delayInSeconds())
            delaySeconds_->setValue(static_cast<double>(search->delay) * delayStep_);
    }
    const auto samples = static_cast<std::size_t>(delay().samples);
    if (samples >= column.size())
        throw std::runtime_error(
            text("A delay of %1 samples leaves no point: the column has %2 values.",
                 "Задержка в %1 отсчётов не оставляет точек: в столбце %2 значений.")
                .arg(samples)
                .arg(column.size())
                .toStdString());
    PortraitCurve curve = delayCurve(smoothing, column, degree, samples, local_.window->value());
    if (search)
        showEmbedding(*search);
    else
        hideEmbedding();
    return curve;
}

void PortraitTab::showEmbedding(const DelaySearch& search) {
    search_ = search;
    const auto lastTau =
        std::max<std::size_t>({10, 3 * search.delay, search.mutualInformation.size() - 1});
    const std::size_t shown = std::min(search.bound, lastTau);
    QVector<double> taus, acf, miTaus, mi;
    for (std::size_t tau = 0; tau <= shown; ++tau) {
        taus.push_back(static_cast<double>(tau));
        acf.push_back(search.autocorrelation[tau]);
    }
    // The delays at which the mutual information was computed (NaN at the others).
    for (std::size_t tau = 0; tau < search.mutualInformation.size(); ++tau) {
        if (std::isnan(search.mutualInformation[tau])) continue;
        miTaus.push_back(static_cast<double>(tau));
        mi.push_back(search.mutualInformation[tau]);
    }
    embedding_->graph(0)->setData(miTaus, mi, true);
    embedding_->graph(1)->setData(taus, acf, true);
    embedding_->xAxis->setRange(0, static_cast<double>(shown));
    embedding_->yAxis->setRange(0, search.mutualInformation.front() * 1.05);
    const auto tau = static_cast<double>(search.delay);
    delayMark_->point1->setCoords(tau, 0);
    delayMark_->point2->setCoords(tau, 1);
    embeddingTitle_->setText(delayReason(search));
    companion_->hide();
    embedding_->show();
    layOut();
    embedding_->replot(QCustomPlot::rpQueuedReplot);
}

void PortraitTab::hideEmbedding() {
    if (!embedding_ || !search_) return;
    search_.reset();
    embedding_->hide();
    companion_->setVisible(companionOption_);
    layOut();
}

QString PortraitTab::text(const char* english, const char* russian) const {
    return russian_ ? QString::fromUtf8(russian) : QString::fromUtf8(english);
}

QString PortraitTab::delayReason(const DelaySearch& s) const {
    const QString tau =
        delayStep_ > 0 ? text("τ = %1 samples (%2 s): ", "τ = %1 отсчётов (%2 с): ")
                             .arg(s.delay)
                             .arg(qText(formatGeneral(static_cast<double>(s.delay) * delayStep_,
                                                      numberFormatFromLocale())))
                       : QStringLiteral("τ = %1: ").arg(s.delay);
    if (s.rule == DelayRule::MutualInformationMinimum)
        return tau + text("the first minimum of the mutual information",
                          "первый минимум взаимной информации");
    if (s.independentAt > 0)
        return tau + text(
                         "the first zero of the autocorrelation: the mutual information has no "
                         "minimum (from τ = %1 on it is what independent values give)",
                         "первый нуль автокорреляции: у взаимной информации нет минимума "
                         "(с τ = %1 она как у независимых значений)")
                         .arg(s.independentAt);
    return tau + text(
                     "the first zero of the autocorrelation: the mutual information has no "
                     "minimum up to τ = %1",
                     "первый нуль автокорреляции: у взаимной информации нет минимума до τ = %1")
                     .arg(s.bound);
}

QString PortraitTab::refusal(const DelayRefused& refused) const {
    switch (refused.reason()) {
        case DelayRefused::Reason::TooFewValues:
            return text("At least %1 values are needed to find a delay.",
                        "Для поиска задержки нужно не меньше %1 значений.")
                .arg(kMinimumDelayValues);
        case DelayRefused::Reason::Constant:
            return text("The column is constant: no delay can be found from it.",
                        "Столбец постоянен: задержку по нему найти нельзя.");
        case DelayRefused::Reason::NoneFound:
            break;
    }
    return text(
               "No delay found up to τ = %1: the mutual information has no minimum there and "
               "the autocorrelation no zero. Type the delay.",
               "Задержка не найдена до τ = %1: у взаимной информации нет минимума, у "
               "автокорреляции нет нуля. Введите задержку.")
        .arg(refused.bound());
}

void PortraitTab::setRussian(bool russian) {
    russian_ = russian;
    if (!delayOn_) return;
    delayOn_->setText(text("Delay", "Задержка"));
    delayUnit_->setItemText(0, text("samples", "отсч."));
    delayUnit_->setItemText(1, text("seconds", "сек."));
    delayUnit_->setToolTip(text("The delay in samples, or in seconds of the time base",
                                "Задержка в отсчётах или в секундах шкалы времени"));
    showDelayEquivalent();
    delayAuto_->setText(text("Auto", "Авто"));
    delayOn_->setToolTip(text("Y is X itself, the delay later", "Y — сам X через задержку"));
    delayAuto_->setToolTip(text("Find the delay from the data at Construct",
                                "Находить задержку по данным при построении"));
    embedding_->xAxis->setLabel(text("τ, samples", "τ, отсчёты"));
    embedding_->yAxis->setLabel(text("mutual information, bits", "взаимная информация, бит"));
    embedding_->yAxis2->setLabel(text("autocorrelation", "автокорреляция"));
    embedding_->graph(0)->setName(text("mutual information", "взаимная информация"));
    embedding_->graph(1)->setName(text("autocorrelation", "автокорреляция"));
    if (search_) embeddingTitle_->setText(delayReason(*search_));
    embedding_->replot(QCustomPlot::rpQueuedReplot);
}

// ---- Helpers

Smoothing PortraitTab::checkedSmoothing() const {
    if (const auto local = local_.checked()) return *local;
    return spline_->isChecked() ? Smoothing::Spline : Smoothing::Lsm;
}

void PortraitTab::present(const PortraitControls& c) {
    if (c[C::Construct]) board_.setConstructEnabled(view_, *c[C::Construct]);
    if (c[C::OtherConstruct]) board_.offerConstruct(otherView_, *c[C::OtherConstruct], view_);
    if (c[C::ScheduleConstruct])
        board_.offerConstruct(View::Schedule, *c[C::ScheduleConstruct], view_);
    if (c[C::Language]) board_.setLanguageEnabled(*c[C::Language], view_);
    if (c[C::SaveProject]) Q_EMIT saveProjectAvailable(*c[C::SaveProject]);
    applyEnabled(animate_, c[C::AnimateBox]);
    applyEnabled(pause_, c[C::Pause]);
    applyEnabled(abort_, c[C::Abort]);
    applyEnabled(lsm_, c[C::Smoothing]);
    applyEnabled(spline_, c[C::Smoothing]);
    for (QRadioButton* r : local_.buttons()) applyEnabled(r, c[C::Smoothing]);
    applyEnabled(degree_, c[C::Degree]);
    // The delay controls are available when the smoothing buttons are.
    if (delayOn_ && c[C::Smoothing]) {
        delayOn_->setEnabled(*c[C::Smoothing]);
        delayClick();
    }
    local_.follow(checkedSmoothing(), lsm_->isEnabled());
}

void PortraitTab::showOutcome(const PortraitOutcome& out) {
    // A range of 0..0 would turn the bar into a busy indicator, and the chart would refuse it.
    progress_->setMaximum(std::max(out.progressMaximum, 1));
    companionChart_->fixRanges(0, std::max(out.companionAxisMaximum, 1.0), -kLimit, kLimit);
    verticalLabel_->setText(qText(out.texts.verticalLabel));
    horizontalLabel_->setText(qText(out.texts.horizontalLabel));
    redLabel_->setText(qText(out.texts.redLabel));
    blueLabel_->setText(qText(out.texts.blueLabel));
    fitLegendLabels();
    placeCaptions();
}

// The labels beside the chart name a column and its largest value, which can be long: they
// take a smaller font rather than run out of the window.
void PortraitTab::fitLegendLabels() {
    for (QLabel* label : {redLabel_, blueLabel_}) setFittingText(label, label->text(), legendFont_);
}

void PortraitTab::clearLabels() {
    for (QLabel* label : {verticalLabel_, horizontalLabel_, redLabel_, blueLabel_}) label->clear();
}

void PortraitTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) speedLabel_->setText(speedText(speed_->value()));
    QWidget::changeEvent(event);
}

}  // namespace velkora::gui
