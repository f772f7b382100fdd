// The import window of measured data: its preview follows the choices, Cancel changes
// nothing, Import fills the grid, the selectors and the time base.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "app/measured_import_window.h"
#include "data/grid_model.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/data_base_tab.h"
#include "views/qcustomplot_include.h"

using velkora::gui::MeasuredImportWindow;
using velkora::test::findNamed;

namespace {

// Failure ends the process through qFatal because QVERIFY expands to a plain return, which does
// not compile in a function that returns a value. The path stays valid as long as the folder
// object lives.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    // The bytes are flushed when the file object is destroyed on return, so a reader that opens
    // the returned path finds the whole content.
    file.write(bytes);
    return path;
}

// Takes the column first and then the row, the reverse of the model's index(). Row 0 holds the
// column names, so the first sample is row 1.
QString previewCell(const MeasuredImportWindow& window, int column, int row) {
    return window.preview().index(row, column).data().toString();
}

// Presses a button of the import window once it is open.
void pressOnOpen(TForm1& form, const char* buttonName) {
    // Set the hook before the call that opens the file. The click is queued with a zero timer so
    // that it happens once the window's event loop runs, not while the hook is still being called.
    // The name is kept as a bare pointer, which is enough for the string literals passed here.
    form.setImportWindowHook([buttonName](MeasuredImportWindow& window) {
        QTimer::singleShot(0, &window, [&window, buttonName] {
            findNamed<QPushButton>(window, buttonName)->click();
        });
    });
}

// One line of notes, one of names and three samples, with semicolons between fields, decimal
// commas and the day before the month. The middle sample has -200 for the temperature, which tests
// turn into a gap by typing it as a missing value.
const QByteArray kLogger =
    "Logger 7, firmware 2.1\n"
    "Date;Time;T [°C];wind\n"
    "01.02.2020;10:00:00;1,5;N\n"
    "01.02.2020;11:00:00;-200;NE\n"
    "01.02.2020;12:00:00;2,5;E\n";

}  // namespace

class MeasuredImportTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Assigning a new folder deletes the one of the previous test together with its files, so
    // tests can reuse file names.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void thePreviewFollowsTheChoices() {
        // The window is built but not shown: its preview model can be read straight after
        // construction.
        MeasuredImportWindow window(writeBytes(*dir_, "logger.csv", kLogger), {}, false);
        QCOMPARE(window.preview().columnCount(), 4);
        QCOMPARE(previewCell(window, 2, 0), QStringLiteral("T [°C]"));
        QCOMPARE(previewCell(window, 2, 1), QStringLiteral("1.5"));
        // The first column shows the date joined with the time of the second column, yet the count
        // of columns stays 4, so the indices of the later ones do not shift.
        QCOMPARE(previewCell(window, 0, 1), QStringLiteral("2020-02-01 10:00:00"));
        // -200 is a value until it is typed as a missing value; then its row keeps a gap.
        QCOMPARE(previewCell(window, 2, 2), QStringLiteral("-200"));
        // The preview is expected to change during setText itself; no event loop runs between this
        // line and the check.
        findNamed<QLineEdit>(window, "MissingEdit")->setText(QStringLiteral("-200"));
        QCOMPARE(previewCell(window, 2, 2), QString());
        // The gap must not pull later samples up: 2.5 stays in row 3.
        QCOMPARE(previewCell(window, 2, 3), QStringLiteral("2.5"));
        // Another names line: the notes line becomes the names.
        findNamed<QSpinBox>(window, "NamesLineBox")->setValue(1);
        QCOMPARE(previewCell(window, 0, 0), QStringLiteral("Logger 7, firmware 2.1"));
        // Brings back the names line found at first, so the header is that of the second line
        // again.
        window.reset();
        QCOMPARE(previewCell(window, 2, 0), QStringLiteral("T [°C]"));
    }

    void separatorsTheFileCannotTellWaitForAChoice() {
        // "10,844" can be read as 10.844 or as 10844, and the second value, "9,120", does not
        // settle it. Import stays disabled until the user says which is meant.
        MeasuredImportWindow window(
            writeBytes(*dir_, "q.csv", "Date,Value\n2020-01-01,\"10,844\"\n2020-01-02,\"9,120\"\n"),
            {}, false);
        auto* import = findNamed<QPushButton>(window, "ImportButton");
        QVERIFY(!import->isEnabled());
        QVERIFY(findNamed<QLabel>(window, "QuestionsLabel")->text().contains("10,844"));
        auto* thousands = findNamed<QComboBox>(window, "ThousandsBox");
        // Looked up by the item's data, so the test depends neither on its position nor on its
        // caption.
        thousands->setCurrentIndex(thousands->findData(QChar(',')));
        QVERIFY(import->isEnabled());
        QCOMPARE(previewCell(window, 1, 1), QStringLiteral("10844"));
    }

    void cancelChangesNothing() {
        TForm1 form;
        const QString path = writeBytes(*dir_, "logger.csv", kLogger);
        pressOnOpen(form, "CancelButton");
        form.openDataBase(path, 4);
        QVERIFY(!form.session.dbOpened);
        QCOMPARE(form.windowTitle().contains("logger.csv"), false);
        // One row is what the grid has without data; an import of this file would have made it 4.
        QCOMPARE(form.dataBase().grid().rowCount(), 1);
    }

    void importFillsTheGridTheSelectorsAndTheTimeBase() {
        TForm1 form;
        const QString path = writeBytes(*dir_, "logger.csv", kLogger);
        pressOnOpen(form, "ImportButton");
        form.openDataBase(path, 4);
        QVERIFY(form.session.dbOpened);
        const velkora::GridModel& grid = form.dataBase().grid();
        // The row of names and three samples; the line of notes does not become a row.
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.timeBase().kind, velkora::TimeBase::Kind::Column);
        QCOMPARE(grid.index(3, 0).data().toString(), QStringLiteral("2020-02-01 12:00:00"));
        QCOMPARE(grid.index(1, 3).data().toString(), QStringLiteral("N"));
        // The unit is taken from the brackets of the column's name and added in round brackets.
        QCOMPARE(grid.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("T [°C] (°C)"));
        // The entry has the same index as its grid column, 2.
        QCOMPARE(findNamed<QComboBox>(form, "ComboBox1")->itemText(2), QStringLiteral("T [°C]"));
        QVERIFY(grid.keepsGaps());
    }

    void theNotesSamplingRateIsShownAndCanBeTyped() {
        MeasuredImportWindow window(
            writeBytes(*dir_, "ecg.csv", "Sampling Rate (Hz): 500\nI,II\n1,2\n3,4\n"), {}, false);
        auto* interval = findNamed<QLineEdit>(window, "IntervalEdit");
        // The interval is derived from the rate in the notes: 1 / 500 Hz = 0.002 s.
        QCOMPARE(interval->text(), QStringLiteral("0.002"));
        // A decimal comma is accepted in the field. Samples count from 0, so sample 2 lies at 2 *
        // 0.004 = 0.008.
        interval->setText(QStringLiteral("0,004"));
        QCOMPARE(window.options().interval, 0.004);
        QCOMPARE(window.preview().timeBase().timeOf(2), 0.008);
    }

    void theCommandLineOpensMeasuredData() {
        TForm1 form;
        // The same content under another extension, this time passed through FormCreate, so the
        // hook has to be in place before that call.
        const QString path = writeBytes(*dir_, "logger.dat", kLogger);
        pressOnOpen(form, "ImportButton");
        form.FormCreate(path);
        QCOMPARE(form.dataBase().grid().rowCount(), 4);
    }

    // x has a gap in row 2, y in row 3: the portrait pairs rows 1, 4 and 5 only.
    void thePseudoPhasePortraitPairsOnlyRowsWhereBothArePresent() {
        TForm1 form;
        pressOnOpen(form, "ImportButton");
        form.openDataBase(
            writeBytes(*dir_, "g.csv", "t,x,y\n0,1,10\n1,,11\n2,3,\n3,4,13\n4,5,14\n"), 4);
        findNamed<QRadioButton>(form, "RadioButton6")->setChecked(true);  // LSM
        findNamed<QCheckBox>(form, "CheckBox3")->setChecked(false);
        findNamed<QComboBox>(form, "ComboBox3")->setCurrentIndex(1);
        findNamed<QComboBox>(form, "ComboBox4")->setCurrentIndex(2);
        findNamed<QPushButton>(form, "Button6")->click();
        QCPAbstractPlottable* trajectory = findNamed<QCustomPlot>(form, "Chart3")->plottable(0);
        // Five samples less the two with a gap on either side leave three points.
        QCOMPARE(trajectory->interface1D()->dataCount(), 3);
        // Point 1 is the second pair, with y = 13. It is drawn as a fraction of the largest y, 14,
        // and a pairing that ignored the gaps would put another value here.
        QCOMPARE(trajectory->interface1D()->dataMainValue(1), 13.0 / 14.0);  // rows 4 of y

        // A project keeps the gaps at their rows: the rebuild pairs the same rows.
        const QString project = dir_->filePath("g.vsp");
        QVERIFY(form.saveProject(project));
        TForm1 reopened;
        reopened.openProject(project);
        QVERIFY(reopened.dataBase().grid().keepsGaps());
        QCOMPARE(reopened.dataBase().grid().index(2, 1).data().toString(), QString());
        // No button is pressed on the reopened form: opening the project has to draw the portrait
        // by itself.
        QCPAbstractPlottable* again = findNamed<QCustomPlot>(reopened, "Chart3")->plottable(0);
        QCOMPARE(again->interface1D()->dataCount(), 3);
        QCOMPARE(again->interface1D()->dataMainValue(1), 13.0 / 14.0);
    }

    // A text column stays in the grid but no selector offers it; the entries keep their
    // columns' indices, and a project saved and opened again draws the same column.
    void textColumnsAreLeftOutOfTheSelectorsAndProjectsKeepTheirColumns() {
        TForm1 form;
        pressOnOpen(form, "ImportButton");
        form.openDataBase(writeBytes(*dir_, "w.csv", "n,wind,x\n0,N,1\n1,NE,2\n2,E,4\n"), 4);
        QCOMPARE(form.dataBase().grid().index(2, 1).data().toString(), QStringLiteral("NE"));
        // Hidden entries stay in the model. Removing the text column instead would move x from
        // index 2 to 1, and a selected index would no longer name its grid column.
        for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"}) {
            auto* selector = findNamed<QComboBox>(form, name);
            auto* list = qobject_cast<QListView*>(selector->view());
            QVERIFY(list->isRowHidden(1));
            QVERIFY(!list->isRowHidden(2));
            QCOMPARE(selector->currentIndex(), 0);
            // The keys pass the text column over.
            QTest::keyClick(selector, Qt::Key_Down);
            QCOMPARE(selector->currentText(), QStringLiteral("x"));
        }
        // In this selector the hidden entry is row 2, one further than in the four above.
        QVERIFY(qobject_cast<QListView*>(findNamed<QComboBox>(form, "ComboBox5")->view())
                    ->isRowHidden(2));
        findNamed<QRadioButton>(form, "RadioButton3")->setChecked(true);  // no smoothing
        // Draws x, which the key press above left selected in ComboBox1.
        findNamed<QPushButton>(form, "consGraph")->click();
        auto* chart = findNamed<QCustomPlot>(form, "Chart1");
        QCOMPARE(chart->graph(0)->name(), QStringLiteral("x"));
        // Kept from the first drawing and compared after reopening, so the test does not depend on
        // how the chart scales its values.
        const double last = chart->graph(0)->data()->at(2)->value;

        const QString project = dir_->filePath("w.vsp");
        QVERIFY(form.saveProject(project));
        TForm1 reopened;
        reopened.openProject(project);
        QCOMPARE(reopened.session.dbColCount, std::size_t{2});
        auto* chartAgain = findNamed<QCustomPlot>(reopened, "Chart1");
        QCOMPARE(chartAgain->graph(0)->name(), QStringLiteral("x"));
        QCOMPARE(chartAgain->graph(0)->data()->at(2)->value, last);
    }

    // The Data Base tab chooses the time base among none, an interval typed and the number
    // or date columns; the date column stays dates, and a project keeps the choice.
    void theDataBaseTabChoosesTheTimeBaseAndAProjectKeepsIt() {
        TForm1 form;
        pressOnOpen(form, "ImportButton");
        form.openDataBase(writeBytes(*dir_, "d.csv",
                                     "Date,x,wind\n2020-01-01 00:00,1,N\n"
                                     "2020-01-01 00:01,2,E\n2020-01-01 00:02,4,S\n"),
                          4);
        const velkora::GridModel& grid = form.dataBase().grid();
        auto* chooser = findNamed<QComboBox>(form, "TimeBaseBox");
        auto* interval = findNamed<QLineEdit>(form, "TimeBaseIntervalEdit");
        QCOMPARE(chooser->count(), 4);  // none, interval, Date, x: no text column
        QCOMPARE(chooser->currentText(), QStringLiteral("Date"));
        QVERIFY(!interval->isEnabled());

        // Chosen by caption. The chooser's first two entries are no columns, so its index differs
        // from that of the column, which is 1 for x.
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("x")));
        QCOMPARE(grid.timeBase().kind, velkora::TimeBase::Kind::Column);
        QCOMPARE(grid.timeBase().column, std::size_t{1});
        QVERIFY(!grid.timeBase().dates);
        // timeOf counts samples from 0 while grid rows count from 1 below the names: sample 2 is
        // the third value of x, 4.
        QCOMPARE(grid.timeBase().timeOf(2), 4.0);
        // Taking the time from x must not change the date column, whose cells still show dates.
        QCOMPARE(grid.index(2, 0).data().toString(), QStringLiteral("2020-01-01 00:01:00"));
        QCOMPARE(grid.index(2, 1).data().toString(), QStringLiteral("2"));

        chooser->setCurrentIndex(1);
        QVERIFY(interval->isEnabled());
        // Text that cannot be read as an interval gives a message and leaves the previous time
        // base in force, so the grid does not lose its times while the user is typing.
        interval->setText(QStringLiteral("4 parsecs"));
        QVERIFY(!findNamed<QLabel>(form, "TimeBaseStatus")->text().isEmpty());
        QCOMPARE(grid.timeBase().kind, velkora::TimeBase::Kind::Column);  // still x
        interval->setText(QStringLiteral("0,5 s"));
        QCOMPARE(grid.timeBase().kind, velkora::TimeBase::Kind::Interval);
        // Sample 3 at 0.5 s each lies at 1.5 s.
        QCOMPARE(grid.timeBase().timeOf(3), 1.5);

        const QString project = dir_->filePath("d.vsp");
        QVERIFY(form.saveProject(project));
        TForm1 reopened;
        reopened.openProject(project);
        const velkora::GridModel& back = reopened.dataBase().grid();
        QCOMPARE(back.timeBase().kind, velkora::TimeBase::Kind::Interval);
        QCOMPARE(back.timeBase().interval, 0.5);
        QCOMPARE(findNamed<QComboBox>(reopened, "TimeBaseBox")->currentIndex(), 1);
        QCOMPARE(back.index(3, 0).data().toString(), QStringLiteral("2020-01-01 00:02:00"));

        // In Russian the chooser and the interval speak Russian; back to the date column gives
        // its times again.
        findNamed<velkora::gui::DataBaseTab>(reopened, "TabSheet1")->setRussian(true);
        // The unit is shown in Cyrillic, while the stored interval must stay 0.5: changing the
        // language rewrites the text of the field without changing its value.
        QCOMPARE(findNamed<QLineEdit>(reopened, "TimeBaseIntervalEdit")->text(),
                 QStringLiteral("0,5 с"));
        QCOMPARE(back.timeBase().interval, 0.5);
        auto* again = findNamed<QComboBox>(reopened, "TimeBaseBox");
        // The column's name comes from the data and is not translated, so it is still found by its
        // caption.
        again->setCurrentIndex(again->findText(QStringLiteral("Date")));
        QCOMPARE(back.timeBase().kind, velkora::TimeBase::Kind::Column);
        QVERIFY(back.timeBase().dates);
        // Dates count in seconds since 1970 in UTC: 1577836800 is the start of 2020, and sample 1
        // is one minute later.
        QCOMPARE(back.timeBase().timeOf(1), 1577836860.0);
        QCOMPARE(again->itemText(0), QStringLiteral("нет (номер отсчёта)"));
        QCOMPARE(findNamed<QLabel>(reopened, "TimeBaseLabel")->text(),
                 QStringLiteral("Шкала времени:"));
    }

    // "Reload" reads the file again with the choices of its import, not with a new guess.
    void reloadKeepsTheChoicesOfTheImport() {
        TForm1 form;
        form.setImportWindowHook([](MeasuredImportWindow& window) {
            // Both steps share one callback because the marker has to be typed before Import
            // closes the window.
            QTimer::singleShot(0, &window, [&window] {
                findNamed<QLineEdit>(window, "MissingEdit")->setText(QStringLiteral("-200"));
                findNamed<QPushButton>(window, "ImportButton")->click();
            });
        });
        form.FormCreate(writeBytes(*dir_, "logger.csv", kLogger));
        const velkora::GridModel& grid = form.dataBase().grid();
        QCOMPARE(grid.index(2, 2).data().toString(), QString());
        findNamed<QAction>(form, "ReloadAction")->trigger();
        // A new guess would show -200 here again, as in the preview before the marker is typed.
        QCOMPARE(grid.index(2, 2).data().toString(), QString());
        QCOMPARE(grid.index(3, 2).data().toString(), QStringLiteral("2.5"));
    }

    // The markers, the zone, the repeated times and the rows of another length chosen for one
    // import are there for the next file; "Reset" goes back to the guess and forgets them.
    void theChoicesAreRememberedForTheNextFileAndResetForgetsThem() {
        // Declared ahead of the windows so that the test's own settings are in place while they
        // read and store their choices.
        const velkora::test::ConfigFolder config;
        config.writeDefaultStore();
        const QString path = writeBytes(*dir_, "logger.csv", kLogger);
        {
            // The scope destroys the first window before the next one is built, so what the next
            // one shows can come only from the remembered choices.
            MeasuredImportWindow window(path, {}, false);
            findNamed<QLineEdit>(window, "MissingEdit")->setText(QStringLiteral("-200"));
            findNamed<QComboBox>(window, "TimeZoneBox")
                ->setEditText(QStringLiteral("Europe/Berlin"));
            auto* rows = findNamed<QComboBox>(window, "ShortRowsBox");
            rows->setCurrentIndex(rows->findData(static_cast<int>(velkora::OtherLengthRows::Skip)));
            findNamed<QPushButton>(window, "ImportButton")->click();
        }
        MeasuredImportWindow next(path, {}, false);
        QCOMPARE(findNamed<QLineEdit>(next, "MissingEdit")->text(), QStringLiteral("-200"));
        QCOMPARE(next.options().timeZone, std::string("Europe/Berlin"));
        QCOMPARE(next.options().otherLength, velkora::OtherLengthRows::Skip);
        QCOMPARE(previewCell(next, 2, 2), QString());  // -200 is a gap at once
        findNamed<QPushButton>(next, "ResetButton")->click();
        QCOMPARE(findNamed<QLineEdit>(next, "MissingEdit")->text(), QString());
        QCOMPARE(next.options().timeZone, std::string());
        QCOMPARE(previewCell(next, 2, 2), QStringLiteral("-200"));
        // A third window tells forgetting from merely clearing the fields: if Reset had left the
        // stored choices alone, Skip and -200 would come back here.
        MeasuredImportWindow afterReset(path, {}, false);
        QCOMPARE(afterReset.options().otherLength, velkora::OtherLengthRows::Keep);
        QCOMPARE(findNamed<QLineEdit>(afterReset, "MissingEdit")->text(), QString());
    }

    // The Schedule takes the time base chosen on the Data Base tab at its next Construct: the
    // uneven times of column a place the third sample at the middle of the drawn time.
    void theViewsFollowTheTimeBaseChosenAtTheirNextConstruct() {
        TForm1 form;
        pressOnOpen(form, "ImportButton");
        form.openDataBase(writeBytes(*dir_, "n.csv", "a,x\n5,1\n6,2\n7,4\n9,3\n"), 4);
        auto* chart = findNamed<QCustomPlot>(form, "Chart1");
        // Clears before drawing so that graph 0 is the new curve and not one left from the
        // previous call. The selector and the smoothing are set again each time, so the calls
        // differ just in the time base.
        const auto thirdKey = [&] {
            findNamed<QComboBox>(form, "ComboBox1")->setCurrentIndex(1);
            findNamed<QRadioButton>(form, "RadioButton3")->setChecked(true);  // no smoothing
            findNamed<QAction>(form, "ClearAction")->trigger();
            findNamed<QPushButton>(form, "consGraph")->click();
            return chart->graph(0)->data()->at(2)->key;
        };
        // The drawn time runs from 0 to 1. By index the four samples are 0 to 3, which puts the
        // third at 2 / 3.
        QCOMPARE(thirdKey(), 2.0 / 3.0);  // by the sample index
        auto* chooser = findNamed<QComboBox>(form, "TimeBaseBox");
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("a")));
        // Column a runs from 5 to 9, so the third sample, at 7, lies at (7 - 5) / (9 - 5) = 0.5.
        QCOMPARE(thirdKey(), 0.5);
        chooser->setCurrentIndex(0);
        QCOMPARE(thirdKey(), 2.0 / 3.0);
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(MeasuredImportTest)
#include "measured_import_test.moc"
