// Graph_making run as the program it is: its pictures are those "Save to file" writes for the
// same project opened in the program's window, pixel for pixel; a project it cannot rebuild
// and a wrong command line end it with a message and an exit status, never waiting for a user.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cmath>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "settings_test_support.h"

using velkora::test::answerFileDialog;
using velkora::test::findNamed;

namespace {

// Enough points that the charts thin the curves for their pixels.
constexpr int kRows = 20000;

// A project of columns t, x (a beating oscillation, its name in the bytes given) and a column
// of words: the Schedule built twice from x (as it is and by least squares), both portraits
// built from x by spline, and, when broken, a third Schedule group on the words.
QByteArray project(bool broken, const QByteArray& name = "x") {
    QStringList lines{QStringLiteral("3"), QString::number(kRows + 1)};
    QStringList groups{"1", "1", "0", "7", "1", "2", "0", "6"};
    if (broken)
        groups << "2"
               << "1"
               << "0"
               << "7";
    lines << groups;
    while (lines.size() < 2 + 24) lines << QStringLiteral("-1");
    lines << QStringList{"1", "2", "7"} << QStringList{"1", "1", "2", "7"};
    lines << QStringLiteral("t");
    for (int i = 0; i < kRows; ++i) lines << QString::number(i * 0.01);
    QStringList x;
    for (int i = 0; i < kRows; ++i)
        x << QString::number(std::sin(i * 0.05) * std::cos(i * 0.0013) + 0.1 * std::sin(i * 1.7),
                             'g', 10);
    QStringList words{QStringLiteral("name")};
    for (int i = 0; i < kRows; ++i) words << QStringLiteral("w%1").arg(i);
    const QByteArray crlf = "\r\n";
    auto block = [](const QStringList& part) {
        return (part.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    };
    return block(lines) + name + crlf + block(x) + block(words);
}

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run graphMaking(const QStringList& arguments,
                const QString& program = QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/Graph_making")) {
    QProcess process;
    // As a desktop without a runtime folder starts it: the toolkit would talk about that.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    // A program waiting for a user would never end: a minute is far more than it needs.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not end");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A project of a one-column table whose Phase portrait names column 5.
QByteArray lackingColumnProject() {
    QStringList lines{"1", "3", "0", "1", "0", "7"};
    while (lines.size() < 2 + 24) lines << QStringLiteral("-1");
    lines << QStringList{"4", "1", "7", "-1", "-1", "-1", "-1", "t", "1", "2"};
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

class GraphMakingTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); }

    // The program's window opens the project from its command line, as a user starts it, and
    // saves each chart; Graph_making must draw the same, also under settings that change what
    // the charts show.
    void picturesAreThoseSaveToFileWrites_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("filter");  // of the save dialog, from 1
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("settings");  // none: no settings file
        QTest::addColumn<QByteArray>("name");       // of the column drawn
        QTest::newRow("BMP, the default, no settings file")
            << QString() << 1 << ".bmp" << QStringList() << QByteArray("x");
        // "Угол" in KOI8-R, which the automatic guess reads; the settings say Windows-1252, and
        // the legends show the name so.
        QTest::newRow("PNG, 3D, fat portraits with legends, an old name in Windows-1252")
            << "png" << 2 << ".png"
            << QStringList{"Graph3D=1",         "PPLegend=1",
                           "PPPLegend=1",       "PPLineTypeFat=1",
                           "PPLineTypeThin=0",  "PPPLineTypeFat=1",
                           "PPPLineTypeThin=0", "OldTextEncoding=Windows-1252"}
            << QByteArray("\xF5\xC7\xCF\xCC");
    }
    void picturesAreThoseSaveToFileWrites() {
        QFETCH(QString, format);
        QFETCH(int, filter);
        QFETCH(QString, extension);
        QFETCH(QStringList, settings);
        QFETCH(QByteArray, name);
        // Graph_making reads the same settings file: it inherits the folder.
        velkora::test::ConfigFolder config;
        if (!settings.isEmpty()) config.writeDefaultStore(settings);
        const QString vsp = write("run1.vsp", project(false, name));
        const QString made = dir.filePath(QStringLiteral("made"));
        QVERIFY(QDir().mkpath(made));
        QStringList arguments{vsp, made};
        if (!format.isEmpty()) arguments << "--format" << format;
        const Run run = graphMaking(arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());

        TForm1 form;
        form.FormCreate(vsp);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList suffixes{"", "-Phase portait", "-Pseudo-phase portait"};
        QStringList expected;
        for (int tab = 1; tab <= 3; ++tab) {
            findNamed<QTabWidget>(form, "PageControl1")->setCurrentIndex(tab);
            answerFileDialog(dir.filePath(QStringLiteral("saved")), filter);
            form.SaveToBitmapActionExecute();
            const QString picture = QStringLiteral("run1") + suffixes[tab - 1] + extension;
            expected << QDir(made).filePath(picture);
            const QImage saved(
                dir.filePath(QStringLiteral("saved") + suffixes[tab - 1] + extension));
            const QImage drawn(expected.last());
            QVERIFY2(!saved.isNull() && !drawn.isNull(), qPrintable(picture));
            QCOMPARE(drawn.size(), saved.size());
            QVERIFY2(drawn.convertToFormat(QImage::Format_RGB32) ==
                         saved.convertToFormat(QImage::Format_RGB32),
                     qPrintable(picture));
        }
        QCOMPARE(run.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // --size gives every picture that size; SVG and PDF are written too.
    void sizeAndVectorFormats() {
        const QString vsp = write("run1.vsp", project(false));
        QCOMPARE(graphMaking({vsp, dir.path(), "--size", "1200x500", "--format", "png"}).exitCode,
                 0);
        for (const char* name :
             {"run1.png", "run1-Phase portait.png", "run1-Pseudo-phase portait.png"})
            QCOMPARE(QImage(dir.filePath(QString::fromLatin1(name))).size(), QSize(1200, 500));
        for (const char* format : {"svg", "pdf"}) {
            QCOMPARE(graphMaking({vsp, dir.path(), QStringLiteral("--format=") + format}).exitCode,
                     0);
            QFile picture(dir.filePath(QStringLiteral("run1-Phase portait.") + format));
            QVERIFY(picture.open(QIODevice::ReadOnly));
            QVERIFY(picture.read(5) == (format == QLatin1String("pdf") ? "%PDF-" : "<?xml"));
        }
    }

    void failuresEndWithAMessageAndAStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("a column without a number")
            << QStringList{"broken.vsp", "."} << 1 << "There is no number in column!";
        QTest::newRow("a column the table lacks")
            << QStringList{"lacking.vsp", "."} << 1
            << "lacking.vsp: Phase portrait: the project names column 5, but its table has 1 "
               "column.";
        QTest::newRow("no such project") << QStringList{"missing.vsp", "."} << 1 << "missing.vsp";
        QTest::newRow("no such folder")
            << QStringList{"run1.vsp", "nowhere"} << 1 << "nowhere\" does not exist";
        QTest::newRow("an unknown format")
            << QStringList{"run1.vsp", ".", "--format", "gif"} << 2 << "gif";
        QTest::newRow("a size out of range")
            << QStringList{"run1.vsp", ".", "--size", "0x100"} << 2 << "0x100";
        QTest::newRow("one argument") << QStringList{"run1.vsp"} << 2 << "Usage:";
    }
    void failuresEndWithAMessageAndAStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        write("run1.vsp", project(false));
        write("broken.vsp", project(true));
        write("lacking.vsp", lackingColumnProject());
        // The project and the folder are in the test's folder; an option's value stays.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            if (arguments[i].startsWith(QLatin1String("--")))
                ++i;
            else
                arguments[i] = dir.filePath(arguments[i]);
        }
        const Run run = graphMaking(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY2(run.err.startsWith(QStringLiteral("Graph_making: ")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("broken.bmp"))));
    }

    // Settings or a language file the window cannot use: the program says so on standard
    // error and makes the pictures with what the window then shows, never waiting on a box.
    // The language case runs a copy of the program whose folder has no Russian file.
    void unusableSettingsAreSaidAndThePicturesMadeAllTheSame_data() {
        QTest::addColumn<QByteArray>("settings");  // the file's text; empty: the defaults
        QTest::addColumn<QStringList>("changes");  // of the defaults
        QTest::addColumn<QString>("message");
        QTest::newRow("a value that is not a number")
            << QByteArray() << QStringList{"Graph3D=x"} << "\"Graph3D\" holds \"x\"";
        QTest::newRow("a missing value")
            << QByteArray() << QStringList{"ScreenForm"} << "\"ScreenForm\" is missing";
        QTest::newRow("binary junk") << QByteArray(
                                            "\x7f"
                                            "ELF\x02\x01\x01\0\0\0\x03\0",
                                            12)
                                     << QStringList() << "is not a settings file";
        QTest::newRow("the stored language's file missing")
            << QByteArray() << QStringList{"Languages=Rus"} << "Rus.ln";
    }
    void unusableSettingsAreSaidAndThePicturesMadeAllTheSame() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, changes);
        QFETCH(QString, message);
        velkora::test::ConfigFolder config;
        if (settings.isEmpty())
            config.writeDefaultStore(changes);
        else
            config.writeStore(settings);
        // A copy of the program in a folder without Languages/.
        const QString program = dir.filePath(QStringLiteral("Graph_making"));
        QVERIFY(QFile::exists(program) ||
                QFile::copy(QCoreApplication::applicationDirPath() + "/Graph_making", program));
        const QString vsp = write("run1.vsp", project(false));
        const Run run = graphMaking({vsp, dir.path()}, program);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (message.startsWith(QLatin1Char('"')))
            QVERIFY2(run.err.contains(config.storePath()), qPrintable(run.err));
        QCOMPARE(run.out.count(QLatin1Char('\n')), 3);
        QVERIFY(!QImage(dir.filePath(QStringLiteral("run1-Phase portait.bmp"))).isNull());
    }

  private:
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return file.fileName();
    }

    QTemporaryDir dir;
};

VELKORA_GUI_TEST_MAIN(GraphMakingTest)
#include "graph_making_test.moc"
