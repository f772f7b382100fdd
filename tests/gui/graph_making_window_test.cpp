// Graph_making's window: the command line its choices make, and what it shows of a run of the
// program (here a stand-in that answers as Graph_making does).

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include "graph_making/graph_making_window.h"
#include "gui_test_support.h"

using velkora::GraphMakingWindow;
using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;

// Drives the window through its named widgets, by key presses and clicks or by setting values. One
// test reads the argument list the choices give without starting a run. The others start a small
// shell script in place of the program, wait for the window's finished signal and compare the
// list, status line, progress bar and message box with what the script printed. The failing run is
// data-driven: its _data method supplies a script and the expected words for each row.
class GraphMakingWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void choicesMakeTheCommandLine();
    void listsThePicturesWritten();
    void showsTheErrorOfAFailedRun_data();
    void showsTheErrorOfAFailedRun();

  private:
    // A stand-in for the program: prints its arguments' pictures, or fails as asked.
    QString standIn(const QByteArray& body) {
        // Each call overwrites the same file, so only the latest body can be run.
        const QString path = dir.filePath(QStringLiteral("Graph_making"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the stand-in");
        file.write("#!/bin/sh\n" + body);
        // Closed before it is started: the text must be flushed to disk, and Linux refuses to
        // execute a file still open for writing.
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    static bool make(GraphMakingWindow& window) {
        // The spy is connected before the click, so it is already listening when the run starts.
        // The signal's first argument tells whether the run succeeded.
        QSignalSpy finished(&window, &GraphMakingWindow::finished);
        QTest::mouseClick(findNamed<QPushButton>(window, "MakeButton"), Qt::LeftButton);
        if (!finished.wait(30000)) qFatal("the run did not end");
        return finished.first().first().toBool();
    }

    QTemporaryDir dir;
};

void GraphMakingWindowTest::choicesMakeTheCommandLine() {
    GraphMakingWindow window(QStringLiteral("/bin/true"));
    auto* make = findNamed<QPushButton>(window, "MakeButton");
    QVERIFY(!make->isEnabled());
    auto* project = findNamed<QLineEdit>(window, "ProjectEdit");
    auto* folder = findNamed<QLineEdit>(window, "FolderEdit");
    // The folder follows the project as a user types it, until a folder is chosen.
    QTest::keyClicks(project, QStringLiteral("/data/run 1.vsp"));
    QCOMPARE(folder->text(), QStringLiteral("/data"));
    QVERIFY(make->isEnabled());
    // The path with a space stays one argument, and no --size appears while SizeBox is unchecked.
    QCOMPARE(window.arguments(), (QStringList{"/data/run 1.vsp", "/data", "--format", "bmp"}));
    findNamed<QComboBox>(window, "FormatBox")->setCurrentIndex(1);
    auto* width = findNamed<QSpinBox>(window, "WidthBox");
    QVERIFY(!width->isEnabled());
    findNamed<QCheckBox>(window, "SizeBox")->setChecked(true);
    QVERIFY(width->isEnabled());
    width->setValue(640);
    findNamed<QSpinBox>(window, "HeightBox")->setValue(480);
    // Selecting first makes the typed text replace "/data" instead of being added to it.
    folder->selectAll();
    QTest::keyClicks(folder, QStringLiteral("/out"));
    QCOMPARE(window.arguments(),
             (QStringList{"/data/run 1.vsp", "/out", "--format", "png", "--size", "640x480"}));
    // A chosen folder stays when the project changes; an emptied one follows it again.
    project->setText(QStringLiteral("/other/run2.vsp"));
    QCOMPARE(folder->text(), QStringLiteral("/out"));
    folder->selectAll();
    QTest::keyClick(folder, Qt::Key_Delete);
    // The project becomes "/other/run2.vspx", whose folder is still "/other".
    QTest::keyClicks(project, QStringLiteral("x"));
    QCOMPARE(folder->text(), QStringLiteral("/other"));
}

void GraphMakingWindowTest::listsThePicturesWritten() {
    // $2 is the output folder, the second argument. The space in the second name shows that a
    // printed line is one picture, not split into words.
    GraphMakingWindow window(standIn("echo \"$2/run1.bmp\"\necho \"$2/run1-Phase portait.bmp\"\n"));
    // Without this, isVisible below would be false for every child widget.
    window.show();
    findNamed<QLineEdit>(window, "ProjectEdit")->setText(dir.filePath(QStringLiteral("run1.vsp")));
    QVERIFY(make(window));
    auto* files = findNamed<QListWidget>(window, "FilesView");
    QVERIFY(files->isVisible());
    QCOMPARE(files->count(), 2);
    QCOMPARE(files->item(1)->text(), dir.path() + QStringLiteral("/run1-Phase portait.bmp"));
    QCOMPARE(findNamed<QLabel>(window, "StatusLabel")->text(), QStringLiteral("Made 2 pictures."));
    auto* progress = findNamed<QProgressBar>(window, "ProgressBar");
    QCOMPARE(progress->value(), progress->maximum());
    QVERIFY(findNamed<QPushButton>(window, "MakeButton")->isEnabled());
}

void GraphMakingWindowTest::showsTheErrorOfAFailedRun_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("said");
    QTest::newRow("an error") << QByteArray("echo 'Graph_making: no such project' >&2\nexit 1\n")
                              << "no such project";
    // Only the program's own message is shown, without its prefix.
    QTest::newRow("an error after the toolkit's talk")
        << QByteArray(
               "echo \"QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "
               "'/tmp/runtime-root'\" >&2\necho 'Graph_making: no such project' >&2\n"
               "exit 1\n")
        << "Not made: no such project";
    // Fails by its exit code alone, with nothing printed to quote.
    QTest::newRow("silent") << QByteArray("exit 3\n") << "without saying why";
    // An empty body marks the row whose program file is never written.
    QTest::newRow("not started") << QByteArray() << "could not be started";
}

void GraphMakingWindowTest::showsTheErrorOfAFailedRun() {
    QFETCH(QByteArray, body);
    QFETCH(QString, said);
    const QString program =
        body.isEmpty() ? dir.filePath(QStringLiteral("missing")) : standIn(body);
    GraphMakingWindow window(program);
    window.show();
    findNamed<QLineEdit>(window, "ProjectEdit")->setText(dir.filePath(QStringLiteral("p.vsp")));
    // Must exist before the run: its timer closes the modal box, which nothing else here would
    // answer.
    MessageBoxWatcher watcher;
    QVERIFY(!make(window));
    // Retries while events are processed, so the box may also open after finished was signalled.
    QTRY_COMPARE(watcher.texts.size(), 1);
    // The box needs only the part after the last ": ", so "Not made: no such project" is looked up
    // as "no such project". Text without ": " is used whole.
    QVERIFY2(watcher.texts.first().contains(said.section(QStringLiteral(": "), -1)),
             qPrintable(watcher.texts.first()));
    QVERIFY(!watcher.texts.first().contains(QStringLiteral("XDG_RUNTIME_DIR")));
    const QString status = findNamed<QLabel>(window, "StatusLabel")->text();
    // The status line must hold the whole text, so a "Graph_making: " left between "Not made: "
    // and the message would fail here.
    QVERIFY2(status.contains(said) && !status.contains(QStringLiteral("XDG_RUNTIME_DIR")),
             qPrintable(status));
    // A failed run must leave the window ready for another try.
    QVERIFY(findNamed<QPushButton>(window, "MakeButton")->isEnabled());
}

VELKORA_GUI_TEST_MAIN(GraphMakingWindowTest)
#include "graph_making_window_test.moc"
