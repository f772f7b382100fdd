// A Schedule layer drawn from its model (the column, the smoothing's values, the spline's
// coefficients) paints what drawing all of its points paints: the same picture to the pixel
// for every kind, zoomed and not, at once and tick by tick.
#include <QImage>
#include <QtTest>
#include <cmath>
#include <memory>

#include "numerics/vkd.h"
#include "views/chart_adaptor.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_layers.h"

using velkora::ColumnSeries;
using velkora::Point;
using velkora::ScheduleChoice;
using velkora::ScheduleLayers;
using velkora::Smoothing;
using velkora::gui::ScheduleChart;

// Renders one curve on two charts and compares the images: construct() lets ScheduleLayers paint
// from its model, while drawEveryPoint() hands the slot each point of the same scheduleCurve. Both
// sides get the same column, choice, line width and zoom, so a differing pixel comes from the way
// of drawing. Full drawings and ticks must match exactly; curves summarised by pixel columns may
// differ a little, close to the line. Both charts must be set up and zoomed in step before their
// pictures are taken.
Q_DECLARE_METATYPE(Smoothing)

namespace {

// A sine with noise and a step, so that every pixel column holds a stretch of rows.
std::vector<double> column(std::size_t n) {
    std::vector<double> v(n);
    std::uint64_t seed = 7;
    for (std::size_t k = 0; k < n; ++k) {
        // Unsigned arithmetic wraps modulo 2^64, which is well defined, and the seed is fixed, so
        // each run gets the same column.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 53 bits, which a double holds exactly; scaled by 2^-53 they lie in [0,
        // 1), so the noise lies in [-0.5, 0.5).
        const double noise = static_cast<double>(seed >> 11) * 0x1p-53 - 0.5;
        const double t = static_cast<double>(k) / static_cast<double>(n);
        // The step begins just past t = 0.6: of 3000 rows, row 1800 is still low and row 1801 is
        // the first raised by 2.
        v[k] = 3 * std::sin(17 * t) + (t > 0.6 ? 2.0 : 0.0) + noise;
    }
    return v;
}

// A Schedule chart on the screen, 700 x 420 pixels, and its layers.
struct Schedule {
    // Members are destroyed in reverse order: the layers go before the chart whose slots they were
    // given, and the chart before the plot it points to. Keep this order.
    QCustomPlot plot;
    std::unique_ptr<ScheduleChart> chart;
    std::unique_ptr<ScheduleLayers> layers;

    Schedule() {
        plot.resize(700, 420);
        chart = std::make_unique<ScheduleChart>(&plot);
        layers = std::make_unique<ScheduleLayers>(chart->slots());
        plot.show();
    }
    QImage picture() {
        plot.replot();
        // RGB32 makes every pixel opaque, so the comparisons of pixel() values below depend on
        // colour alone.
        return plot.toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void zoom(double lower, double upper) {
        // Only sets the ranges; picture() replots. The vertical range is fixed too, so that both
        // charts clip their curves alike.
        plot.xAxis->setRange(lower, upper);
        plot.yAxis->setRange(-0.6, 0.9);
    }
};

ScheduleChoice choiceOf(Smoothing smoothing, bool derivative) {
    // The degree 9 and window 31 are repeated by hand in ticksDrawTheirPointsFromTheModel, so
    // change them together.
    return {0, "Speed", smoothing, derivative, 9, "9", 31};
}

// Today's way of drawing a layer: every point of the curve handed to the chart.
void drawEveryPoint(Schedule& s, const ScheduleChoice& choice, const std::vector<double>& values) {
    // The curve is computed from the same values, maximum, degree and window that construct()
    // passes on through the choice, so the two charts differ only in who supplies the points.
    const velkora::ScheduleCurve curve =
        velkora::scheduleCurve(choice.smoothing, choice.derivative, values, vkd::maxAbs(values),
                               choice.degree, choice.window);
    velkora::Series& slot = *s.chart->slots()[0];
    slot.setTitle(velkora::scheduleTitle(choice));
    slot.addPoints(curve.pointCount, [&](std::size_t k) { return curve.point(k); });
}

void construct(Schedule& s, const ScheduleChoice& choice, const std::vector<double>& values,
               bool animate) {
    std::vector<std::string> record;
    const auto out = s.layers->construct(
        choice, ColumnSeries{{values.begin(), values.end()}, vkd::maxAbs(values)}, animate,
        {record, false}, velkora::NumberFormat{});
    // A failed check returns from this helper only; the calling test goes on, already marked as
    // failed.
    QVERIFY(out.drawn);
}

void expectSame(const QImage& model, const QImage& points) {
    // Returns on a size mismatch, so the loops below never read a pixel outside the second image.
    QCOMPARE(model.size(), points.size());
    int differing = 0;
    for (int y = 0; y < model.height(); ++y)
        for (int x = 0; x < model.width(); ++x)
            differing += model.pixel(x, y) != points.pixel(x, y);
    // Saving the pictures is opt-in through the environment variable. QImage::save does not create
    // folders, so /tmp/m must exist beforehand.
    if (differing && qEnvironmentVariableIsSet("VELKORA_DUMP_PICTURES")) {
        model.save("/tmp/m/model.png");
        points.save("/tmp/m/points.png");
        int shown = 0;
        for (int y = 0; y < model.height(); ++y)
            for (int x = 0; x < model.width(); ++x)
                if (model.pixel(x, y) != points.pixel(x, y) && shown++ < 30)
                    qInfo("%d %d model %08x points %08x", x, y, model.pixel(x, y),
                          points.pixel(x, y));
    }
    QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ").arg(differing)));
}

// A pixel of the colour within two pixels.
bool colourNear(const QImage& image, int x, int y, QRgb colour) {
    // Searches the 5 x 5 square around the pixel. Near a border part of it falls outside the
    // image, hence the contains() check before pixel().
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) == colour) return true;
        }
    return false;
}

// The summary's picture is the whole curve's but for some pixels where the curve turns, each
// beside the curve.
void expectBesideTheCurve(const QImage& summary, const QImage& whole) {
    QCOMPARE(summary.size(), whole.size());
    const QRgb curve = velkora::gui::layerColour(0).rgb();
    int differing = 0, astray = 0, painted = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            // Counts pixels of exactly the curve's colour; this total sets how many differences
            // are tolerated below.
            painted += whole.pixel(x, y) == curve;
            if (summary.pixel(x, y) == whole.pixel(x, y)) continue;
            ++differing;
            // A difference is astray when neither picture has the curve's colour within two pixels
            // of it.
            astray += !colourNear(summary, x, y, curve) && !colourNear(whole, x, y, curve);
        }
    // Integer division rounds the allowance down: with 1000 painted pixels up to 166 may differ. A
    // single astray pixel fails the check whatever the total.
    QVERIFY2(differing <= painted / 6 && astray == 0,
             qPrintable(QString("%1 of %2 pixels differ, %3 away from the curve")
                            .arg(differing)
                            .arg(painted)
                            .arg(astray)));
}

}  // namespace

// Each test builds its own pair of Schedule charts, so nothing carries over from one data row to
// the next.
class CurveModelTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void everyKindPaintsAsItsPoints_data() {
        QTest::addColumn<Smoothing>("smoothing");
        QTest::addColumn<bool>("derivative");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("lineWidth");
        QTest::newRow("No") << Smoothing::None << false << 200000 << 1;
        QTest::newRow("No, few") << Smoothing::None << false << 3000 << 1;
        QTest::newRow("No, fat") << Smoothing::None << false << 100000 << 2;
        QTest::newRow("LSM") << Smoothing::Lsm << false << 200000 << 1;
        QTest::newRow("d LSM") << Smoothing::Lsm << true << 200000 << 1;
        // The spline rows use fewer values because each interval between two values adds 49 points
        // to the curve.
        QTest::newRow("Spline") << Smoothing::Spline << false << 20000 << 1;
        QTest::newRow("d Spline") << Smoothing::Spline << true << 20000 << 1;
        QTest::newRow("Spline, few") << Smoothing::Spline << false << 60 << 1;
        QTest::newRow("Spline, fat") << Smoothing::Spline << false << 4000 << 2;
        QTest::newRow("S-G") << Smoothing::SavitzkyGolay << false << 100000 << 1;
        QTest::newRow("d Mean") << Smoothing::Mean << true << 100000 << 1;
        QTest::newRow("smoothing spline") << Smoothing::SmoothSpline << false << 50000 << 1;
    }

    void everyKindPaintsAsItsPoints() {
        QFETCH(Smoothing, smoothing);
        QFETCH(bool, derivative);
        QFETCH(int, values);
        QFETCH(int, lineWidth);
        const std::vector<double> v = column(static_cast<std::size_t>(values));
        const ScheduleChoice choice = choiceOf(smoothing, derivative);
        Schedule model, points;
        // The line width is set on both charts before anything is drawn, so that the rows with
        // width 2 compare like with like.
        model.chart->setLineWidth(lineWidth);
        points.chart->setLineWidth(lineWidth);
        construct(model, choice, v, false);
        drawEveryPoint(points, choice, v);
        // The counts agree although the model's slot stores no points, so count() must answer from
        // the model.
        QCOMPARE(model.chart->slot(0).count(), points.chart->slot(0).count());
        QVERIFY(model.chart->slot(0).points().empty());  // the layer holds its model only
        expectSame(model.picture(), points.picture());
        // The ranges go from a fifth of the width, through a thousandth (about 200 of 200000
        // rows), to a narrow band around the step at 0.6.
        for (const auto& [lower, upper] : {std::pair{0.3, 0.5}, {0.4, 0.401}, {0.59, 0.61}}) {
            model.zoom(lower, upper);
            points.zoom(lower, upper);
            expectSame(model.picture(), points.picture());
        }
    }

    // Beyond the points thinned one by one, a wide dense curve is thinned from a few points of
    // each pixel column: its picture is the whole curve's but for a few pixels beside the curve.
    void aWideDenseCurveIsSummarisedByPixelColumns_data() {
        QTest::addColumn<Smoothing>("smoothing");
        QTest::addColumn<int>("values");
        QTest::newRow("No") << Smoothing::None << 100000;
        QTest::newRow("Spline") << Smoothing::Spline << 4000;
        QTest::newRow("d Mean") << Smoothing::Mean << 100000;
    }

    void aWideDenseCurveIsSummarisedByPixelColumns() {
        QFETCH(Smoothing, smoothing);
        QFETCH(int, values);
        const std::vector<double> v = column(static_cast<std::size_t>(values));
        // The derivative is tied to the smoothing here instead of having a column of its own: only
        // the Mean row draws one.
        const ScheduleChoice choice = choiceOf(smoothing, smoothing == Smoothing::Mean);
        Schedule model, points;
        model.chart->setLineWidth(2);
        points.chart->setLineWidth(2);
        // A bound of zero leaves no curve short enough to be thinned point by point, so even these
        // lengths take the summary path. Only the model's slot is changed, and before construct();
        // the other chart stays the reference.
        model.chart->slot(0).setThinEveryPointUpTo(0);
        construct(model, choice, v, false);
        drawEveryPoint(points, choice, v);
        expectBesideTheCurve(model.picture(), points.picture());
        model.zoom(0.3, 0.5);
        points.zoom(0.3, 0.5);
        expectBesideTheCurve(model.picture(), points.picture());
    }

    // An animated layer asks its model for each tick's points: one a tick, or a spline
    // interval's 49, and its picture is that of the same points handed over one by one.
    void ticksDrawTheirPointsFromTheModel_data() {
        QTest::addColumn<Smoothing>("smoothing");
        QTest::newRow("No") << Smoothing::None;
        QTest::newRow("Spline") << Smoothing::Spline;
    }

    void ticksDrawTheirPointsFromTheModel() {
        QFETCH(Smoothing, smoothing);
        const std::vector<double> v = column(300);
        const ScheduleChoice choice = choiceOf(smoothing, false);
        Schedule model, points;
        construct(model, choice, v, true);
        // drawEveryPoint() is not used here, so the title it would have set is given by hand.
        points.chart->slot(0).setTitle(velkora::scheduleTitle(choice));
        const velkora::ScheduleCurve curve =
            velkora::scheduleCurve(smoothing, false, v, vkd::maxAbs(v), 9, 31);
        const std::size_t perTick = smoothing == Smoothing::Spline ? 49 : 1;
        // The curve's indices advance by 50 per spline interval but a tick draws 49 of them: tick
        // 2, counting from 0, takes 100 to 148 and leaves out 149.
        const std::size_t step = smoothing == Smoothing::Spline ? 50 : 1;
        std::size_t ticks = 0;
        for (;;) {
            // Read before the tick, as this count is also the index of the first point the tick
            // will add.
            const std::size_t before = model.chart->slot(0).count();
            const velkora::ScheduleTick tick = model.layers->tick();
            const std::size_t first = ticks * step;
            ++ticks;
            QCOMPARE(model.chart->slot(0).count() - before, perTick);
            for (std::size_t k = first; k < first + perTick; ++k)
                points.chart->slot(0).add(curve.x(k), curve.y(k));
            QCOMPARE(model.chart->slot(0).pointAt(before), curve.point(first));
            // Comparing pictures is slow, so it happens on every 40th tick only: seven times in a
            // run of 300.
            if (ticks % 40 == 0) expectSame(model.picture(), points.picture());
            // Tested after the points are added, so the last tick's points reach the second chart
            // too.
            if (tick.step.finished) break;
        }
        // A spline has one tick per interval, 299 for 300 values; the plain curve has one per
        // value.
        QCOMPARE(ticks, smoothing == Smoothing::Spline ? v.size() - 1 : v.size());
        // Covers the ticks after the last multiple of 40.
        expectSame(model.picture(), points.picture());
        model.zoom(0.2, 0.3);
        points.zoom(0.2, 0.3);
        expectSame(model.picture(), points.picture());
    }
};

QTEST_MAIN(CurveModelTest)
#include "curve_model_test.moc"
