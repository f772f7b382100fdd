// The views of a measured file with an uneven time column and a gap, in the window: the
// Schedule's points at their times and broken at the gap, its readout writing the time as the
// time column does and the cursors' interval in seconds and hertz, the time labels of the
// Schedule and the five stacked charts, and the portrait's readout at the time of its point.

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "app/measured_import_window.h"
#include "chart_events.h"
#include "gui_test_support.h"
#include "views/qcustomplot_include.h"
#include "window_controls.h"

using velkora::gui::MeasuredImportWindow;
using velkora::test::findNamed;

namespace {

using velkora::test::click;
using velkora::test::hover;
using velkora::test::pixelOf;
using velkora::test::readoutBox;
using velkora::test::send;

// The third value is missing; the times step unevenly, by half a second at the end.
const QByteArray kLog =
    "time,v\n"
    "2024-01-01 00:00:00,2\n"
    "2024-01-01 00:00:01,4\n"
    "2024-01-01 00:00:03,\n"
    "2024-01-01 00:00:07,8\n"
    "2024-01-01 00:00:08,-6\n"
    "2024-01-01 00:00:10.5,1\n";
constexpr double kSpan = 10.5;

using Ui = velkora::test::WindowControls;

}  // namespace

class TimeBaseViewsTest : public QObject {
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

    void constructSchedule(QRadioButton* smoothing, const QString& column = QStringLiteral("v")) {
        ui->ComboBox1->setCurrentIndex(ui->ComboBox1->findText(column));
        QVERIFY(ui->ComboBox1->currentIndex() >= 0);
        smoothing->setChecked(true);
        ui->CheckBox1->setChecked(false);
        ui->consGraph->click();
        show(ui->TabSheet2, ui->Chart1);
    }

    // The Schedule's pixel of the time, seconds after the first.
    QPoint schedulePixel(double seconds) const { return pixelOf(ui->Chart1, seconds / kSpan, 0.3); }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QString path = dir.filePath("log.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kLog);
        file.close();
        form->setImportWindowHook([](MeasuredImportWindow& window) {
            QTimer::singleShot(
                0, &window, [&window] { findNamed<QPushButton>(window, "ImportButton")->click(); });
        });
        form->openDataBase(path, 4);
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    void scheduleDrawsAtTheTimesAndBreaksAtTheGap() {
        constructSchedule(ui->RadioButton3);  // raw
        const QCPGraph* graph = ui->Chart1->graph(0);
        QCOMPARE(graph->dataCount(), 6);
        QCOMPARE(graph->data()->at(3)->key, 7 / kSpan);
        QVERIFY(std::isnan(graph->data()->at(2)->value));
        QCOMPARE(ui->Label5->text(), QStringLiteral("T= 10.5 s."));
        hover(ui->Chart1, schedulePixel(7));
        QCOMPARE(readoutBox(ui->Chart1), (QStringList{"t = 2024-01-01 00:00:07", "v: 8"}));
        hover(ui->Chart1, schedulePixel(10.4));
        QCOMPARE(readoutBox(ui->Chart1).first(), QStringLiteral("t = 2024-01-01 00:00:10.5"));
    }

    void cursorsMeasureInSecondsAndHertz() {
        constructSchedule(ui->RadioButton3);
        click(ui->Chart1, schedulePixel(1));
        click(ui->Chart1, schedulePixel(8), Qt::ShiftModifier);
        hover(ui->Chart1, schedulePixel(7));
        const QStringList lines = readoutBox(ui->Chart1);
        QVERIFY2(lines.contains(QStringLiteral("Δt = 7 s   1/Δt = 0.1428571 Hz")),
                 qPrintable(lines.join(" | ")));
        // The gap between them is left out of the figures.
        QVERIFY2(lines.contains(QStringLiteral("v: A 4  B -6  Δ -10  min -6  max 8  mean 2")),
                 qPrintable(lines.join(" | ")));
    }

    void derivativeReadsPerSecond() {
        ui->CheckBox5->setChecked(true);
        ui->UpDown2->setPosition(1);
        ui->Label11->setText(QStringLiteral("1"));
        constructSchedule(ui->RadioButton1);  // LSM
        hover(ui->Chart1, schedulePixel(8));
        const QStringList lines = readoutBox(ui->Chart1);
        QCOMPARE(lines.size(), 2);
        // The least-squares line through (0, 2), (1, 4), (7, 8), (8, -6), (10.5, 1) falls
        // 0.300716 a second (numpy.polyfit).
        QVERIFY2(lines[1].startsWith(QStringLiteral("d(v-L): -0.300716")), qPrintable(lines[1]));
    }

    void fiveSchedulesLabelTheRealTime() {
        ui->RadioButton8->setChecked(true);  // raw
        ui->ComboBox5->setCurrentIndex(ui->ComboBox5->findText(QStringLiteral("v")));
        ui->TrackBar4->setValue(1);
        ui->Button9->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer4->isActive(), 10000);
        QCOMPARE(ui->Label20->text(), QStringLiteral("T= 10.5 s."));
        const QCPGraph* graph = findNamed<QCustomPlot>(*form, "Chart4")->graph(0);
        QCOMPARE(graph->data()->at(5)->key, 5.0);
        QCOMPARE(graph->data()->at(1)->key, 5 / kSpan);
    }

    // The real files: each Schedule is labelled with the real span of its samples and reads
    // the first time as the file gives it.
    void realFilesLabelTheirTimeSpans_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("firstTime");
        QTest::newRow("accelerometer") << "BennyJHui__Accelerometer.csv"
                                       << "z"
                                       << "T= 10.4 s."
                                       << "t = 2025-10-15 22:05:06.248623";
        QTest::newRow("temperatures") << "jbrownlee__daily-min-temperatures.csv"
                                      << "Temp"
                                      << "T= 3651 d."
                                      << "t = 1981-01-01";
        QTest::newRow("ecg") << "DenisMot__ECG_12L.csv"
                             << "I"
                             << "T= 9.998 s."
                             << "t = 0.000 s";
    }
    void realFilesLabelTheirTimeSpans() {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, span);
        QFETCH(QString, firstTime);
        const QString path = QStringLiteral(VELKORA_CASES_DIR "/timeseries/") + file;
        if (!QFile::exists(path)) QSKIP("the real cases are not here");
        form->openDataBase(path, 4);
        constructSchedule(ui->RadioButton3, column);
        QCOMPARE(ui->Label5->text(), span);
        hover(ui->Chart1, schedulePixel(0));
        QCOMPARE(readoutBox(ui->Chart1).first(), firstTime);
    }

    // A repeated time: the raw curve is drawn, S-G is refused with the rows named, and the
    // Schedule's controls come back.
    void aTimeThatDoesNotRiseIsRefusedByTheLocalKinds() {
        const QString path = dir.filePath("repeated.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "time,v\n2024-01-01 00:00:00,1\n2024-01-01 00:00:01,2\n"
            "2024-01-01 00:00:01,3\n2024-01-01 00:00:02,4\n2024-01-01 00:00:03,5\n");
        file.close();
        form->openDataBase(path, 4);
        constructSchedule(ui->RadioButton3);
        QCOMPARE(ui->Chart1->graph(0)->dataCount(), 5);
        findNamed<QRadioButton>(*form, "GroupBox5SG")->setChecked(true);
        velkora::test::MessageBoxWatcher watcher;
        QTest::mouseClick(ui->consGraph, Qt::LeftButton);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QCOMPARE(watcher.texts.first(),
                 QStringLiteral("The times of rows 3 and 4 do not rise: S-G, Mean and Smooth "
                                "spline need times that do."));
        QCOMPARE(ui->Chart1->graph(1)->dataCount(), 0);
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(findNamed<QRadioButton>(*form, "GroupBox5SG")->isEnabled());
    }

    void portraitReadsTheTimeOfItsNearestPoint() {
        ui->PageControl1->setCurrentWidget(ui->TabSheet3);
        auto* column = findNamed<QComboBox>(*form, "ComboBox2");
        column->setCurrentIndex(column->findText(QStringLiteral("v")));
        findNamed<QRadioButton>(*form, "RadioButton4")->setChecked(true);  // LSM
        findNamed<QCheckBox>(*form, "CheckBox2")->setChecked(false);
        findNamed<QPushButton>(*form, "Button5")->click();
        auto* chart = findNamed<QCustomPlot>(*form, "Chart2");
        show(ui->TabSheet3, chart);
        const auto* curve = static_cast<const QCPCurve*>(chart->plottable(0));
        QCOMPARE(curve->dataCount(), 5);  // the gap row is left out
        const QCPCurveData point = *curve->data()->at(2);
        hover(chart, pixelOf(chart, point.key, point.value));
        QCOMPARE(readoutBox(chart).first(), QStringLiteral("t = 2024-01-01 00:00:07"));
    }
};

VELKORA_GUI_TEST_MAIN(TimeBaseViewsTest)
#include "time_base_views_test.moc"
