// The tabs together: a column that cannot be read leaves every tab as it was, the language
// group and the Construct buttons follow the constructions through the board the views share,
// and the interfaces the other windows use.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "app/main_window.h"
#include "data/column_series.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/data_base_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"

using velkora::View;
using velkora::gui::PortraitTab;
using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;

namespace {

// Columns: A and B (numbers), Empty (a header only), Bad (a cell that is no number).
enum Column { kA = 0, kB = 1, kEmpty = 2, kBad = 3 };

velkora::DataTable table() {
    velkora::DataTable t;
    t.setDisplaySize(4, 6);
    const char* columns[4][6] = {{"A", "1", "3", "2", "6", "4"},
                                 {"B", "-2", "0", "3", "1", "5"},
                                 {"Empty", "", "", "", "", ""},
                                 {"Bad", "1", "2", "n/a", "4", "5"}};
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t r = 0; r < 6; ++r) t.setCell(c, r, columns[c][r]);
    return t;
}

// Every enabled state of the window: its widgets and actions, the board's Construct buttons
// and the language group.
QStringList enabledStates(const TForm1& form, const velkora::ViewBoard& board) {
    QStringList states;
    // The main window's own controls: the file dialogs' insides are the toolkit's, and they
    // change order while a dialog lists its folder in the background.
    for (const QWidget* w : form.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->window() == &form)
            states << w->objectName() + (w->isEnabled() ? "+" : "-");
    for (const QAction* a : form.findChildren<QAction*>())
        if (!a->objectName().isEmpty()) states << a->objectName() + (a->isEnabled() ? "+" : "-");
    for (View v : {View::Schedule, View::Phase, View::PseudoPhase, View::FiveSchedules})
        states << QString::number(static_cast<int>(v)) + (board.constructEnabled(v) ? "+" : "-");
    states << (board.languageEnabled() ? "language+" : "language-");
    // In name order: Qt may reorder its own inner widgets (a scroll area's) as it lays them out.
    states.sort();
    return states;
}

}  // namespace

class TabsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;

    template <class T>
    T* find(const char* name) const {
        return findNamed<T>(*form, name);
    }
    PortraitTab* portrait(const char* tab) const { return find<PortraitTab>(tab); }

    // A data base opened as a user opens it, then the table above in its place.
    void open() {
        const QString path = dir.filePath("tabs.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n3\nx\n1\n2\n");
        file.close();
        form->openDataBase(path, 2);
        form->dataBase().setTable(table());
        form->ZapolnenieComboboxov();
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        for (const char* speed : {"TrackBar1", "TrackBar2", "TrackBar3"})
            find<QSlider>(speed)->setValue(1);
    }
    void cleanup() { form.reset(); }

    void aColumnThatCannotBeReadLeavesEveryTabAsItWas_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("construct");
        QTest::addColumn<QString>("selector");  // set to the column; the others stay on A
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        const QString noNumber = QStringLiteral("There is no number in column!");
        const QString badCell = QStringLiteral("n/a");  // the error report names the cell
        struct Tab {
            const char* name;
            int index;
            const char* construct;
            const char* selector;
            int firstColumn;  // the selector's entry of the first column
        };
        for (const Tab& t : {Tab{"Schedule", 1, "consGraph", "ComboBox1", 0},
                             Tab{"Phase", 2, "Button5", "ComboBox2", 0},
                             Tab{"Pseudo-phase X", 3, "Button6", "ComboBox3", 0},
                             Tab{"Pseudo-phase Y", 3, "Button6", "ComboBox4", 0},
                             Tab{"5 Schedules", 4, "Button9", "ComboBox5", 1}}) {
            QTest::addRow("%s, no number", t.name)
                << t.index << t.construct << t.selector << t.firstColumn + int(kEmpty) << noNumber;
            QTest::addRow("%s, a cell that is no number", t.name)
                << t.index << t.construct << t.selector << t.firstColumn + int(kBad) << badCell;
        }
    }

    void aColumnThatCannotBeReadLeavesEveryTabAsItWas() {
        QFETCH(int, tab);
        QFETCH(QString, construct);
        QFETCH(QString, selector);
        QFETCH(int, column);
        QFETCH(QString, message);
        open();
        find<QPushButton>("consGraph")->click();  // one layer, so that Clear is available
        find<QTabWidget>("PageControl1")->setCurrentIndex(tab);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        find<QComboBox>(qPrintable(selector))->setCurrentIndex(column);
        for (const char* animate : {"CheckBox1", "CheckBox2", "CheckBox3"})
            find<QCheckBox>(animate)->setChecked(true);
        const QStringList before = enabledStates(*form, form->board());

        MessageBoxWatcher watcher;
        auto* button = find<QPushButton>(qPrintable(construct));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(watcher.texts.size(), 1);
        QVERIFY2(watcher.texts.first().contains(message), qPrintable(watcher.texts.first()));
        QCOMPARE(enabledStates(*form, form->board()), before);
        QCOMPARE(form->schedule().layerCount(), 1);
        QVERIFY(!form->schedule().animating());
        QVERIFY(!portrait("TabSheet3")->animating());
        QVERIFY(!portrait("TabSheet4")->animating());
    }

    // Any construction disables the Options window's language group until it has ended.
    void theLanguageGroupWaitsForEveryConstruction() {
        velkora::ViewBoard& board = form->board();
        open();
        QVERIFY(board.languageEnabled());
        find<QPushButton>("consGraph")->click();
        QVERIFY(board.languageEnabled());

        find<QCheckBox>("CheckBox1")->setChecked(true);
        find<QPushButton>("consGraph")->click();
        QVERIFY(!board.languageEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form->schedule().animating(), 10000);
        QVERIFY(board.languageEnabled());

        find<QSlider>("TrackBar3")->setValue(100);
        find<QCheckBox>("CheckBox3")->setChecked(true);
        find<QPushButton>("Button6")->click();
        find<QPushButton>("Button8")->click();  // paused
        QVERIFY(!board.languageEnabled());
        find<QPushButton>("Button7")->click();  // aborted
        QVERIFY(board.languageEnabled());
    }

    // Animations that overlap: what a busy view withdraws (the Phase portrait: the Schedule's
    // and the Pseudo-phase portrait's Construct; 5 Schedules: every other Construct) and the
    // language group stay withdrawn until the last view that withdrew them ends, whichever
    // ends first and however (its last tick or Abort). Each view is started and paused, then
    // ended in the row's order.
    void overlappingAnimationsGiveBackOnlyWhatNoBusyViewWithdraws_data() {
        QTest::addColumn<QString>("started");  // S Schedule, P Phase portrait, F 5 Schedules
        QTest::addColumn<QString>("ended");
        QTest::addColumn<bool>("aborted");
        for (QString started : {"SP", "SF", "PF", "SPF"}) {
            QString ended = started;
            std::sort(ended.begin(), ended.end());
            do {
                for (bool aborted : {false, true})
                    QTest::addRow("%s ended %s%s", qPrintable(started), qPrintable(ended),
                                  aborted ? " by Abort" : "")
                        << started << ended << aborted;
            } while (std::next_permutation(ended.begin(), ended.end()));
        }
    }

    void overlappingAnimationsGiveBackOnlyWhatNoBusyViewWithdraws() {
        QFETCH(QString, started);
        QFETCH(QString, ended);
        QFETCH(bool, aborted);
        struct Worker {
            View view;
            const char* construct;
            const char* animate;  // none: 5 Schedules always animates
            const char* pause;
            const char* abort;
        };
        const std::map<QChar, Worker> workers{
            {'S', {View::Schedule, "consGraph", "CheckBox1", "BStartStop", "Button1"}},
            {'P', {View::Phase, "Button5", "CheckBox2", "Button3", "Button4"}},
            {'F', {View::FiveSchedules, "Button9", nullptr, "Button10", "Button11"}}};
        const std::map<View, std::set<View>> withdraws{
            {View::Schedule, {}},
            {View::Phase, {View::Schedule, View::PseudoPhase}},
            {View::FiveSchedules, {View::Schedule, View::Phase, View::PseudoPhase}}};
        const std::map<View, const char*> constructs{{View::Schedule, "consGraph"},
                                                     {View::Phase, "Button5"},
                                                     {View::PseudoPhase, "Button6"},
                                                     {View::FiveSchedules, "Button9"}};
        open();
        find<QComboBox>("ComboBox5")->setCurrentIndex(1);
        std::set<View> busy;
        for (QChar name : started) {
            const Worker& w = workers.at(name);
            if (w.animate) find<QCheckBox>(w.animate)->setChecked(true);
            QVERIFY2(find<QPushButton>(w.construct)->isEnabled(), w.construct);
            find<QPushButton>(w.construct)->click();
            find<QPushButton>(w.pause)->click();  // before any tick
            busy.insert(w.view);
        }
        for (QChar name : ended) {
            const Worker& w = workers.at(name);
            find<QPushButton>(aborted ? w.abort : w.pause)->click();
            QTRY_VERIFY_WITH_TIMEOUT(!form->board().animating(w.view), 10000);
            busy.erase(w.view);
            for (const auto& [view, construct] : constructs) {
                bool expected = !busy.count(view);
                for (View by : busy) expected = expected && !withdraws.at(by).count(view);
                QVERIFY2(find<QPushButton>(construct)->isEnabled() == expected,
                         qPrintable(QStringLiteral("%1 after %2").arg(construct).arg(name)));
            }
            QCOMPARE(form->board().languageEnabled(), busy.empty());
        }
    }

    // Opening a data base ends a Schedule layer being drawn as its Abort does, so that no
    // curve of the previous table goes on growing over the new one; every Construct is
    // offered again.
    void openingADataBaseEndsTheScheduleAnimation() {
        open();
        find<QSlider>("TrackBar1")->setValue(20);
        find<QCheckBox>("CheckBox1")->setChecked(true);
        find<QPushButton>("consGraph")->click();
        QVERIFY(form->schedule().animating());
        open();
        QVERIFY(!form->schedule().animating());
        QCOMPARE(form->schedule().layerCount(), 0);
        QVERIFY(form->session.projectRecord.empty());
        for (const char* construct : {"consGraph", "Button5", "Button6", "Button9"})
            QVERIFY2(find<QPushButton>(construct)->isEnabled(), construct);
        QVERIFY(!find<QTimer>("Timer1")->isActive());
    }

    // What the project rebuild and the Options window do through the tabs' interfaces.
    void theTabsInterfaces() {
        open();
        velkora::gui::ScheduleTab& schedule = form->schedule();
        velkora::ScheduleChoice choice = schedule.choice();
        choice.column = kB;
        choice.smoothing = velkora::Smoothing::Spline;
        choice.derivative = true;
        choice.degree = 4;
        choice.degreeLabel = "4";
        schedule.setAnimated(true);
        schedule.setAnimated(false);
        schedule.setChoice(choice);
        schedule.construct();
        QCOMPARE(schedule.mainChart(), find<QCustomPlot>("Chart1"));
        QCOMPARE(schedule.mainChart()->graph(0)->name(), QStringLiteral("d(B-S)"));
        QCOMPARE(form->session.projectRecord, (std::vector<std::string>{"1", "3", "1", "4"}));
        QCOMPARE(find<QLabel>("Label11")->text(), QStringLiteral("4"));
        schedule.setLegendVisible(false);
        QVERIFY(!schedule.mainChart()->legend->visible());

        PortraitTab& pseudo = form->pseudoPhasePortrait();
        velkora::PortraitChoice portraitChoice = pseudo.choice();
        portraitChoice.columnX = kB;
        portraitChoice.columnY = kA;
        portraitChoice.smoothing = velkora::Smoothing::Lsm;
        portraitChoice.degree = 3;
        portraitChoice.degreeLabel = "3";
        pseudo.setChoice(portraitChoice);
        pseudo.construct();
        QCOMPARE(pseudo.record(), (velkora::PortraitRecord{true, kB, kA, 1, 3}));
        QCOMPARE(pseudo.mainChart(), find<QCustomPlot>("Chart3"));
        QCOMPARE(pseudo.mainChart()->plottable(0)->name(), QStringLiteral("A (B)"));
        pseudo.setLegendVisible(true);
        QVERIFY(pseudo.mainChart()->legend->visible());

        QSignalSpy fat(&pseudo, &PortraitTab::fatPortraitChanged);
        pseudo.setFatPortrait(true);
        QVERIFY(find<QCheckBox>("CheckBox8")->isChecked());
        QCOMPARE(pseudo.mainChart()->plottable(0)->pen().width(), 2);
        QCOMPARE(fat.size(), 1);
        QCOMPARE(fat.first().at(0).toBool(), true);
    }
};

VELKORA_GUI_TEST_MAIN(TabsTest)
#include "tabs_test.moc"
