// "Scales" and the normalisation in the window: the axes' numbers for sample, second and date
// keys, a zoom that relabels and keeps the time axis, measured values on one axis in the
// column's units with a note when columns differ, the options stored in the settings file and
// read back, projects that rebuild the same pictures, and the designed drawing unchanged
// while the scales are off.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "app/options_window.h"
#include "chart_events.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/chart_adaptor.h"
#include "views/chart_scales.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "window_controls.h"

using velkora::Normalisation;
using velkora::ScaledView;
using velkora::ViewScales;

namespace {

using velkora::test::readoutBox;

// Two columns on an offset: a pressure near 101 and a temperature near 80.
const char* kDataBase =
    "2\n6\n"
    "P\n100.5\n101.5\n100\n102\n101\n"
    "T\n80\n80.4\n79.6\n80.2\n80\n";
enum Column { kP = 0, kT = 1 };

using Ui = velkora::test::WindowControls;

QStringList tickLabels(QCPAxis* axis) {
    QStringList labels;
    for (const QString& label : axis->tickVectorLabels()) labels << label;
    return labels;
}

// The chart as its next frame paints it.
QImage picture(QCustomPlot* plot) {
    plot->replot();
    return plot->toPixmap(600, 400).toImage().convertToFormat(QImage::Format_RGB32);
}

void drag(QCustomPlot* plot, const QPoint& from, const QPoint& to) {
    auto send = [plot](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, plot->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace

class ScalesTest : public QObject {
    Q_OBJECT

  private:
    velkora::test::StartedWindow window;
    std::unique_ptr<Ui> ui;
    QTemporaryDir dir;

    TForm1& form() const { return *window.form; }
    TForm4& options() const { return window.form->options(); }

    void open() {
        const QString path = dir.filePath("offsets.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form().openDataBase(path, 2);
    }

    void setScales(ScaledView view, bool on, Normalisation normalisation, bool equalUnits = false) {
        options().setViewScales(view, {on, normalisation, equalUnits});
    }

    void constructSchedule(int column) {
        ui->ComboBox1->setCurrentIndex(column);
        ui->RadioButton3->setChecked(true);  // "No"
        ui->CheckBox1->setChecked(false);
        ui->consGraph->click();
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        QTRY_VERIFY(ui->Chart1->isVisible());
        ui->Chart1->replot();
    }

  private Q_SLOTS:
    void init() {
        window.config.writeDefaultStore();
        window.start();
        ui = std::make_unique<Ui>(form());
        form().resize(1200, 800);
        open();
    }
    void cleanup() {
        ui.reset();
        window.form.reset();
    }

    // Each key kind writes its numbers: sample numbers, seconds in the unit their span needs,
    // dates and times, all in drawn coordinates that stand for what the labels say.
    void timeAxisReadsEachKeyKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::newRow("samples") << int(velkora::KeyKind::Sample) << 999.0 << 0.0 << "sample"
                                 << "0";
        QTest::newRow("seconds") << int(velkora::KeyKind::Seconds) << 9.996 << 0.0 << "t, s"
                                 << "0";
        QTest::newRow("minutes") << int(velkora::KeyKind::Seconds) << 3600.0 << 0.0 << "t, min"
                                 << "0";
        QTest::newRow("dates") << int(velkora::KeyKind::Date) << 600.0 << 1600000000.0
                               << "date and time (UTC)"
                               << "12:28\n2020-09-13";
    }
    void timeAxisReadsEachKeyKind() {
        QFETCH(int, kind);
        QFETCH(double, factor);
        QFETCH(double, offset);
        QFETCH(QString, title);
        QFETCH(QString, first);
        QCustomPlot plot;
        plot.resize(800, 300);
        velkora::gui::Chart chart(&plot);
        velkora::gui::GraphSeries& series = chart.addGraph(QStringLiteral("s"), Qt::red);
        velkora::SeriesUnits units;
        units.keyKind = static_cast<velkora::KeyKind>(kind);
        units.keyFactor = factor;
        units.keyOffset = offset;
        series.setUnits(units);
        series.add(0, 0);
        series.add(1, 1);
        plot.xAxis->setRange(0, 1);
        const bool designedNumbers = plot.xAxis->tickLabels();
        velkora::gui::ChartScales scales(chart, velkora::gui::ChartScales::Kind::Time);
        scales.setOn(true);
        plot.replot();
        QCOMPARE(scales.timeTitle(), title);
        QVERIFY(plot.xAxis->tickLabels());
        QVERIFY(tickLabels(plot.xAxis).size() >= 4);
        QCOMPARE(tickLabels(plot.xAxis).first(), first);
        scales.setOn(false);
        plot.replot();
        QCOMPARE(plot.xAxis->tickLabels(), designedNumbers);
        QCOMPARE(plot.xAxis->label(), QString());
    }

    // A rectangle zoom keeps the time axis, also in the designed look, and with scales its
    // numbers follow the zoomed span.
    void zoomRelabelsAndKeepsTheTimeAxis() {
        setScales(ScaledView::Schedule, true, Normalisation::Magnitude);
        constructSchedule(kP);
        QCOMPARE(tickLabels(ui->Chart1->xAxis), (QStringList{"0", "1", "2", "3", "4"}));
        const QRect area = ui->Chart1->axisRect()->rect();
        drag(ui->Chart1, area.topLeft() + QPoint(area.width() / 5, 5),
             area.topLeft() + QPoint(area.width() * 4 / 5, area.height() - 5));
        ui->Chart1->replot();
        const QCPRange zoomed = ui->Chart1->xAxis->range();
        QVERIFY(zoomed.lower > 0.15 && zoomed.upper < 0.85);
        QVERIFY(ui->Chart1->xAxis->visible());
        // The samples 1, 2, 3 in the zoomed span, each under its own drawn time.
        QCOMPARE(tickLabels(ui->Chart1->xAxis), (QStringList{"1", "2", "3"}));
        QCOMPARE(ui->Chart1->xAxis->tickVector().first(), 0.25);
        // The value axis reads P itself: by magnitude, drawn 1 stands for 102.
        const QList<double> heights = ui->Chart1->yAxis->tickVector();
        const QStringList values = tickLabels(ui->Chart1->yAxis);
        QVERIFY(values.size() >= 3);
        for (qsizetype i = 0; i < values.size(); ++i)
            QVERIFY2(qAbs(values[i].toDouble() - heights[i] * 102) < 1e-9, qPrintable(values[i]));

        setScales(ScaledView::Schedule, false, Normalisation::Magnitude);
        ui->Chart1->replot();
        QVERIFY(ui->Chart1->xAxis->visible());
        QVERIFY(!ui->Chart1->xAxis->tickLabels());
    }

    // Measured values: one axis in the units of the curves, the chart showing their range;
    // a second column's curve gets a note saying whose axis it is.
    void measuredValuesShareOneAxisInUnits() {
        setScales(ScaledView::Schedule, true, Normalisation::Measured);
        constructSchedule(kP);
        const QCPRange range = ui->Chart1->yAxis->range();
        QVERIFY(range.lower < 100 && range.lower > 99.9);
        QVERIFY(range.upper > 102 && range.upper < 102.1);
        QVERIFY(tickLabels(ui->Chart1->yAxis).contains(QStringLiteral("101.0")));
        QCOMPARE(ui->Chart1->yAxis->label(), QString());  // one column, no unit known
        constructSchedule(kT);
        QVERIFY(ui->Chart1->yAxis->range().lower < 79.6);
        QCOMPARE(ui->Chart1->yAxis->label(), QString());  // measured: both read the same
        // From their ranges the two curves read differently: the axis is the top one's.
        setScales(ScaledView::Schedule, true, Normalisation::Range);
        ui->Chart1->replot();
        QCOMPARE(ui->Chart1->yAxis->range().upper, 1.01);
        QCOMPARE(ui->Chart1->yAxis->label(), QStringLiteral("axis of T"));
        QCOMPARE(tickLabels(ui->Chart1->yAxis).first().toDouble(), 79.6);
        // The layers were drawn again the new way, in their order.
        QCOMPARE(form().schedule().layerCount(), 2);
    }

    // The readout gives the column's own values in every normalisation.
    void theReadoutReadsTheColumnInEveryNormalisation() {
        constructSchedule(kP);
        for (Normalisation n :
             {Normalisation::Magnitude, Normalisation::Range, Normalisation::Measured}) {
            setScales(ScaledView::Schedule, true, n);
            ui->Chart1->replot();
            // Sample 3 of P holds 102.
            const QPoint at(
                qRound(ui->Chart1->xAxis->coordToPixel(0.75)),
                qRound(ui->Chart1->yAxis->coordToPixel(ui->Chart1->yAxis->range().center())));
            QMouseEvent move(QEvent::MouseMove, at, ui->Chart1->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(ui->Chart1, &move);
            const QStringList lines = readoutBox(ui->Chart1);
            QVERIFY2(lines.contains(QStringLiteral("P: 102")), qPrintable(lines.join('|')));
        }
    }

    // The Options window's boxes, the tool bar's toggle and the settings file agree, and a
    // file of an older version (without the values) reads as the designed drawing.
    void optionsAreStoredAndRead() {
        ui->PageControl1->setCurrentWidget(ui->TabSheet2);
        auto* toggle = form().findChild<QAction*>(QStringLiteral("ScalesAction"));
        QVERIFY(toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        toggle->trigger();
        QVERIFY(window.option<QCheckBox>("GraphScalesBox")->isChecked());
        QVERIFY(form().schedule().viewScales().scales);
        window.option<QComboBox>("PPPNormalisationBox")->setCurrentIndex(2);
        window.option<QCheckBox>("PPPEqualUnitsBox")->setChecked(true);
        QCOMPARE(form().pseudoPhasePortrait().viewScales(),
                 (ViewScales{false, Normalisation::Measured, true}));
        ui->PageControl1->setCurrentIndex(0);
        QVERIFY(!toggle->isEnabled());
        form().close();
        QCOMPARE(window.config.stored("GraphScales"), QStringLiteral("1"));
        QCOMPARE(window.config.stored("PPPNormalisation"), QStringLiteral("Measured"));
        QCOMPARE(window.config.stored("PPPEqualUnits"), QStringLiteral("1"));
        QCOMPARE(window.config.stored("5GraphsNormalisation"), QStringLiteral("Range"));

        window.start();
        QVERIFY(form().schedule().viewScales().scales);
        QCOMPARE(form().pseudoPhasePortrait().viewScales().normalisation, Normalisation::Measured);
        QVERIFY(window.option<QCheckBox>("PPPEqualUnitsBox")->isChecked());

        window.form.reset();
        window.config.writeDefaultStore({"GraphScales", "PPPNormalisation", "PPPEqualUnits"});
        window.start();
        QCOMPARE(form().schedule().viewScales(), ViewScales{});
        QCOMPARE(form().fiveSchedules().viewScales().normalisation, Normalisation::Range);
    }

    // A project keeps how its views were drawn and rebuilds the same pictures; an older one
    // opens with the designed drawing.
    void projectsRebuildTheSamePicture() {
        setScales(ScaledView::Schedule, true, Normalisation::Measured);
        constructSchedule(kP);
        constructSchedule(kT);
        setScales(ScaledView::PseudoPhase, true, Normalisation::Range, true);
        ui->PageControl1->setCurrentWidget(ui->TabSheet4);
        ui->ComboBox3->setCurrentIndex(kP);
        ui->ComboBox4->setCurrentIndex(kT);
        ui->CheckBox3->setChecked(false);
        ui->Button6->click();
        QTRY_VERIFY(ui->Chart3->isVisible());
        const QImage schedule = picture(ui->Chart1);
        const QImage pseudo = picture(ui->Chart3);
        const QString path = dir.filePath("scaled.vsp");
        QVERIFY(form().saveProject(path));

        setScales(ScaledView::Schedule, false, Normalisation::Magnitude);
        setScales(ScaledView::PseudoPhase, false, Normalisation::Magnitude);
        form().openProject(path);
        QCOMPARE(options().viewScales(ScaledView::Schedule),
                 (ViewScales{true, Normalisation::Measured, false}));
        QCOMPARE(options().viewScales(ScaledView::PseudoPhase),
                 (ViewScales{true, Normalisation::Range, true}));
        QCOMPARE(picture(ui->Chart1), schedule);
        QCOMPARE(picture(ui->Chart3), pseudo);

        // The same project as an older version wrote it: without its extras.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        const qsizetype mark = text.indexOf("#VELKORA extras ");
        QVERIFY(mark > 0);
        const qsizetype end = text.indexOf("\r\n", text.indexOf("Scales PseudoPhase"));
        text.remove(mark, end + 2 - mark);
        const QString older = dir.filePath("older.vsp");
        QFile out(older);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        form().openProject(older);
        QCOMPARE(options().viewScales(ScaledView::Schedule), ViewScales{});
        QCOMPARE(ui->Chart1->yAxis->range().upper, 1.01);
    }

    // On 5 Schedules each chart shows its own curve's measured range, in its units, and the
    // times stand under the lowest chart that shows a column.
    void fiveSchedulesShowEachCurveMeasured() {
        // As the settings file gives them at start.
        cleanup();
        window.config.writeDefaultStore({"5GraphsScales=1", "5GraphsNormalisation=Measured"});
        window.start();
        ui = std::make_unique<Ui>(form());
        form().resize(1200, 800);
        open();
        // The tab on the screen while it animates, as a user watches it.
        ui->PageControl1->setCurrentWidget(ui->TabSheet5);
        QTRY_VERIFY(ui->Chart4->isVisible());
        ui->ComboBox5->setCurrentIndex(1 + kP);
        ui->ComboBox6->setCurrentIndex(1 + kT);
        ui->RadioButton8->setChecked(true);  // "No"
        ui->TrackBar4->setValue(1);
        ui->Button9->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer4->isActive(), 10000);
        for (QCustomPlot* chart : {ui->Chart4, ui->Chart5}) chart->replot();
        QVERIFY(ui->Chart4->yAxis->range().lower > 99.9 &&
                ui->Chart4->yAxis->range().upper < 102.1);
        QVERIFY(ui->Chart5->yAxis->range().lower > 79.5 && ui->Chart5->yAxis->range().upper < 80.5);
        const QStringList values = tickLabels(ui->Chart4->yAxis);
        QVERIFY2(std::any_of(values.begin(), values.end(),
                             [](const QString& v) { return v.toDouble() == 101; }),
                 qPrintable(values.join(QLatin1Char(' '))));
        QVERIFY(ui->Chart5->xAxis->tickLabels());
        QVERIFY(!ui->Chart4->xAxis->tickLabels());
        QCOMPARE(tickLabels(ui->Chart5->xAxis).first(), QStringLiteral("0"));
    }

    // A picture taken before the chart's next frame (as Graph_making takes them) shows the
    // numbers of what it draws.
    void aPictureBeforeTheNextFrameHasItsNumbers() {
        setScales(ScaledView::Schedule, true, Normalisation::Measured);
        ui->ComboBox1->setCurrentIndex(kP);
        ui->RadioButton3->setChecked(true);
        ui->CheckBox1->setChecked(false);
        ui->consGraph->click();
        const QImage at =
            ui->Chart1->toPixmap(600, 400).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(at, picture(ui->Chart1));
    }

    // Scales switched on and off again leave the designed drawing exactly as it was.
    void theDesignedDrawingStaysWhileScalesAreOff() {
        constructSchedule(kP);
        const QImage designed = picture(ui->Chart1);
        setScales(ScaledView::Schedule, true, Normalisation::Magnitude);
        QVERIFY(picture(ui->Chart1) != designed);
        setScales(ScaledView::Schedule, false, Normalisation::Magnitude);
        QCOMPARE(picture(ui->Chart1), designed);
    }
};

QTEST_MAIN(ScalesTest)
#include "scales_test.moc"
