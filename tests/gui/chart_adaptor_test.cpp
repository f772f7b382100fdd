#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>

#include "views/chart_adaptor.h"
#include "views/qcustomplot_include.h"

using velkora::gui::ChartRepaint;
using velkora::gui::CurveSeries;
using velkora::gui::GraphSeries;
using velkora::gui::ScheduleChart;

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
        QCOMPARE(plot.legend->itemCount(), 6);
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

    // Drawing at once stores the whole curve in one step, in order, after any earlier points.
    void bulkAddKeepsEveryPointInOrder() {
        QCustomPlot plot;
        ScheduleChart chart(&plot);
        GraphSeries& s = chart.slot(0);
        const std::size_t n = 100000;
        s.addPoints(n, [n](std::size_t i) {
            return velkora::Point{static_cast<double>(i) / static_cast<double>(n),
                                  i % 2 ? 1.0 : -1.0};
        });
        s.addPoints(1, [](std::size_t) { return velkora::Point{1, 0.5}; });
        QCOMPARE(s.count(), n + 1);
        QCOMPARE(s.plottable()->data()->at(12345)->key, 0.12345);
        QCOMPARE(s.plottable()->data()->at(12345)->value, 1.0);
        QCOMPARE(s.plottable()->data()->at(static_cast<int>(n))->value, 0.5);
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
                if (spike && i == static_cast<std::size_t>(points / 5 * 4))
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
