// The "5 Schedules" tab in the window: its enabled states while idle, running and paused and
// the effects on the other tabs, pause and abort, a column without a number, all selectors
// empty, the label messages, opening a data base during an animation, the setters of the
// Options window, and the five plot areas standing exactly above one another at any size.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "window_controls.h"

using velkora::test::MessageBoxWatcher;

namespace {

// Columns, selected in ComboBox5 to ComboBox9 by their index + 1: A (7 values, largest 7),
// B (4 values, largest 3), Empty (no number), Big and Small (very different magnitudes), Temp
// (3 values, largest 25.5).
enum Column { kA = 1, kB = 2, kEmpty = 3, kBig = 4, kSmall = 5, kTemp = 6 };

const char* kDataBase =
    "6\n8\n"
    "A\n1\n3\n2\n6\n4\n7\n5\n"
    "B\n-2\n0\n3\n1.5\n"
    "Empty\n"
    "Big\n1000000\n-2500000\n3000000\n125000\n"
    "Small\n0.001\n0.0005\n-0.002\n0.0015\n"
    "Temp\n20\n25.5\n22\n";

using Ui = velkora::test::WindowControls;

int count(const QCustomPlot* chart, int series) { return chart->graph(series)->dataCount(); }

}  // namespace

class FiveSchedulesViewTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;
    QTemporaryDir dir;

    std::array<QComboBox*, 5> selectors() const {
        return {ui->ComboBox5, ui->ComboBox6, ui->ComboBox7, ui->ComboBox8, ui->ComboBox9};
    }
    std::array<QCustomPlot*, 5> charts() const {
        return {ui->Chart4, ui->Chart5, ui->Chart6, ui->Chart7, ui->Chart8};
    }
    QList<QLabel*> pairLabels() const {
        return {ui->Label6,  ui->Label7,  ui->Label24, ui->Label25, ui->Label26,
                ui->Label27, ui->Label28, ui->Label29, ui->Label30, ui->Label31};
    }
    velkora::gui::FiveSchedulesTab& tab() const { return form->fiveSchedules(); }
    QRadioButton* radio(const QString& name) const {
        return velkora::test::findNamed<QRadioButton>(*form, qPrintable(name));
    }
    void expectEmptyCharts() const {
        for (QCustomPlot* chart : charts())
            for (int s = 0; s < 6; ++s) QCOMPARE(count(chart, s), 0);
    }

    void open() {
        const QString path = dir.filePath("five.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form->openDataBase(path, 2);
    }

    // Picks the columns of the five slots (0: the empty entry) and the smoothing, and presses
    // "Construct".
    void construct(const std::array<int, 5>& columns, QRadioButton* smoothing) {
        smoothing->setChecked(true);
        for (int k = 0; k < 5; ++k) selectors()[k]->setCurrentIndex(columns[k]);
        QVERIFY(ui->Button9->isEnabled());
        ui->Button9->click();
    }

    void waitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(!tab().animating(), 10000); }

    // Every control a construction of this tab disables, and the other tabs' Construct buttons.
    QList<QWidget*> heldWhileAnimating() const {
        QList<QWidget*> held{ui->Button9,   ui->RadioButton8, ui->RadioButton9, ui->RadioButton10,
                             ui->consGraph, ui->Button5,      ui->Button6};
        for (QComboBox* s : selectors()) held.append(s);
        return held;
    }

    void expectAnimating() {
        QVERIFY(tab().animating());
        for (QWidget* w : heldWhileAnimating())
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui->Button10->isEnabled());
        QVERIFY(ui->Button11->isEnabled());
        QVERIFY(ui->UpDown4->isEnabled() || !ui->RadioButton9->isChecked());
        QVERIFY(ui->TrackBar4->isEnabled());
        QVERIFY(!form->board().languageEnabled());
    }

    void expectIdle() {
        QVERIFY(!tab().animating());
        QVERIFY(!ui->Timer4->isActive());
        QVERIFY(!ui->Timer5->isActive());
        for (QWidget* w : heldWhileAnimating())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!ui->Button10->isEnabled());
        QVERIFY(!ui->Button11->isEnabled());
        QCOMPARE(ui->Button10->text(), QStringLiteral("Stop"));
        QCOMPARE(ui->ProgressBar4->value(), 0);
        QVERIFY(form->board().languageEnabled());
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        ui->TrackBar4->setValue(1);
    }
    void cleanup() {
        ui.reset();
        form.reset();
    }

    void stateTable_data() {
        QTest::addColumn<QString>("smoothing");
        QTest::addColumn<bool>("spline");
        QTest::addColumn<int>("pointsA");  // 7 values
        QTest::addColumn<int>("pointsB");  // 4 values
        QTest::addColumn<QString>("lastTime");
        // A raw or LSM column of 7 values takes 7 ticks, its spline 6 ticks of 50 points; the
        // time label shows the last tick's.
        QTest::newRow("No") << "RadioButton8" << false << 7 << 4 << "T= 3 s.";
        QTest::newRow("LSM") << "RadioButton9" << false << 7 << 4 << "T= 3 s.";
        QTest::newRow("Spline") << "RadioButton10" << true << 300 << 150 << "T= 2 s.";
    }

    void stateTable() {
        QFETCH(QString, smoothing);
        QFETCH(bool, spline);
        QFETCH(int, pointsA);
        QFETCH(int, pointsB);
        QFETCH(QString, lastTime);
        open();
        expectIdle();
        ui->TrackBar4->setValue(100);  // slow enough to pause before the end
        construct({kA, 0, kB, 0, 0}, radio(smoothing));
        expectAnimating();
        QCOMPARE(ui->Timer5->isActive(), spline);
        QCOMPARE(ui->Timer4->isActive(), !spline);
        QCOMPARE(ui->ProgressBar4->maximum(), 7);  // the longest column's count

        // Stop, then Start: nothing is drawn meanwhile.
        QTRY_VERIFY(count(ui->Chart4, 0) > 0);
        ui->Button10->click();
        QCOMPARE(ui->Button10->text(), QStringLiteral("Start"));
        QVERIFY(!ui->Timer4->isActive() && !ui->Timer5->isActive());
        expectAnimating();
        const int drawn = count(ui->Chart4, 0);
        QTest::qWait(80);
        QCOMPARE(count(ui->Chart4, 0), drawn);
        ui->Button10->click();
        QCOMPARE(ui->Button10->text(), QStringLiteral("Stop"));

        ui->TrackBar4->setValue(1);
        waitForTheEnd();
        expectIdle();
        // Chart4 draws in its red series 0, Chart6 in its green series 2; the rest stays empty.
        for (int c = 0; c < 5; ++c)
            for (int s = 0; s < 6; ++s) {
                const int expected = c == 0 && s == 0 ? pointsA : c == 2 && s == 2 ? pointsB : 0;
                QCOMPARE(count(charts()[c], s), expected);
            }
        QCOMPARE(ui->Chart4->graph(0)->pen().color(), QColor(Qt::red));
        QCOMPARE(ui->Chart6->graph(2)->pen().color(), QColor(0x00, 0x80, 0x00));
        // One time axis for both, ending with the longer column: samples of one index stand
        // above one another.
        QCOMPARE(ui->Chart4->xAxis->range().upper, spline ? 300.0 : 6.0);
        QCOMPARE(ui->Chart6->xAxis->range(), ui->Chart4->xAxis->range());
        QVERIFY(ui->Chart4->xAxis->grid()->visible());
        QVERIFY(!ui->Chart5->xAxis->grid()->visible());
        QCOMPARE(ui->Label6->text(), QStringLiteral("A"));
        QCOMPARE(ui->Label7->text(), QStringLiteral("7"));
        QCOMPARE(ui->Label26->text(), QStringLiteral("B"));
        QCOMPARE(ui->Label27->text(), QStringLiteral("3"));
        QVERIFY(ui->Label24->text().isEmpty());
        QCOMPARE(ui->Label20->text(), lastTime);
    }

    // Abort leaves the charts as before the Construct: empty, and without the time grid the
    // aborted run put on the charts of its columns.
    void abortWhilePaused() {
        open();
        ui->TrackBar4->setValue(100);
        construct({kA, kB, 0, kTemp, 0}, ui->RadioButton10);
        QTRY_VERIFY(count(ui->Chart4, 0) > 0);
        ui->Button10->click();
        ui->Button11->click();
        expectIdle();
        expectEmptyCharts();
        for (QCustomPlot* chart : charts())
            QVERIFY2(!chart->xAxis->grid()->visible(), qPrintable(chart->objectName()));
        for (QLabel* l : pairLabels()) QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QCOMPARE(ui->Label20->text(), QStringLiteral("T= 0 s."));
        QTest::qWait(80);
        QCOMPARE(count(ui->Chart4, 0), 0);  // no tick draws after it
    }

    // All five selectors on the empty entry: nothing visible changes, and the controls stay.
    void allSelectorsEmptyLeavesTheTabAsItWas() {
        open();
        construct({0, kA, 0, 0, 0}, ui->RadioButton9);
        waitForTheEnd();
        QList<bool> enabled;
        for (QWidget* w : form->findChildren<QWidget*>()) enabled.append(w->isEnabled());
        MessageBoxWatcher watcher;
        construct({0, 0, 0, 0, 0}, ui->RadioButton9);
        QTest::qWait(50);
        QVERIFY(watcher.texts.isEmpty());
        QVERIFY(!tab().animating());
        QList<bool> after;
        for (QWidget* w : form->findChildren<QWidget*>()) after.append(w->isEnabled());
        QCOMPARE(after, enabled);
        QCOMPARE(count(ui->Chart5, 1), 7);
        QCOMPARE(ui->Label24->text(), QStringLiteral("A"));
        QCOMPARE(ui->Label20->text(), QStringLiteral("T= 3 s."));
    }

    // The column without numbers is reported once, its chart stays empty (also of an earlier
    // curve) and the others are drawn to their end. Chosen alone, it leaves every chart empty.
    void aColumnWithoutNumbersLeavesItsSlotEmpty() {
        open();
        construct({0, kA, 0, 0, 0}, ui->RadioButton8);
        waitForTheEnd();
        MessageBoxWatcher watcher;
        construct({kA, kEmpty, 0, 0, kB}, ui->RadioButton8);
        QCOMPARE(watcher.texts, QStringList{"There is no number in column!"});
        waitForTheEnd();
        QCOMPARE(watcher.texts.size(), 1);
        QCOMPARE(count(ui->Chart4, 0), 7);
        QCOMPARE(count(ui->Chart5, 1), 0);
        QCOMPARE(count(ui->Chart8, 4), 4);
        QVERIFY(ui->Label24->text().isEmpty());
        QVERIFY(ui->Label25->text().isEmpty());
        expectIdle();

        construct({0, kEmpty, 0, 0, 0}, ui->RadioButton10);
        QCOMPARE(watcher.texts.size(), 2);
        QVERIFY(!tab().animating());
        expectEmptyCharts();
        for (QLabel* l : pairLabels()) QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        expectIdle();
    }

    // A name wider than its label is drawn cut short with "…". A maximum is never cut: the
    // whole number where it fits, else four significant digits (in a smaller font if even they
    // would not fit). The tool tips and the message box show both whole.
    void longLabelsKeepTheirNumbersWhole() {
        const QString path = dir.filePath("epoch.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "3\n3\nseconds_elapsed\n1760565906248623000\n1760565906258652200\n"
            "A\n0.5\n0.9975\nB\n1.0987654321\n1\n");
        file.close();
        form->openDataBase(path, 2);
        construct({1, 2, 3, 0, 0}, ui->RadioButton9);
        waitForTheEnd();
        auto* name = static_cast<velkora::ClickLabel*>(ui->Label6);
        QCOMPARE(name->text(), QStringLiteral("seconds_elapsed"));
        QVERIFY2(name->shownText().endsWith(QChar(0x2026)), qPrintable(name->shownText()));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->shownText()) <= name->width());
        QVERIFY(name->toolTip().contains(QStringLiteral("seconds_elapsed")));

        const struct {
            QLabel* label;
            QString shown;
            QString whole;
        } maxima[] = {
            {ui->Label7, QStringLiteral("1.761E+18"), QStringLiteral("1.76056590625865E+18")},
            {ui->Label25, QStringLiteral("0.9975"), QStringLiteral("0.9975")},
            {ui->Label27, QStringLiteral("1.099"), QStringLiteral("1.0987654321")}};
        for (const auto& m : maxima) {
            auto* label = static_cast<velkora::ClickLabel*>(m.label);
            QCOMPARE(label->text(), m.shown);
            QCOMPARE(label->shownText(), m.shown);
            QVERIFY(label->toolTip().contains(m.whole));
        }
        // The name label of a short name draws it as it is.
        auto* shortName = static_cast<velkora::ClickLabel*>(ui->Label24);
        QCOMPARE(shortName->shownText(), QStringLiteral("A"));

        MessageBoxWatcher watcher;
        QTest::mouseClick(ui->Label7, Qt::LeftButton);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QCOMPARE(watcher.texts[0],
                 QStringLiteral("seconds_elapsed\nseconds_elapsed max = 1.76056590625865E+18"));
    }

    // Both labels of a slot show the same plain box: the name, one line break, the name,
    // " max = " and the maximum; an empty slot gives empty texts.
    void theLabelsShowTheirMessage() {
        open();
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ui->PageControl1->setCurrentIndex(4);
        construct({0, kTemp, 0, 0, 0}, ui->RadioButton9);
        waitForTheEnd();
        MessageBoxWatcher watcher;
        for (QLabel* label : {ui->Label24, ui->Label25, ui->Label6})
            QTest::mouseClick(label, Qt::LeftButton);
        QTRY_COMPARE(watcher.texts.size(), 3);
        QCOMPARE(watcher.texts[0], QStringLiteral("Temp\nTemp max = 25.5"));
        QCOMPARE(watcher.texts[1], watcher.texts[0]);
        QCOMPARE(watcher.texts[2], QStringLiteral("\n max = "));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(watcher.icons[i], QMessageBox::NoIcon);
            QCOMPARE(watcher.buttonCounts[i], 1);
        }
    }

    // Opening a data base ends the animation as Abort would, before the table changes, so that
    // no tick draws from the columns of the previous table.
    void openingADataBaseEndsTheAnimation() {
        open();
        ui->TrackBar4->setValue(100);
        construct({kA, kB, 0, 0, 0}, ui->RadioButton10);
        QVERIFY(tab().animating());
        open();
        expectIdle();
        expectEmptyCharts();
        for (QLabel* l : pairLabels()) QVERIFY(l->text().isEmpty());
        QCOMPARE(ui->Label20->text(), QStringLiteral("T= 0 s."));
        QCOMPARE(ui->ComboBox5->currentIndex(), 0);
    }

    // The end of this animation gives the other tabs their Construct back only where that tab
    // is idle and has room.
    void theEndLeavesAnotherTabsAnimationAlone() {
        open();
        ui->TrackBar1->setValue(100);
        ui->CheckBox1->setChecked(true);
        ui->consGraph->click();  // the Schedule animates
        ui->TrackBar2->setValue(100);
        ui->CheckBox2->setChecked(true);
        ui->Button5->click();  // and the Phase portrait
        QVERIFY(ui->Button9->isEnabled());
        construct({kB, 0, 0, 0, 0}, ui->RadioButton8);
        waitForTheEnd();
        QVERIFY(!ui->consGraph->isEnabled());
        QVERIFY(!ui->Button5->isEnabled());
        QVERIFY(ui->Button9->isEnabled());
        QVERIFY(form->schedule().animating());
        QVERIFY(form->phasePortrait().animating());
    }

    void smoothingGreysTheDegree_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("degree");
        QTest::newRow("No") << "RadioButton8" << false;
        QTest::newRow("Spline") << "RadioButton10" << false;
        QTest::newRow("LSM") << "RadioButton9" << true;
    }

    void smoothingGreysTheDegree() {
        QFETCH(QString, button);
        QFETCH(bool, degree);
        ui->RadioButton10->setChecked(true);
        ui->RadioButton9->setChecked(true);  // every row starts from LSM after another choice
        radio(button)->setChecked(true);
        QCOMPARE(ui->UpDown4->isEnabled(), degree);
        const QColor colour = degree ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
        QCOMPARE(ui->Label17->palette().color(QPalette::WindowText), colour);
        QCOMPARE(ui->Label19->palette().color(QPalette::WindowText), colour);
    }

    void theDegreeAndTheSpeedShowInTheirLabels() {
        ui->UpDown4->setPosition(4);
        QCOMPARE(ui->Label19->text(), QStringLiteral("4"));
        ui->TrackBar4->setValue(23);
        QCOMPARE(ui->Label21->text(), QStringLiteral("23 ms/p"));
        open();
        construct({kA, 0, 0, 0, 0}, ui->RadioButton9);
        QCOMPARE(ui->Timer4->interval(), 23);
    }

    // What the Options window sets: the line type of the drawn curves and the time label.
    void theOptionsSetters() {
        tab().setLineWidth(2);
        for (int c = 0; c < 5; ++c)
            for (int s = 0; s < 6; ++s)
                QCOMPARE(charts()[c]->graph(s)->pen().width(), s == c ? 2 : 1);
        tab().setLineWidth(1);
        QCOMPARE(ui->Chart7->graph(3)->pen().width(), 1);
        tab().setTimeShown(false);
        QVERIFY(ui->Label20->isHidden());
        tab().setTimeShown(true);
        QVERIFY(!ui->Label20->isHidden());
    }

    void plotAreasStandAboveOneAnother_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("chartsLeft");
        QTest::newRow("minimum") << QSize(800, 500) << 204;
        QTest::newRow("odd size") << QSize(1111, 733) << 204;
        QTest::newRow("large, labels covered") << QSize(1600, 1000) << 139;
    }

    // Left and right edges of the five plot areas agree to the pixel, whatever the curves.
    void plotAreasStandAboveOneAnother() {
        QFETCH(QSize, size);
        QFETCH(int, chartsLeft);
        open();
        ui->PageControl1->setCurrentIndex(4);
        form->resize(size);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        tab().setChartsLeft(chartsLeft);
        construct({kBig, kSmall, 0, kA, kTemp}, ui->RadioButton8);
        waitForTheEnd();
        QCoreApplication::processEvents();
        QList<int> lefts, rights;
        for (QCustomPlot* chart : charts()) {
            chart->replot();
            const QRect area = chart->axisRect()->rect();
            QVERIFY(area.width() > 100);
            lefts.append(chart->x() + area.left());
            rights.append(chart->x() + area.right());
        }
        for (int k = 1; k < 5; ++k) {
            QCOMPARE(lefts[k], lefts[0]);
            QCOMPARE(rights[k], rights[0]);
        }
        QVERIFY(lefts[0] > chartsLeft);
        QVERIFY(rights[0] < ui->TabSheet5->width());
    }
};

VELKORA_GUI_TEST_MAIN(FiveSchedulesViewTest)
#include "five_schedules_view_test.moc"
