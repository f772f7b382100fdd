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
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "window_controls.h"

using velkora::test::findNamed;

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

using Ui = velkora::test::WindowControls;

}  // namespace

class ScheduleViewTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;
    // What the tab offered for "Save project", which stays disabled until projects exist.
    std::unique_ptr<QSignalSpy> saveOffers;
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
        ui->ComboBox1->setCurrentIndex(column);
        smoothing->setChecked(true);
        ui->CheckBox5->setChecked(derivative);
        ui->CheckBox1->setChecked(animate);
        QVERIFY(ui->consGraph->isEnabled());
        ui->consGraph->click();
    }

    QCPGraph* slot(int i) const { return ui->Chart1->graph(i); }
    int layerCount() const { return ui->TabSheet2->layerCount(); }
    bool saveOffered() const { return !saveOffers->isEmpty() && saveOffers->last().at(0).toBool(); }
    const Strings& record() const { return form->session.projectRecord; }

    void waitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer1->isActive(), 10000); }

    void expectIdle() {
        QVERIFY(!ui->Timer1->isActive());
        QVERIFY(ui->CheckBox1->isEnabled());
        QVERIFY(!ui->SSAction->isEnabled());
        QVERIFY(!ui->AbortAction->isEnabled());
        QVERIFY(ui->RadioButton1->isEnabled());
        QVERIFY(ui->RadioButton2->isEnabled());
        QVERIFY(ui->RadioButton3->isEnabled());
        QCOMPARE(ui->ProgressBar1->value(), 0);
    }

    // Running and paused look the same but for the timer and the pause caption.
    void expectAnimating() {
        QVERIFY(!ui->consGraph->isEnabled());
        QVERIFY(!ui->CheckBox1->isEnabled());
        QVERIFY(ui->SSAction->isEnabled());
        QVERIFY(ui->BStartStop->isEnabled());
        QVERIFY(ui->AbortAction->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->UpDown2, ui->CheckBox5})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!ui->ClearAction->isEnabled());
        QVERIFY(!ui->UndoAction->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        saveOffers = std::make_unique<QSignalSpy>(ui->TabSheet2,
                                                  &velkora::gui::ScheduleTab::saveProjectAvailable);
        ui->TrackBar1->setValue(1);
    }
    void cleanup() {
        saveOffers.reset();
        ui.reset();
        form.reset();
    }

    void noDataState() {
        QVERIFY(!ui->consGraph->isEnabled());
        QVERIFY(!ui->ClearAction->isEnabled());
        QVERIFY(!ui->UndoAction->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
        expectIdle();
        QVERIFY(ui->UpDown2->isEnabled());
        QVERIFY(ui->CheckBox5->isEnabled());
        for (int i = 0; i < 6; ++i) QCOMPARE(slot(i)->name(), QStringLiteral(" "));
    }

    // "Schedule info" keeps its size: a maximum of twenty characters (nanoseconds since 1970)
    // is shown whole in a smaller font, a short one in the font of the panel.
    void maximumTextStaysWholeInItsBox() {
        open();
        construct(kColumnSpeed, ui->RadioButton3);
        QCOMPARE(ui->Label4->font(), ui->GroupBox3->font());

        form->openDataBase(velkora::test::writeFile(
                               dir, QStringLiteral("epoch.vsdb"),
                               {"1", "3", "time", "1760565906248623000", "1760565906258652200"}),
                           2);
        construct(0, ui->RadioButton3);
        const QString number = QStringLiteral("1.76056590625865E+18");
        QCOMPARE(ui->Label4->text(), QStringLiteral("time max= ") + number);
        const QFontMetrics shown(ui->Label4->font());
        QVERIFY2(shown.horizontalAdvance(number) <= ui->Label4->contentsRect().width(),
                 qPrintable(QString::number(shown.horizontalAdvance(number))));
        QVERIFY(2 * shown.lineSpacing() <= ui->Label4->contentsRect().height());
        QVERIFY(ui->Label4->font().pointSizeF() < ui->GroupBox3->font().pointSizeF());

        // Back to a short text, back to the panel's font.
        open();
        construct(kColumnSpeed, ui->RadioButton3);
        QCOMPARE(ui->Label4->font(), ui->GroupBox3->font());
    }

    void constructAtOnce() {
        open();
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(!ui->ClearAction->isEnabled());
        construct(kColumnSpeed, ui->RadioButton3);
        QCOMPARE(slot(0)->dataCount(), 7);
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(slot(0)->data()->at(k)->key, k / 6.0);
            QCOMPARE(slot(0)->data()->at(k)->value, kSpeed[static_cast<std::size_t>(k)] / 8.0);
        }
        QCOMPARE(slot(0)->name(), QStringLiteral("Speed"));
        QCOMPARE(ui->Label4->text(), QStringLiteral("Speed max= 8"));
        QCOMPARE(ui->Label5->text(), QStringLiteral("T= 3 s."));
        QCOMPARE(layerCount(), 1);
        QCOMPARE(record(), (Strings{"1", "1", "0", "7"}));
        expectIdle();
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(ui->ClearAction->isEnabled());
        QVERIFY(ui->UndoAction->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
        QVERIFY(saveOffered());
        // "No" leaves the degree and the derivative disabled.
        QVERIFY(!ui->UpDown2->isEnabled());
        QVERIFY(!ui->CheckBox5->isEnabled());
    }

    void runningPausedIdle() {
        open();
        // As another view's animation leaves the Phase portrait's Construct.
        form->board().setConstructEnabled(velkora::View::Phase, false);
        construct(kColumnSpeed, ui->RadioButton1, true, true);
        QVERIFY(ui->Timer1->isActive());
        QCOMPARE(ui->Timer1->interval(), 1);
        QCOMPARE(ui->BStartStop->text(), QStringLiteral("Stop"));
        QCOMPARE(record(), (Strings{"1", "2", "1", "7"}));
        QCOMPARE(ui->ProgressBar1->maximum(), 7);
        expectAnimating();

        ui->SSAction->trigger();
        QVERIFY(!ui->Timer1->isActive());
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Start"));
        QCOMPARE(ui->BStartStop->text(), QStringLiteral("Start"));
        expectAnimating();
        const int drawn = slot(0)->dataCount();
        QTest::qWait(20);
        QCOMPARE(slot(0)->dataCount(), drawn);

        ui->SSAction->trigger();
        QVERIFY(ui->Timer1->isActive());
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Stop"));
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 7);
        QCOMPARE(slot(0)->name(), QStringLiteral("d(Speed-L)"));
        QCOMPARE(layerCount(), 1);
        expectIdle();
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(ui->Button5->isEnabled());
        QVERIFY(ui->ClearAction->isEnabled());
        QVERIFY(ui->UndoAction->isEnabled());
        QVERIFY(ui->RedoAction->isEnabled());
        QVERIFY(ui->UpDown2->isEnabled());
        QVERIFY(ui->CheckBox5->isEnabled());
        QCOMPARE(ui->Label5->text(), QStringLiteral("T= 3 s."));  // the last tick, k = 6
    }

    void splineAnimationDrawsFortyNinePointsPerTick() {
        open();
        construct(kColumnT, ui->RadioButton2, false, true);
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 6 * 49);
        QCOMPARE(slot(0)->data()->at(49)->key, 50 / 300.0);  // index 49 is skipped
        QVERIFY(!ui->UpDown2->isEnabled());
        QVERIFY(ui->CheckBox5->isEnabled());
    }

    void abortWhilePausedAfterTwoLayers() {
        open();
        construct(kColumnSpeed, ui->RadioButton3);
        construct(kColumnT, ui->RadioButton1, false, true);
        waitForTheEnd();
        ui->TrackBar1->setValue(100);
        construct(kColumnSpeed, ui->RadioButton2, true, true);
        QTRY_VERIFY(slot(2)->dataCount() > 0);
        ui->SSAction->trigger();
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Start"));
        ui->Label1->setText("d(x)");
        ui->Label2->setText("x");
        ui->AbortAction->trigger();
        QCOMPARE(slot(2)->dataCount(), 0);
        QCOMPARE(slot(2)->name(), QStringLiteral(" "));
        QCOMPARE(slot(1)->dataCount(), 7);
        QCOMPARE(layerCount(), 2);
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Stop"));
        expectIdle();
        for (QLabel* l : {ui->Label1, ui->Label2, ui->Label4, ui->Label5})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QCOMPARE(record(), (Strings{"1", "1", "0", "7", "0", "2", "0", "7"}));
        QVERIFY(ui->UndoAction->isEnabled());
        QVERIFY(ui->ClearAction->isEnabled());

        // The next construction goes into the slot the aborted one left.
        construct(kColumnT, ui->RadioButton3);
        QCOMPARE(slot(2)->dataCount(), 7);
    }

    void abortOfTheFirstLayerLeavesNothing() {
        open();
        ui->TrackBar1->setValue(100);
        construct(kColumnSpeed, ui->RadioButton1, false, true);
        ui->AbortAction->trigger();
        QVERIFY(!ui->UndoAction->isEnabled());
        QVERIFY(!ui->ClearAction->isEnabled());
        QVERIFY(record().empty());
        QCOMPARE(layerCount(), 0);
    }

    void russianPauseCaptions() {
        open();
        ui->SSAction->setText(QStringLiteral("Пауза"));
        ui->TrackBar1->setValue(100);
        construct(kColumnSpeed, ui->RadioButton1, false, true);
        ui->SSAction->trigger();
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Возобн."));
        ui->AbortAction->trigger();
        QCOMPARE(ui->SSAction->text(), QStringLiteral("Пауза"));
    }

    void sixLayersThenUndoThenRedo() {
        open();
        for (int i = 0; i < 5; ++i) construct(kColumnSpeed, ui->RadioButton3);
        construct(kColumnT, ui->RadioButton1, false, true);
        waitForTheEnd();
        QCOMPARE(layerCount(), 6);
        QVERIFY(!ui->consGraph->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
        QCOMPARE(record().size(), 24u);
        for (int i = 0; i < 6; ++i) QVERIFY(slot(i)->dataCount() == 7);

        ui->UndoAction->trigger();
        QCOMPARE(layerCount(), 5);
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(ui->RedoAction->isEnabled());
        QCOMPARE(record().size(), 20u);

        ui->RedoAction->trigger();
        QCOMPARE(layerCount(), 6);
        QCOMPARE(slot(5)->name(), QStringLiteral("t-L"));
        QVERIFY(!ui->Timer1->isActive());  // Redo draws at once
        QVERIFY(!ui->CheckBox1->isChecked());
        QVERIFY(!ui->consGraph->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
        QCOMPARE(record().size(), 24u);
    }

    void undoTwiceThenRedoDrawsTheLatest() {
        open();
        construct(kColumnSpeed, ui->RadioButton1);
        ui->UpDown2->setPosition(3);
        construct(kColumnT, ui->RadioButton2, true);
        ui->UndoAction->trigger();
        ui->UndoAction->trigger();
        QVERIFY(!ui->UndoAction->isEnabled());
        QVERIFY(!ui->ClearAction->isEnabled());
        QVERIFY(ui->RedoAction->isEnabled());
        QVERIFY(record().empty());

        ui->ComboBox1->setCurrentIndex(kColumnSpeed);
        ui->RadioButton3->setChecked(true);
        ui->RedoAction->trigger();
        QCOMPARE(slot(0)->name(), QStringLiteral("d(t-S)"));
        QCOMPARE(slot(0)->dataCount(), 300);
        QVERIFY(ui->RadioButton2->isChecked());
        QVERIFY(ui->CheckBox5->isChecked());
        QCOMPARE(ui->ComboBox1->currentIndex(), static_cast<int>(kColumnT));
        QCOMPARE(ui->Label11->text(), QStringLiteral("3"));
        QCOMPARE(record(), (Strings{"0", "3", "1", "3"}));
        QVERIFY(!ui->RedoAction->isEnabled());
    }

    void redoAfterAnAbortedAnimationDrawsAtOnce() {
        open();
        ui->TrackBar1->setValue(100);
        construct(kColumnSpeed, ui->RadioButton1, false, true);
        ui->AbortAction->trigger();
        QVERIFY(ui->RedoAction->isEnabled());
        ui->RedoAction->trigger();
        QCOMPARE(slot(0)->dataCount(), 7);
        QCOMPARE(layerCount(), 1);
        QCOMPARE(record(), (Strings{"1", "2", "0", "7"}));
        QCOMPARE(ui->GroupBox2->height(), 102);
    }

    void clearWithFourLayers() {
        open();
        for (int i = 0; i < 4; ++i) construct(kColumnSpeed, ui->RadioButton1);
        ui->ClearAction->trigger();
        QCOMPARE(layerCount(), 0);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(slot(i)->dataCount(), 0);
            QCOMPARE(slot(i)->name(), QStringLiteral(" "));
        }
        QVERIFY(record().empty());
        QVERIFY(ui->Label4->text().isEmpty());
        QVERIFY(ui->Label5->text().isEmpty());
        QVERIFY(ui->consGraph->isEnabled());
        QVERIFY(!ui->ClearAction->isEnabled());
        QVERIFY(!ui->UndoAction->isEnabled());
        QVERIFY(!ui->RedoAction->isEnabled());
        QVERIFY(!saveOffered());
    }

    void openingAnotherDataBaseClearsTheLayers() {
        open();
        construct(kColumnSpeed, ui->RadioButton1);
        construct(kColumnT, ui->RadioButton3);
        open();
        QCOMPARE(layerCount(), 0);
        QCOMPARE(slot(0)->dataCount(), 0);
        QVERIFY(record().empty());
        QVERIFY(!ui->RedoAction->isEnabled());
        construct(kColumnSpeed, ui->RadioButton1);
        QCOMPARE(record().size(), 4u);
    }

    void columnWithoutNumberDrawsNothing() {
        open();
        construct(kColumnSpeed, ui->RadioButton1);
        velkora::test::MessageBoxWatcher boxes;
        construct(kColumnEmpty, ui->RadioButton1);
        QCOMPARE(boxes.texts, QStringList{"There is no number in column!"});
        QCOMPARE(layerCount(), 1);
        QCOMPARE(slot(1)->dataCount(), 0);
        QCOMPARE(record().size(), 4u);
        QVERIFY(ui->ClearAction->isEnabled());
        QVERIFY(ui->RadioButton2->isEnabled());
        QVERIFY(ui->UpDown2->isEnabled());
        QVERIFY(ui->CheckBox5->isEnabled());
    }

    void singleValueColumn() {
        open();
        construct(kColumnOne, ui->RadioButton3);
        QCOMPARE(slot(0)->dataCount(), 1);
        QCOMPARE(slot(0)->data()->at(0)->key, 0.0);
        QCOMPARE(slot(0)->data()->at(0)->value, -1.0);
        construct(kColumnOne, ui->RadioButton1, false, true);
        waitForTheEnd();
        QCOMPARE(slot(1)->dataCount(), 1);
        construct(kColumnOne, ui->RadioButton2, false, true);
        waitForTheEnd();
        QCOMPARE(slot(2)->dataCount(), 0);
        QCOMPARE(layerCount(), 3);
    }

    // Another tab's CM replaces the shared column; the running animation keeps its own.
    void anotherColumnConversionDoesNotChangeTheAnimation() {
        open();
        construct(kColumnSpeed, ui->RadioButton3, false, true);
        ui->SSAction->trigger();
        form->CM(kColumnT);
        ui->SSAction->trigger();
        waitForTheEnd();
        QCOMPARE(slot(0)->dataCount(), 7);
        for (int k = 0; k < 7; ++k)
            QCOMPARE(slot(0)->data()->at(k)->value, kSpeed[static_cast<std::size_t>(k)] / 8.0);
    }

    void animateBoxResizesTheGroups() {
        const int infoTop = ui->GroupBox3->y();
        ui->CheckBox1->setChecked(true);
        QCOMPARE(ui->GroupBox2->height(), 149);
        QCOMPARE(ui->GroupBox3->y(), infoTop + 48);
        ui->CheckBox1->setChecked(false);
        QCOMPARE(ui->GroupBox2->height(), 102);
        QCOMPARE(ui->GroupBox3->y(), infoTop);
    }

    void speedDegreeAndSmoothingControls() {
        ui->TrackBar1->setValue(20);
        QCOMPARE(ui->Label12->text(), QStringLiteral("20 ms/p"));
        QCOMPARE(ui->Timer1->interval(), 20);
        ui->UpDown2->setPosition(4);
        QCOMPARE(ui->Label11->text(), QStringLiteral("4"));

        ui->CheckBox5->setChecked(true);
        ui->RadioButton3->setChecked(true);
        QVERIFY(!ui->CheckBox5->isEnabled());
        QVERIFY(!ui->CheckBox5->isChecked());
        QVERIFY(!ui->UpDown2->isEnabled());
        QCOMPARE(ui->Label11->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        ui->RadioButton2->setChecked(true);
        QVERIFY(ui->CheckBox5->isEnabled());
        QVERIFY(!ui->UpDown2->isEnabled());
        ui->RadioButton1->setChecked(true);
        QVERIFY(ui->UpDown2->isEnabled());
        QCOMPARE(ui->Label11->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    void constructUndoesTheZoom() {
        open();
        construct(kColumnSpeed, ui->RadioButton1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        velkora::test::dragOver(ui->Chart1, QPoint(200, 50), QPoint(300, 150));
        // Zoomed, the time axis stays drawn.
        QVERIFY(ui->Chart1->xAxis->visible());
        QVERIFY(ui->Chart1->xAxis->range() != QCPRange(0, 1));
        construct(kColumnT, ui->RadioButton1);
        QVERIFY(ui->Chart1->xAxis->visible());
        QCOMPARE(ui->Chart1->xAxis->range(), QCPRange(0, 1));
    }
};

VELKORA_GUI_TEST_MAIN(ScheduleViewTest)
#include "schedule_view_test.moc"
