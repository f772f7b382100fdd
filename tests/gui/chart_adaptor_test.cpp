#include <QImage>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "output/chart_output.h"
#include "views/chart_adaptor.h"
#include "views/qcustomplot_include.h"

using velkora::Point;
using velkora::gui::ChartRepaint;
using velkora::gui::CurveSeries;
using velkora::gui::GraphSeries;
using velkora::gui::ScheduleChart;

namespace {

constexpr std::size_t kDensePoints = 1200000;
constexpr double kLimit = 1.01;

// A dense portrait: a slowly widening loop with a fast wobble, whose strokes cross each pixel
// many times in the middle and only a few times at the rim.
Point densePoint(std::size_t i) {
    const double t = static_cast<double>(i);
    const double r = 0.15 + 0.8 * t / kDensePoints;
    return {r * std::sin(t * 7e-4) + 0.04 * std::sin(t * 0.9),
            r * std::cos(t * 1.1e-3) + 0.25 * std::sin(t * 0.37)};
}

// A chart of the portraits' square, 500 x 400 pixels, on the screen.
void setUpSquare(QCustomPlot& plot) {
    plot.resize(500, 400);
    plot.xAxis->setRange(-kLimit, kLimit);
    plot.yAxis->setRange(-kLimit, kLimit);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.replot();
}

// The curve as the chart component paints it with every point: the oracle of the thinning.
QCPCurve* wholeCurve(QCustomPlot& plot, const QCPAbstractPlottable& like, std::size_t n) {
    auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setPen(like.pen());
    curve->setAntialiased(like.antialiased());
    QVector<QCPCurveData> data;
    for (std::size_t i = 0; i < n; ++i) {
        const Point p = densePoint(i);
        data.append({static_cast<double>(i), p.x, p.y});
    }
    curve->data()->set(data, true);
    return curve;
}

QImage picture(QCustomPlot& plot) {
    return plot.toPixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

bool colourNear(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) == colour) return true;
        }
    return false;
}

int pixelsOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// The thinned picture is the whole one to the pixel: at most one in `oneIn` of the curve's
// pixels differs, and each beside the curve in both pictures. (Where the curve leaves the
// chart and comes back, the chart draws the part outside in its own way, and a wide line is
// painted as an outline, which the thinning follows a little less closely.)
void expectSameImage(const QImage& a, const QImage& b, QRgb curve, int oneIn) {
    QCOMPARE(a.size(), b.size());
    const int painted = pixelsOf(b, curve);
    QVERIFY2(painted > 10000, qPrintable(QString("%1 pixels of the curve").arg(painted)));
    int differing = 0, astray = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++differing;
            astray += !colourNear(a, x, y, curve) || !colourNear(b, x, y, curve);
        }
    QVERIFY2(differing <= painted / oneIn && astray == 0,
             qPrintable(QString("%1 of %2 pixels differ, %3 away from the curve")
                            .arg(differing)
                            .arg(painted)
                            .arg(astray)));
}

void expectSamePicture(QCustomPlot& thinned, QCustomPlot& whole, QRgb curve, int oneIn) {
    expectSameImage(picture(thinned), picture(whole), curve, oneIn);
}

}  // namespace

class ChartAdaptorTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void scheduleChartHasSixSlotsInOrder() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        const QStringList names = {"Series1", "Series7", "Series2",
                                   "Series3", "Series4", "Series5"};
        const QList<QColor> colours = {QColor(255, 0, 0), QColor(255, 128, 0), QColor(0, 128, 0),
                                       QColor(0, 0, 0),   QColor(0, 0, 255),   QColor(255, 0, 255)};
        QCOMPARE(plot.graphCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(plot.graph(i)->objectName(), names[i]);
            QCOMPARE(plot.graph(i)->pen().color(), colours[i]);
            QCOMPARE(plot.graph(i)->name(), QStringLiteral(" "));
            QCOMPARE(chart.slot(i).plottable(), plot.graph(i));
        }
        QCOMPARE(plot.xAxis->range(), QCPRange(0, 1));
        QCOMPARE(plot.yAxis->range(), QCPRange(-1.01, 1.01));
        QVERIFY(!plot.xAxis->tickLabels());
        QVERIFY(plot.legend->visible());
        // The legend lists only the slots that hold a curve, by their titles; empty, it draws
        // no frame.
        QCOMPARE(plot.legend->itemCount(), 0);
        QCOMPARE(plot.legend->borderPen().style(), Qt::NoPen);
        chart.slot(3).setTitle("b-L");
        chart.slot(1).setTitle("a");
        QCOMPARE(plot.legend->itemCount(), 2);
        QCOMPARE(plot.legend->borderPen().style(), Qt::SolidLine);
        QVERIFY(plot.legend->hasItemWithPlottable(plot.graph(1)));
        QVERIFY(plot.legend->hasItemWithPlottable(plot.graph(3)));
        chart.slot(1).setTitle(" ");
        QCOMPARE(plot.legend->itemCount(), 1);
        QVERIFY(plot.legend->hasItemWithPlottable(plot.graph(3)));
    }

    // The 3D view: the curve becomes a ribbon reaching up and to the right, the back wall
    // stands above the plot area, and switching it off gives the flat picture back.
    void threeDViewDrawsDepth_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("far more points than pixels") << 200000 << false;
        QTest::newRow("a few points") << 9 << false;
        // Most points lie far outside the plot area.
        QTest::newRow("zoomed into a sliver") << 2000 << true;
    }
    void threeDViewDrawsDepth() {
        QFETCH(int, points);
        QFETCH(bool, zoomed);
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        chart.slot(0).addPoints(static_cast<std::size_t>(points), [points](std::size_t i) {
            const double t = static_cast<double>(i) / (points - 1);
            return velkora::Point{t, 0.8 * std::sin(12 * t)};
        });
        if (zoomed) plot.xAxis->setRange(0.3, 0.3001);  // between two points
        plot.toPixmap(600, 400);                        // the first layout settles the margins
        const QImage flat = plot.toPixmap(600, 400).toImage();
        chart.set3D(true);
        QCOMPARE(chart.depth(), ScheduleChart::kDepth);
        const QImage deep = plot.toPixmap(600, 400).toImage();
        const QRect front = plot.axisRect()->rect();

        // The ribbon: red mixed with white, between the curve and its copy set back.
        auto count = [](const QImage& image, const QRect& area, QRgb colour) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
            return n;
        };
        // (A flat line's smoothed edges take that colour at a few pixels.)
        const QRgb ribbon = qRgb(255, 153, 153);
        const int flatRibbon = count(flat, flat.rect(), ribbon);
        const int deepRibbon = count(deep, front, ribbon);
        QVERIFY2(flatRibbon < front.width() / 20 &&
                     deepRibbon > front.width() * ScheduleChart::kDepth / 4,
                 qPrintable(QString("flat %1, 3D %2").arg(flatRibbon).arg(deepRibbon)));
        // The back wall fills the band above the plot area, which stays blank when flat.
        const QRect above(front.left() + ScheduleChart::kDepth + 2, front.top() - 5,
                          front.width() / 2, 3);
        const QRgb wall = qRgb(0xF4, 0xF4, 0xF4);
        QCOMPARE(count(deep, above, wall), above.width() * above.height());
        QVERIFY(plot.axisRect()->top() >= ScheduleChart::kDepth);

        chart.set3D(false);
        QCOMPARE(chart.depth(), 0);
        QCOMPARE(plot.toPixmap(600, 400).toImage(), flat);
    }

    void timeAxisCrossesAtValueZero() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        plot.resize(600, 400);
        plot.replot();
        const int zeroPixel = qRound(plot.yAxis->coordToPixel(0));
        const int axisPixel = plot.axisRect()->bottom() + plot.xAxis->offset();
        QVERIFY2(qAbs(axisPixel - zeroPixel) <= 1,
                 qPrintable(QString("axis at %1, zero at %2").arg(axisPixel).arg(zeroPixel)));
    }

    void graphSeriesAddsClearsAndTitles() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        GraphSeries& s = chart.slot(2);
        s.add(0, 0.5);
        s.add(0.5, -1);
        s.addPoints(3, [](std::size_t i) { return velkora::Point{0.6 + 0.1 * i, 0.25}; });
        QCOMPARE(s.count(), 5u);
        QCOMPARE(s.plottable()->data()->at(1)->value, -1.0);
        QCOMPARE(s.plottable()->data()->at(4)->key, 0.8);
        s.setTitle("d(Speed-L)");
        QCOMPARE(s.plottable()->name(), QStringLiteral("d(Speed-L)"));
        QCOMPARE(s.title(), std::string("d(Speed-L)"));
        s.setLineWidth(2);
        QCOMPARE(s.plottable()->pen().width(), 2);
        s.clear();
        QCOMPARE(s.count(), 0u);
    }

    // Drawing at once keeps the whole curve, in order, after any earlier points; the chart
    // holds only what painting it needs.
    void bulkAddKeepsEveryPointInOrder() {
        QCustomPlot plot;
        plot.resize(600, 400);
        ScheduleChart chart(&plot);
        plot.replot();
        GraphSeries& s = chart.slot(0);
        const std::size_t n = 100000;
        s.addPoints(n, [](std::size_t i) {
            return velkora::Point{static_cast<double>(i) / static_cast<double>(n),
                                  i % 2 ? 1.0 : -1.0};
        });
        s.addPoints(1, [](std::size_t) { return velkora::Point{1, 0.5}; });
        QCOMPARE(s.count(), n + 1);
        QCOMPARE(s.points()[12345].x, 0.12345);
        QCOMPARE(s.points()[12345].y, 1.0);
        QCOMPARE(s.points()[n].y, 0.5);
        plot.replot();
        QVERIFY(s.plottable()->dataCount() > 0);
        QVERIFY(s.plottable()->dataCount() < 10000);
    }

    void curveSeriesKeepsInsertionOrder() {
        QCustomPlot plot;
        velkora::gui::Chart chart(&plot);
        CurveSeries& s = chart.addCurve("Series6", Qt::darkRed);
        s.add(0.5, 0.5);
        s.add(-0.5, 0.25);
        s.addPoints(2, [](std::size_t i) { return velkora::Point{-0.9 + i, -0.1}; });
        QCOMPARE(s.count(), 4u);
        const double xs[] = {0.5, -0.5, -0.9, 0.1};
        for (int i = 0; i < 4; ++i) QCOMPARE(s.plottable()->data()->at(i)->key, xs[i]);
        QCOMPARE(s.plottable()->objectName(), QStringLiteral("Series6"));
        s.clear();
        s.add(0.3, 0.3);
        QCOMPARE(s.plottable()->data()->at(0)->t, 0.0);
    }

    void dragZoomsAndDraggingBackUndoes() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        chart.zoom().setOnZoom([&chart] { chart.setTimeAxisVisible(false); });
        chart.zoom().setOnUndoZoom([&chart] { chart.setTimeAxisVisible(true); });
        plot.resize(600, 400);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        plot.replot();
        const QRect r = plot.axisRect()->rect();
        const QPoint from = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
        const QPoint to = r.topLeft() + QPoint(r.width() / 2, r.height() / 2);
        const double keyFrom = plot.xAxis->pixelToCoord(from.x());
        QTest::mousePress(&plot, Qt::LeftButton, {}, from);
        QTest::mouseMove(&plot, to);
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, to);
        QVERIFY(chart.zoom().zoomed());
        QVERIFY(!chart.timeAxisVisible());
        QCOMPARE(plot.xAxis->range().lower, keyFrom);
        QVERIFY(plot.yAxis->range().size() < 1.5);

        QTest::mousePress(&plot, Qt::LeftButton, {}, to);
        QTest::mouseMove(&plot, from);
        QTest::mouseRelease(&plot, Qt::LeftButton, {}, from);
        QVERIFY(!chart.zoom().zoomed());
        QVERIFY(chart.timeAxisVisible());
        QCOMPARE(plot.xAxis->range(), QCPRange(0, 1));
        QCOMPARE(plot.yAxis->range(), QCPRange(-1.01, 1.01));

        chart.zoom().drag(from, to);
        QVERIFY(chart.zoom().zoomed());
        QTest::mouseDClick(&plot, Qt::LeftButton, {}, to);
        QVERIFY(!chart.zoom().zoomed());
        QVERIFY(chart.timeAxisVisible());
    }

    // A dense curve (far more points than pixels) is drawn as thin falling as rising, and
    // through the extremes of every pixel column.
    void aDenseCurveIsDrawnAlikeFallingAndRising_data() {
        QTest::addColumn<int>("points");
        QTest::newRow("dense") << 200000;
        QTest::newRow("sparse") << 150;
    }

    void aDenseCurveIsDrawnAlikeFallingAndRising() {
        QFETCH(int, points);
        // The ink of the curve: a steep ramp in the middle (rising or falling) between two flat
        // stretches, optionally with a one-point spike to the top.
        auto ink = [points](bool falling, bool spike) {
            QCustomPlot plot;
            velkora::gui::Chart chart(&plot);
            GraphSeries& s = chart.addGraph("line", Qt::red);
            chart.fixRanges(0, 1, -1.1, 1.1);
            s.addPoints(static_cast<std::size_t>(points), [points, falling, spike](std::size_t i) {
                const double x = static_cast<double>(i) / (points - 1);
                if (spike && i == static_cast<std::size_t>(points) / 5 * 4)
                    return velkora::Point{x, 1};
                const double ramp = std::clamp((x - 0.4) * 5, 0.0, 1.0) * 1.6 - 0.8;
                return velkora::Point{x, falling ? -ramp : ramp};
            });
            const QImage image = plot.toPixmap(400, 200).toImage();
            double total = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.green() <= c.red())  // the red curve
                        total += (255.0 - c.green()) / 255;
                }
            return total;
        };
        const double rising = ink(false, false);
        const double falling = ink(true, false);
        QVERIFY2(rising > 300, qPrintable(QString::number(rising)));
        QVERIFY2(falling <= rising * 1.1 && rising <= falling * 1.1,
                 qPrintable(QStringLiteral("rising %1, falling %2").arg(rising).arg(falling)));
        // The spike rises some 150 pixels from the lower stretch, and comes back.
        QVERIFY(ink(true, true) > falling + 100);
    }

    // A dense portrait on the chart is the whole curve's picture from a small part of its
    // points, also once zoomed into, where the curve is thinned again for the new pixels.
    void densePortraitPaintsAsTheWholeCurve_data() {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("oneIn");
        QTest::addColumn<int>("points");
        QTest::newRow("thin") << 1 << 10000 << int(kDensePoints);
        // The chart paints wide lines slowly: the whole curve is shorter.
        QTest::newRow("fat") << 2 << 5000 << int(kDensePoints / 8);
    }

    void densePortraitPaintsAsTheWholeCurve() {
        QFETCH(int, lineWidth);
        QFETCH(int, oneIn);
        QFETCH(int, points);
        const auto n = static_cast<std::size_t>(points);
        QCustomPlot plot, reference;
        setUpSquare(plot);
        setUpSquare(reference);
        velkora::gui::Chart chart(&plot);
        CurveSeries& s = chart.addCurve("Series6", QColor(0x80, 0, 0));
        s.setLineWidth(lineWidth);
        s.addPoints(n, densePoint);
        QCPCurve* whole = wholeCurve(reference, *s.plottable(), n);
        const QRgb colour = QColor(0x80, 0, 0).rgb();
        QCOMPARE(s.count(), n);
        expectSamePicture(plot, reference, colour, oneIn);
        QVERIFY2(s.plottable()->dataCount() < points / 4,
                 qPrintable(QString::number(s.plottable()->dataCount())));

        for (QCustomPlot* p : {&plot, &reference}) {
            p->xAxis->setRange(0.1, 0.4);
            p->yAxis->setRange(-0.3, 0.0);
        }
        expectSamePicture(plot, reference, colour, oneIn);
        QCOMPARE(s.thinningPasses(), 2u);
        QVERIFY(s.plottable()->dataCount() < whole->dataCount() / 10);
    }

    // A dense time curve, whole or zoomed into, is thinned from its column summary and only
    // what lies in sight and about it, and paints what the whole curve paints, also after a
    // pan; with the summary left aside, the picture is the same.
    void zoomedTimeCurveThinsWhatIsInSight() {
        constexpr std::size_t n = 2000000;
        auto pointAt = [](std::size_t i) {
            const double t = static_cast<double>(i) / (n - 1);
            return velkora::Point{t,
                                  0.8 * std::sin(90 * t) + 0.1 * std::sin(static_cast<double>(i))};
        };
        QCustomPlot plot, reference;
        setUpSquare(plot);
        setUpSquare(reference);
        velkora::gui::Chart chart(&plot);
        GraphSeries& s = chart.addGraph("line", Qt::red);
        s.addPoints(n, pointAt);
        auto* whole = new QCPGraph(reference.xAxis, reference.yAxis);
        whole->setPen(s.plottable()->pen());
        whole->setAntialiased(false);
        whole->setAdaptiveSampling(false);
        for (std::size_t i = 0; i < n; ++i) whole->addData(pointAt(i).x, pointAt(i).y);
        const QCPRange all = plot.xAxis->range();
        const QImage wholeView = picture(plot);
        expectSamePicture(plot, reference, QColor(Qt::red).rgb(), 50);
        for (const double lower : {0.40, 0.4013}) {
            for (QCustomPlot* p : {&plot, &reference}) p->xAxis->setRange(lower, lower + 0.01);
            expectSamePicture(plot, reference, QColor(Qt::red).rgb(), 50);
            QVERIFY2(s.plottable()->dataCount() < static_cast<int>(n / 50),
                     qPrintable(QString::number(s.plottable()->dataCount())));
        }
        // The summary's picture is the one from all points, for a wide line too (each thinned
        // again for another width and back).
        plot.xAxis->setRange(all);
        for (const int width : {1, 2}) {
            s.setLineWidth(width);
            const QImage fromSummary = picture(plot);
            velkora::gui::setColumnSummariesUsed(false);
            s.setLineWidth(3 - width);
            picture(plot);
            s.setLineWidth(width);
            const QImage fromAllPoints = picture(plot);
            velkora::gui::setColumnSummariesUsed(true);
            if (width == 1) QCOMPARE(fromSummary, wholeView);
            expectSameImage(fromSummary, fromAllPoints, QColor(Qt::red).rgb(), 50);
        }
    }

    // A picture of another size than the chart's on the screen is thinned for its own pixels:
    // larger, it shows the detail the screen's thinning left out; and the chart on the screen
    // is thinned for the screen again afterwards.
    void aPictureOfAnotherSizeIsThinnedForItsPixels() {
        const std::size_t n = kDensePoints;
        QCustomPlot plot, reference;
        setUpSquare(plot);
        setUpSquare(reference);
        velkora::gui::Chart chart(&plot);
        CurveSeries& s = chart.addCurve("Series6", QColor(0x80, 0, 0));
        s.addPoints(n, densePoint);
        wholeCurve(reference, *s.plottable(), n);
        const QRgb colour = QColor(0x80, 0, 0).rgb();
        plot.replot();
        for (const QSize size : {QSize(1500, 1100), QSize(260, 210)}) {
            auto image = [size](QCustomPlot& p) {
                return velkora::gui::chartImage(p, size).convertToFormat(QImage::Format_RGB32);
            };
            // A few more pixels where the curve meets the larger chart's edge.
            expectSameImage(image(plot), image(reference), colour, 2000);
        }
        plot.replot();
        expectSamePicture(plot, reference, colour, 10000);
    }

    // Points that come a few at a time, as an animation's ticks bring them between the
    // chart's frames, are thinned as they come, into what thinning the whole curve at once
    // gives.
    void tickByTickThinsAsTheWholeCurve() {
        QCustomPlot plot, atOnce;
        setUpSquare(plot);
        setUpSquare(atOnce);
        velkora::gui::Chart chart(&plot), chartAtOnce(&atOnce);
        CurveSeries& ticks = chart.addCurve("Series6", Qt::darkRed);
        CurveSeries& whole = chartAtOnce.addCurve("Series6", Qt::darkRed);
        const std::size_t n = 60000;
        for (std::size_t i = 0; i < n; i += 49) {
            for (std::size_t k = i; k < std::min(n, i + 49); ++k) {
                const Point p = densePoint(k);
                ticks.add(p.x, p.y);
            }
            if (i % (10 * 49) == 0) plot.replot();  // a frame every ten ticks
        }
        whole.addPoints(n, densePoint);
        plot.replot();
        atOnce.replot();
        QCOMPARE(ticks.thinningPasses(), 1u);  // once, when the curve grew long enough
        const QCPCurveDataContainer& a = *ticks.plottable()->data();
        const QCPCurveDataContainer& b = *whole.plottable()->data();
        QCOMPARE(a.size(), b.size());
        QVERIFY(a.size() < static_cast<int>(n / 3));
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(a.at(i)->key, b.at(i)->key);
            QVERIFY(a.at(i)->value == b.at(i)->value ||
                    (std::isnan(a.at(i)->value) && std::isnan(b.at(i)->value)));
        }
    }

    // A line needs two points: a series of one shows it as a dot of its colour, whole also in
    // the chart's corner, and a second point turns the dot into the line it was.
    void aLonePointShowsAsADot() {
        QCustomPlot plot, reference;
        for (QCustomPlot* p : {&plot, &reference}) {
            p->resize(300, 200);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
        }
        ScheduleChart chart(&plot), referenceChart(&reference);
        GraphSeries& s = chart.slot(4);
        const auto dotAt = [&plot](double x, double y) {
            const QImage image = picture(plot);
            const QPoint at(qRound(plot.xAxis->coordToPixel(x)),
                            qRound(plot.yAxis->coordToPixel(y)));
            for (const QPoint& d :
                 {QPoint(0, 0), QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
                if (image.pixel(at + d) != velkora::gui::layerColour(4).rgb()) return false;
            return true;
        };
        s.add(0, -1);
        QVERIFY(dotAt(0, -1));

        s.add(0.7, 0.5);
        QCPGraph* line = reference.graph(4);
        line->setPen(s.plottable()->pen());
        line->addData({0, 0.7}, {-1, 0.5});
        QCOMPARE(picture(plot), picture(reference));

        s.clear();
        s.add(0.4, 0.2);
        QVERIFY(dotAt(0.4, 0.2));
        line->data()->clear();
        for (QCustomPlot* p : {&plot, &reference}) p->xAxis->setRange(0.5, 1);
        QCOMPARE(picture(plot), picture(reference));  // zoomed away from the point: no dot
    }

    // However many points arrive between two frames, the chart is repainted once.
    void repaintsOncePerFrame() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        int replots = 0;
        connect(&plot, &QCustomPlot::afterReplot, this, [&replots] { ++replots; });
        QTest::qWait(5 * ChartRepaint::kFrameMs);  // the chart's own first paints settle
        replots = 0;
        for (int i = 0; i < 10000; ++i) chart.slot(0).add(i * 1e-6, 0);
        QTRY_COMPARE(replots, 1);
        QTest::qWait(3 * ChartRepaint::kFrameMs);
        QCOMPARE(replots, 1);  // nothing changed since: no further repaint
        chart.slot(0).add(1, 0);
        chart.slot(1).add(1, 0);
        QTRY_COMPARE(replots, 2);
    }
};

QTEST_MAIN(ChartAdaptorTest)
#include "chart_adaptor_test.moc"
