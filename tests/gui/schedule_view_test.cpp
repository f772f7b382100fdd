// The Schedule tab in the window: the enabled states of its controls while idle, running and
// paused, undo, redo and clear, abort, the six-layer limit and the project record.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/controls.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_view.h"

namespace {

// Columns: t (7 values), Speed (7 values), Empty (no number), One (a single value).
const std::vector<double> kT{0, 1, 2, 3, 4, 5, 6};
const std::vector<double> kSpeed{2, -4, 1, 8, 3, -2, 5};
enum Column { kColumnT = 0, kColumnSpeed = 1, kColumnEmpty = 2, kColumnOne = 3 };

QString dataBaseText() {
    QString text = QStringLiteral("4\n8\nt\n");
    for (double v : kT) text += QString::number(v) + "\n";
    text += "Speed\n";
    for (double v : kSpeed) text += QString::number(v) + "\n";
    text += "Empty\nOne\n-2.5\n";
    return text;
}

using Strings = std::vector<std::string>;

}  // namespace

class ScheduleViewTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;

    void open() {
        const QString path = dir.filePath("schedule.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(dataBaseText().toUtf8());
        file.close();
        form->openDataBase(path, 2);
    }

    // Sets the tab's controls as a user would and presses "Construct".
    void construct(int column, QRadioButton* smoothing, bool derivative = false,
                   bool animate = false) {
        form->ComboBox1->setCurrentIndex(column);
        smoothing->setChecked(true);
        form->CheckBox5->setChecked(derivative);
        form->CheckBox1->setChecked(animate);
        QVERIFY(form->consGraph->isEnabled());
        form->consGraph->click();
    }

    QCPGraph* slot(int i) const { return form->Chart1->graph(i); }
    int layerCount() const { return form->session.layerCount; }
    const Strings& record() const { return form->session.projectRecord; }

    void waitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(!form->Timer1->isActive(), 10000); }

    void expectIdle() {
        QVERIFY(!form->Timer1->isActive());
        QVERIFY(form->CheckBox1->isEnabled());
        QVERIFY(!form->SSAction->isEnabled());
        QVERIFY(!form->AbortAction->isEnabled());
        QVERIFY(form->RadioButton1->isEnabled());
        QVERIFY(form->RadioButton2->isEnabled());
        QVERIFY(form->RadioButton3->isEnabled());
        QCOMPARE(form->ProgressBar1->value(), 0);
    }

    // Running and paused look the same but for the timer and the pause caption.
    void expectAnimating() {
        QVERIFY(!form->consGraph->isEnabled());
        QVERIFY(!form->CheckBox1->isEnabled());
        QVERIFY(form->SSAction->isEnabled());
        QVERIFY(form->BStartStop->isEnabled());
        QVERIFY(form->AbortAction->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{form->RadioButton1, form->RadioButton2,
                                             form->RadioButton3, form->UpDown2, form->CheckBox5})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!form->ClearAction->isEnabled());
        QVERIFY(!form->UndoAction->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->TrackBar1->setValue(1);
    }
    void cleanup() { form.reset(); }

    void noDataState() {
        QVERIFY(!form->consGraph->isEnabled());
        QVERIFY(!form->ClearAction->isEnabled());
        QVERIFY(!form->UndoAction->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
        expectIdle();
        QVERIFY(form->UpDown2->isEnabled());
        QVERIFY(form->CheckBox5->isEnabled());
        for (int i = 0; i < 6; ++i) QCOMPARE(slot(i)->name(), QStringLiteral(" "));
    }

    void constructAtOnce() {
        open();
        QVERIFY(form->consGraph->isEnabled());
        QVERIFY(!form->ClearAction->isEnabled());
        construct(kColumnSpeed, form->RadioButton3);
        QCOMPARE(slot(0)->dataCount(), 7);
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(slot(0)->data()->at(k)->key, k / 6.0);
            QCOMPARE(slot(0)->data()->at(k)->value, kSpeed[static_cast<std::size_t>(k)] / 8.0);
        }
        QCOMPARE(slot(0)->name(), QStringLiteral("Speed"));
        QCOMPARE(form->Label4->text(), QStringLiteral("Speed max= 8"));
        QCOMPARE(form->Label5->text(), QStringLiteral("T= 3 s."));
        QCOMPARE(layerCount(), 1);
        QCOMPARE(record(), (Strings{"1", "1", "0", "7"}));
        expectIdle();
        QVERIFY(form->consGraph->isEnabled());
        QVERIFY(form->ClearAction->isEnabled());
        QVERIFY(form->UndoAction->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
        QVERIFY(form->SaveProjectAction->isEnabled());
        // "No" leaves the degree and the derivative disabled.
        QVERIFY(!form->UpDown2->isEnabled());
        QVERIFY(!form->CheckBox5->isEnabled());
    }

    void runningPausedIdle() {
        open();
        form->Button5->setEnabled(false);  // as another view's animation leaves it
        construct(kColumnSpeed, form->RadioButton1, true, true);
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(form->Timer1->interval(), 1);
        QCOMPARE(form->BStartStop->text(), QStringLiteral("Stop"));
        QCOMPARE(record(), (Strings{"1", "2", "1", "7"}));
        QCOMPARE(form->ProgressBar1->maximum(), 7);
        expectAnimating();

        form->SSAction->trigger();
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(form->SSAction->text(), QStringLiteral("Start"));
        QCOMPARE(form->BStartStop->text(), QStringLiteral("Start"));
        expectAnimating();
        const int drawn = slot(0)->dataCount();
        QTest::qWait(20);
        QCOMPARE(slot(0)->dataCount(), drawn);

        form->SSAction->trigger();
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(form->SSAction->text(), QStringLiteral("Stop"));
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 7);
        QCOMPARE(slot(0)->name(), QStringLiteral("d(Speed-L)"));
        QCOMPARE(layerCount(), 1);
        expectIdle();
        QVERIFY(form->consGraph->isEnabled());
        QVERIFY(form->Button5->isEnabled());
        QVERIFY(form->ClearAction->isEnabled());
        QVERIFY(form->UndoAction->isEnabled());
        QVERIFY(form->RedoAction->isEnabled());
        QVERIFY(form->UpDown2->isEnabled());
        QVERIFY(form->CheckBox5->isEnabled());
        QCOMPARE(form->Label5->text(), QStringLiteral("T= 3 s."));  // the last tick, k = 6
    }

    void splineAnimationDrawsFortyNinePointsPerTick() {
        open();
        construct(kColumnT, form->RadioButton2, false, true);
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 6 * 49);
        QCOMPARE(slot(0)->data()->at(49)->key, 50 / 300.0);  // index 49 is skipped
        QVERIFY(!form->UpDown2->isEnabled());
        QVERIFY(form->CheckBox5->isEnabled());
    }

    void abortWhilePausedAfterTwoLayers() {
        open();
        construct(kColumnSpeed, form->RadioButton3);
        construct(kColumnT, form->RadioButton1, false, true);
        waitForTheEnd();
        form->TrackBar1->setValue(100);
        construct(kColumnSpeed, form->RadioButton2, true, true);
        QTRY_VERIFY(slot(2)->dataCount() > 0);
        form->SSAction->trigger();
        QCOMPARE(form->SSAction->text(), QStringLiteral("Start"));
        form->Label1->setText("d(x)");
        form->Label2->setText("x");
        form->AbortAction->trigger();
        QCOMPARE(slot(2)->dataCount(), 0);
        QCOMPARE(slot(2)->name(), QStringLiteral(" "));
        QCOMPARE(slot(1)->dataCount(), 7);
        QCOMPARE(layerCount(), 2);
        QCOMPARE(form->SSAction->text(), QStringLiteral("Stop"));
        expectIdle();
        for (QLabel* l : {form->Label1, form->Label2, form->Label4, form->Label5})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QCOMPARE(record(), (Strings{"1", "1", "0", "7", "0", "2", "0", "7"}));
        QVERIFY(form->UndoAction->isEnabled());
        QVERIFY(form->ClearAction->isEnabled());

        // The next construction goes into the slot the aborted one left.
        construct(kColumnT, form->RadioButton3);
        QCOMPARE(slot(2)->dataCount(), 7);
    }

    void abortOfTheFirstLayerLeavesNothing() {
        open();
        form->TrackBar1->setValue(100);
        construct(kColumnSpeed, form->RadioButton1, false, true);
        form->AbortAction->trigger();
        QVERIFY(!form->UndoAction->isEnabled());
        QVERIFY(!form->ClearAction->isEnabled());
        QVERIFY(record().empty());
        QCOMPARE(layerCount(), 0);
    }

    void russianPauseCaptions() {
        open();
        form->SSAction->setText(QStringLiteral("Пауза"));
        form->TrackBar1->setValue(100);
        construct(kColumnSpeed, form->RadioButton1, false, true);
        form->SSAction->trigger();
        QCOMPARE(form->SSAction->text(), QStringLiteral("Возобн."));
        form->AbortAction->trigger();
        QCOMPARE(form->SSAction->text(), QStringLiteral("Пауза"));
    }

    void sixLayersThenUndoThenRedo() {
        open();
        for (int i = 0; i < 5; ++i) construct(kColumnSpeed, form->RadioButton3);
        construct(kColumnT, form->RadioButton1, false, true);
        waitForTheEnd();
        QCOMPARE(layerCount(), 6);
        QVERIFY(!form->consGraph->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
        QCOMPARE(record().size(), 24u);
        for (int i = 0; i < 6; ++i) QVERIFY(slot(i)->dataCount() == 7);

        form->UndoAction->trigger();
        QCOMPARE(layerCount(), 5);
        QVERIFY(form->consGraph->isEnabled());
        QVERIFY(form->RedoAction->isEnabled());
        QCOMPARE(record().size(), 20u);

        form->RedoAction->trigger();
        QCOMPARE(layerCount(), 6);
        QCOMPARE(slot(5)->name(), QStringLiteral("t-L"));
        QVERIFY(!form->Timer1->isActive());  // Redo draws at once
        QVERIFY(!form->CheckBox1->isChecked());
        QVERIFY(!form->consGraph->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
        QCOMPARE(record().size(), 24u);
    }

    void undoTwiceThenRedoDrawsTheLatest() {
        open();
        construct(kColumnSpeed, form->RadioButton1);
        form->UpDown2->setPosition(3);
        construct(kColumnT, form->RadioButton2, true);
        form->UndoAction->trigger();
        form->UndoAction->trigger();
        QVERIFY(!form->UndoAction->isEnabled());
        QVERIFY(!form->ClearAction->isEnabled());
        QVERIFY(form->RedoAction->isEnabled());
        QVERIFY(record().empty());

        form->ComboBox1->setCurrentIndex(kColumnSpeed);
        form->RadioButton3->setChecked(true);
        form->RedoAction->trigger();
        QCOMPARE(slot(0)->name(), QStringLiteral("d(t-S)"));
        QCOMPARE(slot(0)->dataCount(), 300);
        QVERIFY(form->RadioButton2->isChecked());
        QVERIFY(form->CheckBox5->isChecked());
        QCOMPARE(form->ComboBox1->currentIndex(), static_cast<int>(kColumnT));
        QCOMPARE(form->Label11->text(), QStringLiteral("3"));
        QCOMPARE(record(), (Strings{"0", "3", "1", "3"}));
        QVERIFY(!form->RedoAction->isEnabled());
    }

    void redoAfterAnAbortedAnimationDrawsAtOnce() {
        open();
        form->TrackBar1->setValue(100);
        construct(kColumnSpeed, form->RadioButton1, false, true);
        form->AbortAction->trigger();
        QVERIFY(form->RedoAction->isEnabled());
        form->RedoAction->trigger();
        QCOMPARE(slot(0)->dataCount(), 7);
        QCOMPARE(layerCount(), 1);
        QCOMPARE(record(), (Strings{"1", "2", "0", "7"}));
        QCOMPARE(form->GroupBox2->height(), 102);
    }

    void clearWithFourLayers() {
        open();
        for (int i = 0; i < 4; ++i) construct(kColumnSpeed, form->RadioButton1);
        form->ClearAction->trigger();
        QCOMPARE(layerCount(), 0);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(slot(i)->dataCount(), 0);
            QCOMPARE(slot(i)->name(), QStringLiteral(" "));
        }
        QVERIFY(record().empty());
        QVERIFY(form->Label4->text().isEmpty());
        QVERIFY(form->Label5->text().isEmpty());
        QVERIFY(form->consGraph->isEnabled());
        QVERIFY(!form->ClearAction->isEnabled());
        QVERIFY(!form->UndoAction->isEnabled());
        QVERIFY(!form->RedoAction->isEnabled());
        QVERIFY(!form->SaveProjectAction->isEnabled());
    }

    void openingAnotherDataBaseClearsTheLayers() {
        open();
        construct(kColumnSpeed, form->RadioButton1);
        construct(kColumnT, form->RadioButton3);
        open();
        QCOMPARE(layerCount(), 0);
        QCOMPARE(slot(0)->dataCount(), 0);
        QVERIFY(record().empty());
        QVERIFY(!form->RedoAction->isEnabled());
        construct(kColumnSpeed, form->RadioButton1);
        QCOMPARE(record().size(), 4u);
    }

    void columnWithoutNumberDrawsNothing() {
        open();
        construct(kColumnSpeed, form->RadioButton1);
        velkora::test::MessageBoxWatcher boxes;
        construct(kColumnEmpty, form->RadioButton1);
        QCOMPARE(boxes.texts, QStringList{"There is no number in column!"});
        QCOMPARE(layerCount(), 1);
        QCOMPARE(slot(1)->dataCount(), 0);
        QCOMPARE(record().size(), 4u);
        QVERIFY(form->ClearAction->isEnabled());
        QVERIFY(form->RadioButton2->isEnabled());
        QVERIFY(form->UpDown2->isEnabled());
        QVERIFY(form->CheckBox5->isEnabled());
    }

    void singleValueColumn() {
        open();
        construct(kColumnOne, form->RadioButton3);
        QCOMPARE(slot(0)->dataCount(), 1);
        QCOMPARE(slot(0)->data()->at(0)->key, 0.0);
        QCOMPARE(slot(0)->data()->at(0)->value, -1.0);
        construct(kColumnOne, form->RadioButton1, false, true);
        waitForTheEnd();
        QCOMPARE(slot(1)->dataCount(), 1);
        construct(kColumnOne, form->RadioButton2, false, true);
        waitForTheEnd();
        QCOMPARE(slot(2)->dataCount(), 0);
        QCOMPARE(layerCount(), 3);
    }

    // Another tab's CM replaces the shared column; the running animation keeps its own.
    void anotherColumnConversionDoesNotChangeTheAnimation() {
        open();
        construct(kColumnSpeed, form->RadioButton3, false, true);
        form->SSAction->trigger();
        form->CM(kColumnT);
        form->SSAction->trigger();
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 7);
        for (int k = 0; k < 7; ++k)
            QCOMPARE(slot(0)->data()->at(k)->value, kSpeed[static_cast<std::size_t>(k)] / 8.0);
    }

    void animateBoxResizesTheGroups() {
        const int infoTop = form->GroupBox3->y();
        form->CheckBox1->setChecked(true);
        QCOMPARE(form->GroupBox2->height(), 149);
        QCOMPARE(form->GroupBox3->y(), infoTop + 48);
        form->CheckBox1->setChecked(false);
        QCOMPARE(form->GroupBox2->height(), 102);
        QCOMPARE(form->GroupBox3->y(), infoTop);
    }

    void speedDegreeAndSmoothingControls() {
        form->TrackBar1->setValue(20);
        QCOMPARE(form->Label12->text(), QStringLiteral("20 ms/p"));
        QCOMPARE(form->Timer1->interval(), 20);
        form->UpDown2->setPosition(4);
        QCOMPARE(form->Label11->text(), QStringLiteral("4"));

        form->CheckBox5->setChecked(true);
        form->RadioButton3->setChecked(true);
        QVERIFY(!form->CheckBox5->isEnabled());
        QVERIFY(!form->CheckBox5->isChecked());
        QVERIFY(!form->UpDown2->isEnabled());
        QCOMPARE(form->Label11->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        form->RadioButton2->setChecked(true);
        QVERIFY(form->CheckBox5->isEnabled());
        QVERIFY(!form->UpDown2->isEnabled());
        form->RadioButton1->setChecked(true);
        QVERIFY(form->UpDown2->isEnabled());
        QCOMPARE(form->Label11->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void constructUndoesTheZoom() {
        open();
        construct(kColumnSpeed, form->RadioButton1);
        velkora::gui::ScheduleChart& chart = *form->scheduleView->chart;
        chart.zoom().drag(QPoint(200, 50), QPoint(300, 150));
        QVERIFY(!chart.timeAxisVisible());
        construct(kColumnT, form->RadioButton1);
        QVERIFY(chart.timeAxisVisible());
        QCOMPARE(form->Chart1->xAxis->range(), QCPRange(0, 1));
    }
};

VELKORA_GUI_TEST_MAIN(ScheduleViewTest)
#include "schedule_view_test.moc"
