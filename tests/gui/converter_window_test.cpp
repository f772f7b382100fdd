// The converter's window: converting a file picked in it, off the GUI thread, and the errors it
// shows for files it cannot convert.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/measured_choices_panel.h"
#include "converter/converter_window.h"
#include "data/grid_model.h"
#include "gui_test_support.h"

using velkora::converter::ConverterWindow;
using velkora::test::findNamed;

namespace {

// An existing file of the same name is emptied first, so a test can set its contents anew. The
// file is closed when the function returns, before the caller uses the path. A failure ends the
// whole program through qFatal, because QVERIFY returns without a value and cannot stand in a
// function that returns a string.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

// A file that is missing or cannot be opened reads as empty, so comparing it with expected bytes
// fails as an ordinary check.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Drives the converter's window through its named widgets and checks both what it shows and the
// bytes it writes. Each test function and data row gets a new window, but all share one temporary
// directory, so files written by one test are still there for the next. Names expected to be
// absent, such as missing.csv and out.vsdb, must therefore not be written by any test. A
// conversion started in the background reports through the finished signal, so tests create a
// QSignalSpy before converting and then wait on it, which also runs the event loop that delivers
// the result.
class ConverterWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        window = std::make_unique<ConverterWindow>();
        // A failed check here makes Qt Test skip the test function, so none runs without a
        // directory to write to.
        QVERIFY(dir.isValid());
    }
    // Runs after a failed check too, so a window left in mid-test does not reach the next one.
    void cleanup() { window.reset(); }

    // The output box follows the input; the conversion runs beside the window, which shows it
    // busy until the data base is written.
    void convertsAFile() {
        const QString csv = writeBytes(dir, QStringLiteral("two columns.csv"), "t,x\n0,5\n1,6\n");
        edit("InputEdit")->setText(csv);
        const QString vsdb = dir.filePath(QStringLiteral("two columns.vsdb"));
        QCOMPARE(edit("OutputEdit")->text(), vsdb);

        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        findNamed<QPushButton>(*window, "ConvertButton")->click();
        // Still running when the click returns: the result comes back through the event loop.
        QVERIFY(window->converting());
        // The window is not shown in this test, so isVisible() would be false for all its widgets.
        // isHidden() tells whether the bar itself was hidden.
        QVERIFY(!findNamed<QProgressBar>(*window, "ProgressBar")->isHidden());
        // A percentage, not a busy bar: the reader says how far it is.
        QCOMPARE(findNamed<QProgressBar>(*window, "ProgressBar")->maximum(), 1000);
        QVERIFY(!findNamed<QPushButton>(*window, "ConvertButton")->isEnabled());

        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        // The data base starts with the number of columns and the lines in each, header included,
        // then holds column after column: 2 columns of 3 lines, t with 0 and 1, x with 5 and 6.
        QCOMPARE(readBytes(vsdb), QByteArray("2\r\n3\r\nt\r\n0\r\n1\r\nx\r\n5\r\n6\r\n"));
        QVERIFY(findNamed<QProgressBar>(*window, "ProgressBar")->isHidden());
        QVERIFY(findNamed<QPushButton>(*window, "ConvertButton")->isEnabled());
        QVERIFY(status()->text().contains(vsdb));
        QCOMPARE(status()->property("error").toBool(), false);
        QVERIFY(findNamed<QPlainTextEdit>(*window, "WarningsView")->isHidden());
    }

    // A measured text shows the import window's choices and preview; what the file cannot
    // tell holds the conversion until it is chosen, and gaps are written as chosen.
    void aMeasuredTextShowsItsChoicesAndItsPreview() {
        auto* panel =
            findNamed<velkora::gui::MeasuredChoicesPanel>(*window, "MeasuredChoicesPanel");
        QVERIFY(panel->isHidden());
        // The quoted 10,844 could be 10844 or 10.844, so the file alone does not settle the comma.
        // The second row leaves w empty, which is the gap filled below.
        edit("InputEdit")
            ->setText(writeBytes(dir, QStringLiteral("q.csv"),
                                 "n,v,w\n1,\"10,844\",5\n2,\"9,120\",\n3,7,8\n"));
        QVERIFY(!panel->isHidden());
        // Row 0 of the preview holds the headers, so the first data row is row 1.
        QCOMPARE(panel->preview().index(0, 1).data().toString(), QStringLiteral("v"));
        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        findNamed<QPushButton>(*window, "ConvertButton")->click();
        // The refusal is complete when the click returns: no conversion starts and the error names
        // the undecided value.
        QVERIFY(!window->converting());
        QCOMPARE(status()->property("error").toBool(), true);
        QVERIFY(status()->text().contains(QStringLiteral("10,844")));

        auto* thousands = findNamed<QComboBox>(*panel, "ThousandsBox");
        thousands->setCurrentIndex(thousands->findData(QChar(',')));
        QCOMPARE(panel->preview().index(1, 1).data().toString(), QStringLiteral("10844"));
        auto* gaps = findNamed<QComboBox>(*panel, "GapsBox");
        // The empty w in the second row takes the 5 above it, so the column is written as 5, 5, 8.
        gaps->setCurrentIndex(gaps->findData(static_cast<int>(velkora::GapRule::FillPrevious)));
        findNamed<QPushButton>(*window, "ConvertButton")->click();
        QVERIFY(finished.wait(10000));
        // The spy has been listening since before the refused click, so a true first result also
        // shows that the refusal emitted no finished signal of its own.
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(
            readBytes(dir.filePath(QStringLiteral("q.vsdb"))),
            QByteArray(
                "3\r\n4\r\nn\r\n1\r\n2\r\n3\r\nv\r\n10844\r\n9120\r\n7\r\nw\r\n5\r\n5\r\n8\r\n"));

        // Another input, not measured text, hides them.
        edit("InputEdit")->setText(writeBytes(dir, QStringLiteral("one.txt"), "1\n2\n"));
        QVERIFY(panel->isHidden());
    }

    // An output the user typed stays; the chosen code page decodes old texts; what will not
    // read back the same is listed.
    void chosenOutputEncodingAndWarnings() {
        // "Ток" (current) in KOI8-R, then a header that reads as a number.
        const QString csv = writeBytes(dir, QStringLiteral("koi8.csv"), "\xF4\xCF\xCB,2011\n1,2\n");
        const QString vsdb = dir.filePath(QStringLiteral("chosen.vsdb"));
        // Typed key by key, because QLineEdit emits textEdited for a user's typing but not for
        // setText(). It comes before the input is set, which would otherwise fill in the output's
        // name.
        QTest::keyClicks(edit("OutputEdit"), vsdb);
        edit("InputEdit")->setText(csv);
        QCOMPARE(edit("OutputEdit")->text(), vsdb);
        auto* encoding = findNamed<QComboBox>(*window, "EncodingBox");
        encoding->setCurrentIndex(encoding->findText(QStringLiteral("KOI8-R")));
        // findText() gives -1 for a name the box lacks, so this stops the test before it converts
        // with no encoding selected.
        QVERIFY(encoding->currentIndex() > 0);

        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        // The three KOI8-R bytes F4 CF CB come out as the six UTF-8 bytes of the same three
        // letters. Only the start is compared, up to the second column's header.
        QVERIFY(readBytes(vsdb).startsWith("2\r\n2\r\n\xD0\xA2\xD0\xBE\xD0\xBA\r\n1\r\n2011\r\n"));
        auto* warnings = findNamed<QPlainTextEdit>(*window, "WarningsView");
        QVERIFY(!warnings->isHidden());
        QVERIFY2(warnings->toPlainText().contains(QStringLiteral("2011")),
                 qPrintable(warnings->toPlainText()));
    }

    // The warnings of a real file are many: the window grows to show a dozen of them, and a
    // window made larger gives its room to them.
    void warningsHaveRoomToBeRead() {
        // Heights are measured below, and a window must be shown for its layout to give its
        // widgets their real sizes.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QByteArray ragged = "I,II\n1,2\n";
        for (int line = 0; line < 20; ++line) ragged += "1\n";  // rows cut short
        edit("InputEdit")->setText(writeBytes(dir, QStringLiteral("notes.csv"), ragged));
        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        QVERIFY(finished.wait(10000));
        // Lets the pending resize and layout events take effect before the height is read.
        QCoreApplication::processEvents();
        auto* warnings = findNamed<QPlainTextEdit>(*window, "WarningsView");
        const int line = warnings->fontMetrics().lineSpacing();
        // The viewport is measured without the frame: at a line spacing of 16 pixels it must be at
        // least 160 high.
        QVERIFY2(warnings->viewport()->height() >= 10 * line,
                 qPrintable(QString::number(warnings->viewport()->height())));

        const int before = warnings->height();
        window->resize(window->width(), window->height() + 200);
        QCoreApplication::processEvents();
        // All 200 added pixels must go to the warnings, so another widget that stretches
        // vertically would fail this.
        QCOMPARE(warnings->height(), before + 200);
    }

    void errorsAreShownAndNothingIsWritten_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");  // a part of the message shown
        QTest::newRow("no input") << ""
                                  << "out.vsdb"
                                  << "Choose the file";
        QTest::newRow("missing input") << "missing.csv"
                                       << "out.vsdb"
                                       << "missing.csv";
        QTest::newRow("not a workbook") << "bad.xlsx"
                                        << "out.vsdb"
                                        << "bad.xlsx";
        QTest::newRow("output folder missing") << "good.csv"
                                               << "no/such/folder/out.vsdb"
                                               << "no/such/folder\" does not exist";
        QTest::newRow("output is the input") << "good.csv"
                                             << "good.csv"
                                             << "replace the input";
        QTest::newRow("no output") << "good.csv"
                                   << ""
                                   << "Choose the data base";
    }
    void errorsAreShownAndNothingIsWritten() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        writeBytes(dir, QStringLiteral("good.csv"), "a,b\n1,2\n");
        // The length is given explicitly: 4 signature bytes and 7 letters make 11. The file begins
        // like a zip archive, as a workbook does, but has no archive behind that.
        writeBytes(dir, QStringLiteral("bad.xlsx"), QByteArray("PK\x03\x04garbage", 11));
        // An empty name stays empty; joined to the directory it would become a path and the rows
        // for no input and no output would test something else.
        auto inDir = [this](const QString& name) {
            return name.isEmpty() ? name : dir.filePath(name);
        };
        edit("InputEdit")->setText(inDir(input));
        // Set after the input, since a change of input may fill in the output and undo the row's
        // value.
        edit("OutputEdit")->setText(inDir(output));
        const QByteArray goodBefore = readBytes(dir.filePath(QStringLiteral("good.csv")));

        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        // Some errors are found before a conversion starts and others only while it runs. Only the
        // latter need a wait, and converting() cannot change in between, as the result arrives
        // through the event loop.
        if (window->converting()) {
            QVERIFY(finished.wait(10000));
            QCOMPARE(finished.first().at(0).toBool(), false);
        }
        QVERIFY2(status()->text().contains(message), qPrintable(status()->text()));
        QCOMPARE(status()->property("error").toBool(), true);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out.vsdb"))));
        // Matters most for the row whose output is its own input, where a write would destroy the
        // source.
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("good.csv"))), goodBefore);
        QVERIFY(findNamed<QPushButton>(*window, "ConvertButton")->isEnabled());
    }

    // Each run starts clean: an error never stands above the last run's warnings, and a new
    // input takes the last result away.
    void eachRunAndEachNewInputStartsClean() {
        // Under two headers, one row is a field short and the other a field long, so the first run
        // leaves warnings behind.
        QByteArray ragged = "I,II\n1\n1,2,3\n";
        edit("InputEdit")->setText(writeBytes(dir, QStringLiteral("ragged.csv"), ragged));
        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        QVERIFY(finished.wait(10000));
        auto* warnings = findNamed<QPlainTextEdit>(*window, "WarningsView");
        QVERIFY(!warnings->isHidden());

        edit("InputEdit")->setText(dir.filePath(QStringLiteral("missing.csv")));
        QVERIFY(status()->text().isEmpty());
        QVERIFY(warnings->isHidden());
        window->convert();
        // Checked without waiting, so a missing input must be reported before convert() returns.
        QVERIFY(status()->text().contains(QStringLiteral("missing.csv")));
        QVERIFY(warnings->isHidden());
        QVERIFY(warnings->toPlainText().isEmpty());

        // The typed letter makes the name missing.csvx; a single edit is enough to clear the
        // error.
        QTest::keyClicks(edit("InputEdit"), QStringLiteral("x"));
        QVERIFY(status()->text().isEmpty());
        QCOMPARE(status()->property("error").toBool(), false);
    }

    // An output that exists is replaced only when the user says so.
    void anExistingOutputIsReplacedOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("no") << "&No" << QByteArray("old");
        QTest::newRow("yes") << "&Yes" << QByteArray("1\r\n2\r\na\r\n1\r\n");
    }
    void anExistingOutputIsReplacedOnlyWhenTheUserSaysSo() {
        QFETCH(QString, answer);
        QFETCH(QByteArray, written);
        edit("InputEdit")->setText(writeBytes(dir, QStringLiteral("one.txt"), "a\n1\n"));
        // The output box is not set here: it follows one.txt to one.vsdb, which must already exist
        // when convert() looks for it.
        const QString output = writeBytes(dir, QStringLiteral("one.vsdb"), "old");
        // Has to exist before convert(), because the question is asked and answered within that
        // call; its text is checked straight after.
        velkora::test::MessageBoxWatcher boxes;
        boxes.press = answer;
        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(output), qPrintable(boxes.texts.first()));
        // A refused replacement leaves no conversion to wait for, and waiting would run out the
        // ten seconds and fail.
        if (window->converting()) QVERIFY(finished.wait(10000));
        QCOMPARE(readBytes(output), written);
    }

    // Closing during a conversion waits for the whole data base, then closes.
    void closingWaitsForTheConversion() {
        QByteArray csv = "n,m\n";
        for (int i = 0; i < 20000; ++i)
            csv += QByteArray::number(i) + ',' + QByteArray::number(i * 2) + '\n';
        edit("InputEdit")->setText(writeBytes(dir, QStringLiteral("long.csv"), csv));
        window->show();
        QSignalSpy finished(window.get(), &ConverterWindow::finished);
        window->convert();
        // No events are processed between convert() and close(), so the conversion still counts as
        // running however fast it is.
        window->close();
        QVERIFY(window->isVisible());
        QVERIFY(finished.wait(10000));
        // The window may close only after finished has been delivered, so this check retries.
        QTRY_VERIFY(!window->isVisible());
        // The last row holds 19999 and 39998, and column m is written last, so this ending shows
        // that the data base was not cut short.
        QVERIFY(readBytes(dir.filePath(QStringLiteral("long.vsdb"))).endsWith("\r\n39998\r\n"));
    }

  private:
    // Looked up at each call because init() replaces the window; a pointer kept from an earlier
    // test would dangle.
    QLineEdit* edit(const char* name) { return findNamed<QLineEdit>(*window, name); }
    QLabel* status() { return findNamed<QLabel>(*window, "StatusLabel"); }

    std::unique_ptr<ConverterWindow> window;
    QTemporaryDir dir;
};

VELKORA_GUI_TEST_MAIN(ConverterWindowTest)
#include "converter_window_test.moc"
