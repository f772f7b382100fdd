// F1 and the Tools menu: the help page of the interface's language opened by the desktop, the
// companion programs started from the program's folder, and what is missing said in the status
// bar only.

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "app/main_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"

using velkora::test::findNamed;

namespace {

const QString kEnglishPage = QStringLiteral("Help/Eng/VELKORA system help eng.htm");
const QString kRussianPage = QStringLiteral("Help/Rus/VELKORA system help rus.htm");

// Takes the file addresses the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

void writeFileAt(const QString& path, const QByteArray& content,
                 QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(content);
    file.close();
    file.setPermissions(permissions);
}

// A stand-in companion program: it writes the path it was started by into `started` beside it.
void writeStandIn(const QString& path) {
    writeFileAt(path,
                "#!/bin/sh\nprintf '%s' \"$0\" > \"$(dirname \"$0\")/started.tmp\"\n"
                "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\n",
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class HelpToolsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        catcher.urls.clear();
        QVERIFY(folder.isValid());
    }
    void cleanup() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        form.reset();
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
    }

    void helpPageFollowsTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("construct");
        QTest::addColumn<QString>("page");
        QTest::newRow("English") << QStringLiteral("Construct") << kEnglishPage;
        QTest::newRow("Russian") << QStringLiteral("Построить") << kRussianPage;
        // A Russian language file that gives the button another text means English help.
        QTest::newRow("another Russian text") << QStringLiteral("Построить!") << kEnglishPage;
        QTest::newRow("lower case") << QStringLiteral("построить") << kEnglishPage;
    }
    void helpPageFollowsTheInterfaceLanguage() {
        QFETCH(QString, construct);
        QFETCH(QString, page);
        writeFileAt(folder.filePath(kEnglishPage), "<html>en</html>");
        writeFileAt(folder.filePath(kRussianPage), "<html>ru</html>");
        form->setProgramFolder(folder.path());
        findNamed<QPushButton>(*form, "consGraph")->setText(construct);
        findNamed<QAction>(*form, "HelpAction")->trigger();
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(page))});
        QCOMPARE(form->statusBar()->currentMessage(), QString());
    }

    // The shipped Russian language file switches F1 to the Russian page, and back.
    void shippedLanguagesChooseTheirPages() {
        writeFileAt(folder.filePath(kEnglishPage), "<html>en</html>");
        writeFileAt(folder.filePath(kRussianPage), "<html>ru</html>");
        form->setProgramFolder(folder.path());
        form->options().landvibor("Rus");
        findNamed<QAction>(*form, "HelpAction")->trigger();
        form->options().landvibor("Eng");
        findNamed<QAction>(*form, "HelpAction")->trigger();
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(folder.filePath(kRussianPage)),
                                            QUrl::fromLocalFile(folder.filePath(kEnglishPage))}));
    }

    // No page of the language (the other one present, or no Help folder at all): nothing is
    // opened, the status bar names the page.
    void missingHelpPageOpensNothing() {
        form->setProgramFolder(folder.path());
        findNamed<QAction>(*form, "HelpAction")->trigger();
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY2(form->statusBar()->currentMessage().contains(folder.filePath(kEnglishPage)),
                 qPrintable(form->statusBar()->currentMessage()));

        writeFileAt(folder.filePath(kEnglishPage), "<html>en</html>");
        findNamed<QPushButton>(*form, "consGraph")->setText(QStringLiteral("Построить"));
        findNamed<QAction>(*form, "HelpAction")->trigger();
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY(form->statusBar()->currentMessage().contains(folder.filePath(kRussianPage)));
    }

    // Where no browser can be started, the status bar says so and names the page.
    void noBrowserIsSaidWithThePage() {
        writeFileAt(folder.filePath(kEnglishPage), "<html>en</html>");
        form->setProgramFolder(folder.path());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));  // the platform has none
        findNamed<QAction>(*form, "HelpAction")->trigger();
        const QString said = form->statusBar()->currentMessage();
        QVERIFY2(said.contains(QStringLiteral("No browser")) &&
                     said.contains(folder.filePath(kEnglishPage)),
                 qPrintable(said));
    }

    // The build puts both pages beside the program, with every picture and page they link to.
    void helpPagesLieBesideTheProgram() {
        const QDir program(QCoreApplication::applicationDirPath());
        const QRegularExpression link(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
        for (const QString& page : {kEnglishPage, kRussianPage}) {
            const QString html = readAll(program.filePath(page));
            QVERIFY2(html.contains(QStringLiteral("</html>")), qPrintable(page));
            const QDir pageFolder = QFileInfo(program.filePath(page)).dir();
            int links = 0;
            for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
                ++links;
                const QString target = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
                QVERIFY2(QFileInfo::exists(pageFolder.filePath(target)),
                         qPrintable(page + QStringLiteral(" links to a missing ") + target));
            }
            QVERIFY2(links >= 5, qPrintable(page));  // the style sheet and the screenshots
        }
    }

    void companionsStartFromTheProgramFolder_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("program");
        QTest::newRow("converter")
            << QStringLiteral("Converter1") << QStringLiteral("VELKORA_converter");
        QTest::newRow("graph making")
            << QStringLiteral("Graphmaking1") << QStringLiteral("Graph_making");
    }
    void companionsStartFromTheProgramFolder() {
        QFETCH(QString, action);
        QFETCH(QString, program);
        // A folder name a shell would take apart.
        const QString programs = folder.filePath(QStringLiteral("my programs; $HOME"));
        writeStandIn(QDir(programs).filePath(program));
        form->setProgramFolder(programs);
        findNamed<QAction>(*form, qPrintable(action))->trigger();
        const QString started = QDir(programs).filePath(QStringLiteral("started"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 10000);
        QCOMPARE(readAll(started), QDir(programs).filePath(program));
        QCOMPARE(form->statusBar()->currentMessage(), QString());
        QVERIFY(form->statusBar()->isHidden());
    }

    // Missing, or present but not a program: only the status bar says so.
    void missingCompanionIsOnlySaid_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("presentNotExecutable");
        QTest::newRow("no converter") << "Converter1"
                                      << "VELKORA_converter" << false;
        QTest::newRow("no graph making") << "Graphmaking1"
                                         << "Graph_making" << false;
        QTest::newRow("converter not a program") << "Converter1"
                                                 << "VELKORA_converter" << true;
    }
    void missingCompanionIsOnlySaid() {
        QFETCH(QString, action);
        QFETCH(QString, program);
        QFETCH(bool, presentNotExecutable);
        if (presentNotExecutable) writeFileAt(folder.filePath(program), "#!/bin/sh\n");
        form->setProgramFolder(folder.path());
        velkora::test::MessageBoxWatcher boxes;
        findNamed<QAction>(*form, qPrintable(action))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(boxes.texts.isEmpty());
        const QString message = form->statusBar()->currentMessage();
        QVERIFY2(message.contains(folder.filePath(program)), qPrintable(message));
        QVERIFY(!form->statusBar()->isHidden());
        QVERIFY(catcher.urls.isEmpty());
        // The pointer passing over a tool bar button leaves the message alone.
        QStatusTipEvent tip(QStringLiteral("Open data base"));
        QCoreApplication::sendEvent(form->toolBar(), &tip);
        QStatusTipEvent cleared{QString()};
        QCoreApplication::sendEvent(form->toolBar(), &cleared);
        QCOMPARE(form->statusBar()->currentMessage(), message);
    }

  private:
    std::unique_ptr<TForm1> form;
    UrlCatcher catcher;
    QTemporaryDir folder;
};

VELKORA_GUI_TEST_MAIN(HelpToolsTest)
#include "help_tools_test.moc"
