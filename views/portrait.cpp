#include "views/portrait.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "numerics/lsm.h"
#include "numerics/parallel.h"
#include "numerics/spline.h"
#include "numerics/vkd.h"
#include "views/local_smoothing.h"
#include "views/view_words.h"

namespace velkora {

namespace {

using C = PortraitControl;

std::uint32_t index32(std::size_t i) { return static_cast<std::uint32_t>(i); }

// The largest and the smallest value of v: a long array in pieces side by side, each piece's
// two extremes taken while it is in the cache.
void setExtremes(const Samples& v, double& max, double& min) {
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    if (v.size() <= kPiece) {
        max = vkd::max(v);
        min = vkd::min(v);
        return;
    }
    struct Extremes {
        double max = 0, min = 0;
    };
    std::vector<Extremes> pieces((v.size() + kPiece - 1) / kPiece);
    forEachPiece(v.size(), kPiece, [&](std::size_t first, std::size_t last) {
        const std::span<const double> piece(v.data() + first, last - first);
        pieces[first / kPiece] = {vkd::max(piece), vkd::min(piece)};
    });
    max = pieces[0].max;
    min = pieces[0].min;
    for (const Extremes& e : pieces) {
        max = std::max(max, e.max);
        min = std::min(min, e.min);
    }
}

// The companion scales of both arrays, each over the whole array.
void setCompanionScales(PortraitCurve& curve) {
    setExtremes(curve.x, curve.xMax, curve.xMin);
    setExtremes(curve.y, curve.yMax, curve.yMin);
    normalise(curve, Normalisation::Magnitude);
}

// The points of a curve whose points are the column's samples: the pairs with a gap on
// either side are left out, and each point keeps its time (or its sample, without a time base)
// for the companion chart, which spans the points' times over 0..pointCount - 1.
void placeInTime(PortraitCurve& curve, const TimedColumn& column) {
    if (!curve.spline && column.gaps) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < curve.pointCount; ++i) {
            if (std::isnan(curve.x[i]) || std::isnan(curve.y[i])) continue;
            curve.x[kept] = curve.x[i];
            curve.y[kept] = curve.y[i];
            curve.times.push_back(column.timeAt(i));
            ++kept;
        }
        curve.x.resize(kept);
        curve.y.resize(kept);
        curve.pointCount = curve.sampleCount = kept;
    } else if (!curve.spline && column.timed()) {
        curve.times.assign(column.times.begin(),
                           column.times.begin() + static_cast<std::ptrdiff_t>(curve.pointCount));
    }
    setCompanionScales(curve);
    if (curve.spline || curve.pointCount == 0) return;
    curve.axis = timeAxis(column, static_cast<double>(curve.pointCount - 1));
    if (curve.times.empty()) {  // the points are drawn at their index
        curve.axis.first = static_cast<double>(column.firstSample);
        curve.axis.last = curve.axis.first + curve.axis.length;
        return;
    }
    std::tie(curve.axis.first, curve.axis.last) = timeRange(curve.times);
}

// The largest raw value present; 0 for no value.
double largestPresent(std::span<const double> values) {
    return values.empty() ? 0 : extremesPresent(values).first;
}

}  // namespace

// --- PortraitCurve

void normalise(PortraitCurve& curve, Normalisation normalisation) {
    curve.xScaling = valueScaling(normalisation, curve.xScale, curve.xMax, curve.xMin);
    curve.yScaling = valueScaling(normalisation, curve.yScale, curve.yMax, curve.yMin);
}

Point PortraitCurve::point(std::size_t i) const {
    return {xScaling.drawn(x[i]), yScaling.drawn(y[i])};
}

double PortraitCurve::red(std::size_t i) const {
    return NormirMM(x.data(), index32(i), xMax, xMin);
}

double PortraitCurve::blue(std::size_t i) const {
    return NormirMM(y.data(), index32(i), yMax, yMin);
}

PortraitCurve phaseCurve(Smoothing smoothing, TimedColumn column, int degree, int window) {
    PortraitCurve curve;
    curve.columnMaxX = column.gaps ? largestPresent(column.values) : vkd::max(column.values);
    Smoothed s = smoothedColumn(smoothing == Smoothing::None ? Smoothing::Lsm : smoothing, column,
                                degree, window);
    curve.sampleCount = column.size();
    curve.x = std::move(s.values);
    curve.y = std::move(s.derivative);
    curve.xScale = s.absMax;
    curve.yScale = s.derivAbsMax;
    curve.spline = smoothing == Smoothing::Spline;
    curve.pointCount = std::min(curve.x.size(), curve.y.size());
    placeInTime(curve, column);
    return curve;
}

PortraitCurve phaseCurve(Smoothing smoothing, std::span<const double> column, int degree,
                         int window) {
    TimedColumn timed;
    timed.values.assign(column.begin(), column.end());
    timed.absMax = vkd::maxAbs(column);
    return phaseCurve(smoothing, std::move(timed), degree, window);
}

PortraitCurve pseudoPhaseCurve(Smoothing smoothing, const TimedColumn& columnX,
                               const TimedColumn& columnY, int degree, int window) {
    PortraitCurve curve;
    curve.sampleCount = std::min(columnX.size(), columnY.size());
    curve.columnMaxX = largestPresent(columnX.values);
    curve.columnMaxY = largestPresent(columnY.values);
    Smoothed x = smoothedColumn(smoothing, columnX, degree, window);
    Smoothed y = smoothedColumn(smoothing, columnY, degree, window);
    curve.x = std::move(x.values);
    curve.y = std::move(y.values);
    curve.xScale = x.absMax;
    curve.yScale = y.absMax;
    curve.spline = smoothing == Smoothing::Spline;
    curve.pointCount = std::min(curve.x.size(), curve.y.size());
    placeInTime(curve, columnX.size() <= columnY.size() ? columnX : columnY);
    return curve;
}

PortraitCurve pseudoPhaseCurve(Smoothing smoothing, std::span<const double> columnX,
                               std::span<const double> columnY, int degree, int window) {
    TimedColumn x, y;
    x.values.assign(columnX.begin(), columnX.end());
    y.values.assign(columnY.begin(), columnY.end());
    x.absMax = vkd::maxAbs(columnX);
    y.absMax = vkd::maxAbs(columnY);
    return pseudoPhaseCurve(smoothing, x, y, degree, window);
}

std::pair<TimedColumn, TimedColumn> pairedColumns(const ColumnSeries& x, const ColumnSeries& y,
                                                  const TimeBase& time) {
    if (!x.hasGaps() && !y.hasGaps()) return {timedColumn(x, time), timedColumn(y, time)};
    PairedValues pairs = pairAtSamples(x, y);
    const auto series = [&pairs](std::vector<double>& values) {
        ColumnSeries s;
        s.values.assign(values.begin(), values.end());
        s.absMax = vkd::maxAbs(s.values);
        s.samples = pairs.samples;
        return s;
    };
    return {timedColumn(series(pairs.a), time), timedColumn(series(pairs.b), time)};
}

int portraitSmoothingCode(Smoothing smoothing) {
    // 1 LSM, 2 Spline, 3 S-G, 4 Mean, 5 smoothing spline: the Schedule's codes less one.
    return std::max(static_cast<int>(smoothing), 1);
}

PortraitCurve delayCurve(Smoothing smoothing, std::span<const double> column, int degree,
                         std::size_t delay, int window) {
    if (delay == 0 || delay >= column.size())
        throw std::invalid_argument("A delay of " + std::to_string(delay) +
                                    " samples leaves no point of a column of " +
                                    std::to_string(column.size()) + " values.");
    const Samples smoothed = smoothedValues(smoothing, column, degree, window);
    const bool spline = smoothing == Smoothing::Spline;
    const std::size_t shift = delay * (spline ? kSplinePointsPerInterval : 1);
    PortraitCurve curve;
    curve.sampleCount = column.size() - delay;
    curve.columnMaxX = curve.columnMaxY = vkd::max(column);
    if (shift < smoothed.size()) {
        curve.x.assign(smoothed.begin(), smoothed.end() - static_cast<std::ptrdiff_t>(shift));
        curve.y.assign(smoothed.begin() + static_cast<std::ptrdiff_t>(shift), smoothed.end());
    }
    curve.xScale = vkd::maxAbs(curve.x);
    curve.yScale = vkd::maxAbs(curve.y);
    curve.spline = spline;
    curve.pointCount = curve.x.size();
    if (curve.pointCount > 0) setCompanionScales(curve);
    return curve;
}

int delaySamples(double seconds, double step) {
    if (!(step > 0) || !(seconds > 0)) return 1;
    const double samples = std::round(seconds / step);
    return static_cast<int>(std::clamp(samples, 1.0, double{std::numeric_limits<int>::max()}));
}

DelaySearch searchDelay(Smoothing smoothing, std::span<const double> column, int degree,
                        int window) {
    if (smoothing == Smoothing::Spline) return findDelay(column);
    const Samples smoothed = smoothedValues(smoothing, column, degree, window);
    return findDelay(smoothed);
}

PortraitTexts portraitTexts(PortraitKind kind, const PortraitChoice& choice,
                            const PortraitCurve& curve, const NumberFormat& format,
                            const PortraitDelay& delay) {
    if (kind == PortraitKind::PseudoPhase && delay.on) {
        PortraitChoice named = choice;
        named.nameX = choice.nameX + "(t)";
        const std::string shift = delay.seconds > 0 ? formatGeneral(delay.seconds, format) + " s"
                                                    : std::to_string(delay.samples);
        named.nameY = choice.nameX + "(t+" + shift + ")";
        return portraitTexts(kind, named, curve, format);
    }
    const std::string suffix = longSuffix(choice.smoothing);
    PortraitTexts t;
    t.redLabel = maximumText(choice.nameX, curve.columnMaxX, format);
    if (kind == PortraitKind::Phase) {
        t.title = choice.nameX + suffix;
        t.verticalLabel = "d(" + t.title + ")";
        t.horizontalLabel = t.title;
        t.blueLabel = "d(" + choice.nameX + ")";
    } else {
        t.title = choice.nameY + " (" + choice.nameX + ")";
        t.verticalLabel = choice.nameY + suffix;
        t.horizontalLabel = choice.nameX + suffix;
        t.blueLabel = maximumText(choice.nameY, curve.columnMaxY, format);
    }
    return t;
}

int degreeFromLabel(const std::string& caption) {
    int value = 0;
    const char* end = caption.data() + caption.size();
    const auto [ptr, ec] = std::from_chars(caption.data(), end, value);
    if (ec != std::errc() || ptr != end || caption.empty())
        throw std::invalid_argument("'" + caption + "' is not a valid integer value");
    return value;
}

// --- Portrait

Portrait::Portrait(PortraitKind kind, PortraitSeries series) : kind_(kind), series_(series) {}

PortraitControls Portrait::beginConstruct() const {
    PortraitControls c;
    c[C::Smoothing] = false;
    if (kind_ == PortraitKind::PseudoPhase)
        c.set({C::Degree, C::Construct, C::OtherConstruct, C::ScheduleConstruct, C::AnimateBox},
              false);
    return c;
}

PortraitControls Portrait::columnRejected(Smoothing checked) const {
    if (kind_ == PortraitKind::PseudoPhase) return endControls(checked);
    PortraitControls c;
    c.set({C::Smoothing, C::Language}, true);
    c[C::Degree] = usesDegree(checked);
    return c;
}

PortraitOutcome Portrait::construct(const PortraitChoice& choice, PortraitCurve curve, bool animate,
                                    bool companionShown, const NumberFormat& format,
                                    const PortraitDelay& delay) {
    const int degree = degreeFromLabel(choice.degreeLabel);
    PortraitOutcome out;
    out.texts = portraitTexts(kind_, choice, curve, format, delay);
    // The Phase portrait's progress bar follows the point index, the Pseudo-phase portrait's
    // counts ticks, one per sample.
    const bool phase = kind_ == PortraitKind::Phase;
    out.progressMaximum = static_cast<int>(phase ? curve.pointCount : curve.sampleCount);
    out.companionAxisMaximum = static_cast<double>(curve.pointCount);

    series_.portrait.clear();
    series_.portrait.setTitle(out.texts.title);
    series_.red.clear();
    series_.blue.clear();
    curve_ = std::move(curve);
    normalise(curve_, normalisation_);
    setReadoutUnits(out.texts);

    PortraitControls& c = out.controls;
    if (animate) {
        cursor_ = CurveCursor(curve_.pointCount, curve_.spline ? kSplineByInterval : kPointByPoint,
                              phase ? ProgressShows::IndexReached : ProgressShows::TicksRun);
        out.animated = true;
        c.set({C::Pause, C::Abort}, true);
        if (phase)
            c.set({C::Language, C::ScheduleConstruct, C::Degree, C::Construct, C::OtherConstruct,
                   C::AnimateBox},
                  false);
    } else {
        cursor_ = {};
        drawAtOnce(companionShown);
        if (phase)
            c.set({C::Language, C::Smoothing}, true);
        else
            c = endControls(choice.smoothing);
    }

    record_.built = true;
    record_.columnX = choice.columnX;
    record_.columnY = choice.columnY;
    record_.smoothing = portraitSmoothingCode(choice.smoothing);
    record_.degree = isLocal(choice.smoothing)
                         ? parameterCode(choice.smoothing, choice.degree, choice.window)
                         : degree;
    if (kind_ == PortraitKind::PseudoPhase) delayRecord_ = delay.on ? delay : PortraitDelay{};
    c[C::SaveProject] = true;
    return out;
}

void Portrait::setReadoutUnits(const PortraitTexts& texts) {
    // Spline sub-point j lies at sample (j + 1) / 50.
    const double samplesPerPoint = curve_.spline ? 1.0 / kSplinePointsPerInterval : 1.0;
    const double first = curve_.spline ? samplesPerPoint : 0.0;
    SeriesUnits portrait = curve_.yScaling.units();
    const SeriesUnits across = curve_.xScaling.units();
    portrait.keyFactor = across.valueFactor;
    portrait.keyOffset = across.valueOffset;
    portrait.keyUnit = curve_.xUnit;
    portrait.valueUnit = curve_.yUnit;
    portrait.samplesPerPoint = samplesPerPoint;
    portrait.firstPointSample = first;
    portrait.keyName = texts.horizontalLabel;
    portrait.name = texts.verticalLabel;
    if (!curve_.times.empty()) {
        portrait.pointTimes = std::make_shared<const std::vector<double>>(curve_.times);
        portrait.keyKind = curve_.axis.keyKind;
        portrait.keyFractionDigits = curve_.axis.fractionDigits;
    }
    series_.portrait.setUnits(portrait);
    SeriesUnits red = rangeUnits(curve_.xMax, curve_.xMin);
    SeriesUnits blue = rangeUnits(curve_.yMax, curve_.yMin);
    red.keyFactor = blue.keyFactor = samplesPerPoint;
    red.keyOffset = blue.keyOffset = first;
    if (!curve_.spline && curve_.pointCount > 0) {
        curve_.axis.setKeyUnits(red);
        curve_.axis.setKeyUnits(blue);
    }
    red.name = texts.redLabel;
    blue.name = texts.blueLabel;
    series_.red.setUnits(red);
    series_.blue.setUnits(blue);
}

void Portrait::drawPoint(std::size_t i, bool companionShown) {
    const Point p = curve_.point(i);
    series_.portrait.add(p.x, p.y);
    if (!companionShown) return;
    if (curve_.times.empty()) {  // at the count, as the spline's skipped points want
        series_.red.addY(curve_.red(i));
        series_.blue.addY(curve_.blue(i));
        return;
    }
    series_.red.add(curve_.companionX(i), curve_.red(i));
    series_.blue.add(curve_.companionX(i), curve_.blue(i));
}

void Portrait::drawAtOnce(bool companionShown) {
    const PortraitCurve& curve = curve_;
    series_.portrait.addPoints(curve.pointCount,
                               [&curve](std::size_t i) { return curve.point(i); });
    if (companionShown) drawCompanion();
}

void Portrait::drawCompanion() {
    const PortraitCurve& curve = curve_;
    series_.red.addPoints(curve.pointCount, [&curve](std::size_t i) {
        return Point{curve.companionX(i), curve.red(i)};
    });
    series_.blue.addPoints(curve.pointCount, [&curve](std::size_t i) {
        return Point{curve.companionX(i), curve.blue(i)};
    });
}

void Portrait::showCompanion() {
    if (animating() || curve_.pointCount == 0 || series_.red.count() > 0) return;
    drawCompanion();
}

AnimationStep Portrait::tick(bool companionShown) {
    const CursorTick step = cursor_.advance();
    for (std::size_t i = step.first; i < step.end; ++i) drawPoint(i, companionShown);
    if (trail_ > 0 && step.end > step.first) keepTrail(step.end);
    return {step.progress, step.finished};
}

void Portrait::keepTrail(std::size_t end) {
    const std::size_t perSample = curve_.spline ? kSplinePointsPerInterval : 1;
    const std::size_t span = trail_ * perSample;
    if (end <= span) return;  // all that is drawn lies within the trail
    // The animation skips each spline interval's last point; the trail draws what it drew.
    std::vector<std::size_t> drawn;
    drawn.reserve(span);
    for (std::size_t i = end - span; i < end; ++i)
        if (!curve_.spline || i % perSample != perSample - 1) drawn.push_back(i);
    series_.portrait.clear();
    series_.portrait.addPoints(drawn.size(),
                               [this, &drawn](std::size_t k) { return curve_.point(drawn[k]); });
}

PortraitControls Portrait::finished(Smoothing checked) const { return endControls(checked); }

PortraitControls Portrait::abort(Smoothing checked) {
    cursor_.stop();
    curve_ = {};
    clearPortrait();
    return endControls(checked);
}

std::optional<std::pair<ValueRange, ValueRange>> Portrait::extent() const {
    if (curve_.pointCount == 0) return std::nullopt;
    return std::pair{ValueRange{curve_.xMin, curve_.xMax}, ValueRange{curve_.yMin, curve_.yMax}};
}

void Portrait::clearPortrait() {
    if (!animating()) curve_ = {};  // nothing of it is left to show
    // An empty series is left alone, so that its chart is not repainted for nothing.
    for (Series* series : {&series_.portrait, &series_.red, &series_.blue})
        if (series->count() > 0) series->clear();
    if (series_.portrait.title() != " ") series_.portrait.setTitle(" ");
}

PortraitControls Portrait::endControls(Smoothing checked) const {
    PortraitControls c;
    c.set({C::Pause, C::Abort}, false);
    c.set({C::Construct, C::AnimateBox, C::Smoothing, C::Language}, true);
    // The Phase portrait gives its degree up-down back in either smoothing mode.
    c[C::Degree] = kind_ == PortraitKind::Phase || usesDegree(checked);
    // The other views' Construct buttons are offered back; the board enables each only when
    // its view is idle and has room.
    c.set({C::OtherConstruct, C::ScheduleConstruct}, true);
    return c;
}

}  // namespace velkora
