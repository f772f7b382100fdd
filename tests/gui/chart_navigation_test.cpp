// Moving about the charts in the window: the wheel zooms around the cursor (the time axis of
// the Schedule, both axes of a portrait, the value axis with Ctrl), the middle button pans,
// the keys pan, zoom and show all, the Schedule's time axis stays drawn, and the five stacked
// charts move together.

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <memory>

#include "app/main_window.h"
#include "chart_events.h"
#include "gui_test_support.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "window_controls.h"

namespace {

using velkora::test::pixelOf;

const char* kDataBase =
    "2\n6\n"
    "Lin\n1\n3\n5\n7\n9\n"
    "Wave\n2\n4\n8\n6\n0\n";

using Ui = velkora::test::WindowControls;

void wheel(QCustomPlot* plot, const QPoint& at, int notches,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(plot, &event);
}

void middleDrag(QCustomPlot* plot, const QPoint& from, const QPoint& to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, plot->mapToGlobal(from), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &press);
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, plot->mapToGlobal(to), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &release);
}

void leftDrag(QCustomPlot* plot, const QPoint& from, const QPoint& to,
              Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(plot, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(plot, to);
    QTest::mouseRelease(plot, Qt::LeftButton, modifiers, to);
}

// The size of one pixel of the axis, in its coordinates.
double pixelSize(const QCPAxis* axis) {
    return std::abs(axis->pixelToCoord(1) - axis->pixelToCoord(0));
}

}  // namespace

class ChartNavigationTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;
    QTemporaryDir dir;

    void show(QWidget* tab, QCustomPlot* chart) {
        ui->PageControl1->setCurrentWidget(tab);
        QTRY_VERIFY(chart->isVisible());
        chart->replot();
    }

    void constructSchedule() {
        ui->ComboBox1->setCurrentIndex(1);
        ui->RadioButton3->setChecked(true);
        ui->CheckBox1->setChecked(false);
        ui->consGraph->click();
        show(ui->TabSheet2, ui->Chart1);
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QString path = dir.filePath("navigation.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form->openDataBase(path, 2);
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    // A wheel step zooms around the cursor: what lies under it stays there. The Schedule zooms
    // its time axis, with Ctrl its value axis, a portrait both; the time axis stays drawn.
    void wheelZoomsAroundTheCursor_data() {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("keyZooms");
        QTest::addColumn<bool>("valueZooms");
        QTest::newRow("schedule") << false << false << true << false;
        QTest::newRow("schedule, Ctrl") << false << true << false << true;
        QTest::newRow("portrait") << true << false << true << true;
    }
    void wheelZoomsAroundTheCursor() {
        QFETCH(bool, portrait);
        QFETCH(bool, control);
        QFETCH(bool, keyZooms);
        QFETCH(bool, valueZooms);
        QCustomPlot* chart = portrait ? ui->Chart2 : ui->Chart1;
        if (portrait) {
            ui->ComboBox2->setCurrentIndex(0);
            ui->Button5->click();
            show(ui->TabSheet3, chart);
        } else {
            constructSchedule();
        }
        const QCPRange key = chart->xAxis->range(), value = chart->yAxis->range();
        const QPoint at =
            pixelOf(chart, key.lower + key.size() / 4, value.lower + value.size() / 3);
        const double keyThere = chart->xAxis->pixelToCoord(at.x());
        const double valueThere = chart->yAxis->pixelToCoord(at.y());
        wheel(chart, at, 2, control ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(chart->xAxis->range().size() < key.size() * 0.8, keyZooms);
        QCOMPARE(chart->yAxis->range().size() < value.size() * 0.8, valueZooms);
        QVERIFY(std::abs(chart->xAxis->pixelToCoord(at.x()) - keyThere) < pixelSize(chart->xAxis));
        QVERIFY(std::abs(chart->yAxis->pixelToCoord(at.y()) - valueThere) <
                pixelSize(chart->yAxis));
        if (!portrait) QVERIFY(chart->xAxis->visible());
    }

    // The middle button drags the view with the cursor; the arrows move it by a tenth, and
    // Home shows the whole chart again.
    void panWithMiddleButtonAndKeys() {
        constructSchedule();
        QCustomPlot* chart = ui->Chart1;
        const QCPRange key = chart->xAxis->range(), value = chart->yAxis->range();
        const QPoint from = pixelOf(chart, 0.5, 0);
        const double pixel = pixelSize(chart->xAxis);
        middleDrag(chart, from, from + QPoint(40, 0));
        QVERIFY(std::abs(chart->xAxis->range().lower - (key.lower - 40 * pixel)) < 1e-9);
        QCOMPARE(chart->yAxis->range(), value);
        chart->setFocus();
        const QCPRange dragged = chart->xAxis->range();
        QTest::keyClick(chart, Qt::Key_Right);
        QVERIFY(std::abs(chart->xAxis->range().lower - dragged.lower - 0.1 * dragged.size()) <
                2 * pixel);
        QTest::keyClick(chart, Qt::Key_Home);
        QCOMPARE(chart->xAxis->range(), key);
        QVERIFY(chart->xAxis->visible());
    }

    // Shift+drag to the right zooms the horizontal axis alone into the span, to the left it
    // shows the whole chart again; the plain drag still zooms into its rectangle, and a double
    // click shows the whole chart.
    void shiftDragZoomsTheTimeAxisAlone_data() {
        QTest::addColumn<bool>("portrait");
        QTest::newRow("schedule") << false;
        QTest::newRow("portrait") << true;
    }
    void shiftDragZoomsTheTimeAxisAlone() {
        QFETCH(bool, portrait);
        QCustomPlot* chart = portrait ? ui->Chart2 : ui->Chart1;
        if (portrait) {
            ui->ComboBox2->setCurrentIndex(0);
            ui->Button5->click();
            show(ui->TabSheet3, chart);
        } else {
            constructSchedule();
        }
        const QCPRange key = chart->xAxis->range(), value = chart->yAxis->range();
        const QPoint from = pixelOf(chart, key.lower + key.size() / 4, value.center());
        const QPoint to =
            pixelOf(chart, key.lower + key.size() / 2, value.lower + value.size() / 8);
        const double keyFrom = chart->xAxis->pixelToCoord(from.x());
        const double keyTo = chart->xAxis->pixelToCoord(to.x());
        leftDrag(chart, from, to, Qt::ShiftModifier);
        QCOMPARE(chart->xAxis->range(), QCPRange(keyFrom, keyTo));
        QCOMPARE(chart->yAxis->range(), value);
        QCOMPARE(chart->selectionRectMode(), QCP::srmCustom);
        leftDrag(chart, to, from, Qt::ShiftModifier);
        QCOMPARE(chart->xAxis->range(), key);

        leftDrag(chart, from, to, Qt::NoModifier);
        QCOMPARE(chart->xAxis->range(), QCPRange(keyFrom, keyTo));
        QVERIFY(chart->yAxis->range().size() < value.size() * 0.6);
        QTest::mouseDClick(chart, Qt::LeftButton, {}, from);
        QCOMPARE(chart->xAxis->range(), key);
        QCOMPARE(chart->yAxis->range(), value);
        if (!portrait) QVERIFY(chart->xAxis->visible());
    }

    // Zoomed, the Schedule's time axis runs through value 0, or along the edge nearer to it
    // while value 0 is out of sight.
    void timeAxisFollowsValueZero_data() {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("axisAt");  // the value the axis is drawn at
        QTest::newRow("zero in sight") << -0.5 << 1.0 << 0.0;
        QTest::newRow("zero below") << 0.2 << 0.8 << 0.2;
        QTest::newRow("zero above") << -0.8 << -0.2 << -0.2;
    }
    void timeAxisFollowsValueZero() {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, axisAt);
        constructSchedule();
        QCustomPlot* chart = ui->Chart1;
        wheel(chart, pixelOf(chart, 0.5, 0), 1, Qt::ControlModifier);
        chart->yAxis->setRange(lower, upper);
        const QCPAxisRect* rect = chart->axisRect();
        const double drawnAt = rect->bottom() + chart->xAxis->offset();
        QVERIFY2(std::abs(drawnAt - chart->yAxis->coordToPixel(axisAt)) <= 1,
                 qPrintable(QString::number(drawnAt)));
        QVERIFY(chart->xAxis->visible());
    }

    // Zooming or panning one of the five charts moves the time axes of all five; a double
    // click shows them whole again.
    void fiveChartsMoveTogether() {
        ui->RadioButton8->setChecked(true);
        ui->ComboBox5->setCurrentIndex(1);
        ui->ComboBox6->setCurrentIndex(2);
        ui->TrackBar4->setValue(1);
        ui->Button9->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer4->isActive(), 10000);
        show(ui->TabSheet5, ui->Chart4);
        const std::array<QCustomPlot*, 5> charts = {ui->Chart4, ui->Chart5, ui->Chart6, ui->Chart7,
                                                    ui->Chart8};
        std::array<QCPRange, 5> whole;
        for (std::size_t k = 0; k < 5; ++k) whole[k] = charts[k]->xAxis->range();
        wheel(ui->Chart4, pixelOf(ui->Chart4, 1, 0), 3);
        middleDrag(ui->Chart6, pixelOf(ui->Chart6, 2, 0), pixelOf(ui->Chart6, 2, 0) + QPoint(9, 0));
        const QCPRange moved = ui->Chart4->xAxis->range();
        QVERIFY(moved.size() < whole[0].size() * 0.7);
        for (QCustomPlot* chart : charts) QCOMPARE(chart->xAxis->range(), moved);
        const QPoint spanFrom = pixelOf(ui->Chart7, moved.lower + moved.size() / 4, 0);
        leftDrag(ui->Chart7, spanFrom, spanFrom + QPoint(30, 0), Qt::ShiftModifier);
        const QCPRange stretched = ui->Chart7->xAxis->range();
        QVERIFY(stretched.size() < moved.size() * 0.5);
        for (QCustomPlot* chart : charts) QCOMPARE(chart->xAxis->range(), stretched);
        QTest::mouseDClick(ui->Chart5, Qt::LeftButton, {}, pixelOf(ui->Chart5, 2, 0));
        for (std::size_t k = 0; k < 5; ++k) QCOMPARE(charts[k]->xAxis->range(), whole[k]);
    }
};

QTEST_MAIN(ChartNavigationTest)
#include "chart_navigation_test.moc"
