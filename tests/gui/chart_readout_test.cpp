// The charts' readout in the window: the time and the values in the columns' units at known
// pixels of known curves on the Schedule, both portraits and the five stacked charts, the
// measuring cursors' figures, the five charts sharing their cursors, and the readout leaving
// the drawing and the project record as they were.

#include <QFile>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <memory>

#include "app/main_window.h"
#include "chart_events.h"
#include "gui_test_support.h"
#include "views/qcustomplot_include.h"
#include "window_controls.h"

namespace {

using velkora::test::click;
using velkora::test::hover;
using velkora::test::pixelOf;
using velkora::test::readoutBox;
using velkora::test::send;

// Lin rises by 2 a sample, so that a spline through it is the same line and its derivative is
// 2 per sample; Wave's raw values are read between its samples.
const char* kDataBase =
    "2\n6\n"
    "Lin\n1\n3\n5\n7\n9\n"
    "Wave\n2\n4\n8\n6\n0\n";
enum Column { kLin = 0, kWave = 1 };
constexpr double kLastSample = 4;

using Ui = velkora::test::WindowControls;

}  // namespace

class ChartReadoutTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;
    QTemporaryDir dir;

    void open() {
        const QString path = dir.filePath("readout.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form->openDataBase(path, 2);
    }

    void show(QWidget* tab, QCustomPlot* chart) {
        ui->PageControl1->setCurrentWidget(tab);
        QTRY_VERIFY(chart->isVisible());
        chart->replot();
    }

    void constructSchedule(int column, QRadioButton* smoothing, bool derivative) {
        ui->ComboBox1->setCurrentIndex(column);
        smoothing->setChecked(true);
        ui->CheckBox5->setChecked(derivative);
        ui->CheckBox1->setChecked(false);
        ui->consGraph->click();
        show(ui->TabSheet2, ui->Chart1);
    }

    // A Schedule pixel at the sample, in the middle of the chart's height.
    QPoint schedulePixel(double sample) const {
        return pixelOf(ui->Chart1, sample / kLastSample, 0.3);
    }

    void constructFive(QRadioButton* smoothing) {
        smoothing->setChecked(true);
        ui->ComboBox5->setCurrentIndex(1 + kWave);
        ui->ComboBox6->setCurrentIndex(1 + kLin);
        ui->TrackBar4->setValue(1);
        ui->Button9->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer4->isActive() && !ui->Timer5->isActive(), 10000);
        show(ui->TabSheet5, ui->Chart4);
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        open();
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    // The value at the drawn point nearest to the cursor, in the column's units; a derivative
    // per sample.
    void scheduleReadsValuesInUnits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("smoothing");  // 0 raw, 1 spline
        QTest::addColumn<bool>("derivative");
        QTest::addColumn<double>("drawnAt");  // in samples along the chart
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("value");
        QTest::newRow("raw at a sample") << int(kWave) << 0 << false << 2.0 << "t = 2"
                                         << "Wave: 8";
        // The spline's sub-point drawn at 2.98 lies at sample 3, the one drawn at 0 at 0.02.
        QTest::newRow("spline") << int(kLin) << 1 << false << 2.98 << "t = 3"
                                << "Lin-S: 7";
        QTest::newRow("derivative per sample") << int(kLin) << 1 << true << 0.0 << "t = 0.02"
                                               << "d(Lin-S): 2";
    }
    void scheduleReadsValuesInUnits() {
        QFETCH(int, column);
        QFETCH(int, smoothing);
        QFETCH(bool, derivative);
        QFETCH(double, drawnAt);
        QFETCH(QString, time);
        QFETCH(QString, value);
        constructSchedule(column, smoothing == 0 ? ui->RadioButton3 : ui->RadioButton2, derivative);
        hover(ui->Chart1, schedulePixel(drawnAt));
        QCOMPARE(readoutBox(ui->Chart1), (QStringList{time, value}));
    }

    // Cursors A and B: the time between them, its inverse, and each curve's values at both,
    // their difference and the extremes and mean of the samples between. Esc removes them.
    void cursorsMeasureBetweenThem() {
        constructSchedule(kWave, ui->RadioButton3, false);
        click(ui->Chart1, schedulePixel(1));
        click(ui->Chart1, schedulePixel(3), Qt::ShiftModifier);
        hover(ui->Chart1, schedulePixel(2));
        const QStringList lines = readoutBox(ui->Chart1);
        QVERIFY2(lines.contains(QStringLiteral("Δt = 2   1/Δt = 0.5")),
                 qPrintable(lines.join(" | ")));
        QVERIFY2(lines.contains(QStringLiteral("Wave: A 4  B 6  Δ 2  min 4  max 8  mean 6")),
                 qPrintable(lines.join(" | ")));
        QTest::keyClick(ui->Chart1, Qt::Key_Escape);
        QCOMPARE(readoutBox(ui->Chart1).size(), 2);
    }

    // A curve being animated under a resting cursor: the readout follows it to its end.
    void readoutFollowsAnAnimation() {
        ui->ComboBox1->setCurrentIndex(kWave);
        ui->RadioButton3->setChecked(true);
        ui->CheckBox1->setChecked(true);
        ui->TrackBar1->setValue(50);
        show(ui->TabSheet2, ui->Chart1);
        ui->consGraph->click();
        QTRY_VERIFY(ui->Chart1->graph(0)->dataCount() > 0);
        hover(ui->Chart1, schedulePixel(3));
        QCOMPARE(readoutBox(ui->Chart1).size(), 2);
        QVERIFY(readoutBox(ui->Chart1).first() != QStringLiteral("t = 3"));
        QTRY_COMPARE_WITH_TIMEOUT(readoutBox(ui->Chart1), (QStringList{"t = 3", "Wave: 6"}), 10000);
    }

    // Hovering, clicking and leaving change neither the picture nor the project record.
    void readoutLeavesDrawingAndRecord() {
        constructSchedule(kWave, ui->RadioButton3, false);
        const auto record = form->session.projectRecord;
        const QImage before = ui->Chart1->toPixmap().toImage();
        hover(ui->Chart1, schedulePixel(1));
        QVERIFY(!readoutBox(ui->Chart1).isEmpty());
        QVERIFY(ui->Chart1->toPixmap().toImage() != before);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(ui->Chart1, &leave);
        QVERIFY(readoutBox(ui->Chart1).isEmpty());
        // The status bar, shown for the readout, hides and gives the chart its height back.
        QTRY_COMPARE(ui->Chart1->toPixmap().toImage(), before);
        QCOMPARE(form->session.projectRecord, record);
    }

    // The status bar shows the box's lines on one line while the pointer is on the chart, and
    // hides with them when it leaves; a message of the Help actions stays as it was.
    void statusBarShowsTheReadout() {
        constructSchedule(kWave, ui->RadioButton3, false);
        QStatusBar* status = form->statusBar();
        QVERIFY(status->isHidden());
        hover(ui->Chart1, schedulePixel(2));
        QCOMPARE(status->currentMessage(), QStringLiteral("t = 2     Wave: 8"));
        QVERIFY(status->isVisible());
        hover(ui->Chart1, schedulePixel(3));
        QCOMPARE(status->currentMessage(), QStringLiteral("t = 3     Wave: 6"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(ui->Chart1, &leave);
        QCOMPARE(status->currentMessage(), QString());
        QTRY_VERIFY(status->isHidden());

        hover(ui->Chart1, schedulePixel(2));
        status->showMessage(QStringLiteral("The help page is missing."));
        QCoreApplication::sendEvent(ui->Chart1, &leave);
        QCOMPARE(status->currentMessage(), QStringLiteral("The help page is missing."));
    }

    // A portrait reads the point of its trajectory nearest to the cursor: its time, x and y
    // (the Phase portrait's y is the derivative, per sample).
    void portraitReadsNearestPoint_data() {
        QTest::addColumn<bool>("phase");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("phase") << true << QStringList{"t = 2", "Lin-LSM: 5", "d(Lin-LSM): 2"};
        QTest::newRow("pseudo-phase") << false << QStringList{"t = 2", "Lin-LSM: 5", "Lin-LSM: 5"};
    }
    void portraitReadsNearestPoint() {
        QFETCH(bool, phase);
        QFETCH(QStringList, expected);
        QCustomPlot* chart = phase ? ui->Chart2 : ui->Chart3;
        if (phase) {
            ui->ComboBox2->setCurrentIndex(kLin);
            ui->RadioButton4->setChecked(true);
            ui->Button5->click();
            show(ui->TabSheet3, chart);
        } else {
            ui->ComboBox3->setCurrentIndex(kLin);
            ui->ComboBox4->setCurrentIndex(kLin);
            ui->RadioButton6->setChecked(true);
            ui->Button6->click();
            show(ui->TabSheet4, chart);
        }
        // Lin, fitted by least squares, is 5 at sample 2: drawn at 5/9 across, and up at 2/2
        // or 5/9; the cursor a few pixels off.
        const QPoint point = pixelOf(chart, 5.0 / 9, phase ? 1.0 : 5.0 / 9);
        hover(chart, point + QPoint(3, -2));
        QCOMPARE(readoutBox(chart), expected);
    }

    // The five charts read their own columns in their units; a cursor set on one chart is set
    // on all five.
    void fiveChartsShareTheirCursors() {
        constructFive(ui->RadioButton8);
        hover(ui->Chart4, pixelOf(ui->Chart4, 1, 0));
        QCOMPARE(readoutBox(ui->Chart4), (QStringList{"t = 1", "Wave: 4"}));
        click(ui->Chart4, pixelOf(ui->Chart4, 1, 0));
        click(ui->Chart4, pixelOf(ui->Chart4, 3, 0), Qt::ShiftModifier);
        hover(ui->Chart5, pixelOf(ui->Chart5, 2, 0));
        const QStringList lines = readoutBox(ui->Chart5);
        QVERIFY2(lines.contains(QStringLiteral("Lin: 5")), qPrintable(lines.join(" | ")));
        QVERIFY2(lines.contains(QStringLiteral("Lin: A 3  B 7  Δ 4  min 3  max 7  mean 5")),
                 qPrintable(lines.join(" | ")));
        QTest::keyClick(ui->Chart5, Qt::Key_Escape);
        hover(ui->Chart4, pixelOf(ui->Chart4, 1, 0));
        QCOMPARE(readoutBox(ui->Chart4).size(), 2);
    }
};

QTEST_MAIN(ChartReadoutTest)
#include "chart_readout_test.moc"
