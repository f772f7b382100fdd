// Opening a file by its name: dropped on the window, chosen in File -> Recent, read again by
// File -> Reload.
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "app/application.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "data/data_table.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"

using velkora::test::findNamed;
using velkora::test::StartedWindow;
using velkora::test::writeFile;

namespace {

// A data base of columns t and x with `rows` samples, x = first, first + 1, ...
QString writeDataBase(const QTemporaryDir& dir, const QString& name, int rows, int first = 0) {
    QStringList lines{QStringLiteral("2"), QString::number(rows + 1), QStringLiteral("t")};
    for (int i = 0; i < rows; ++i) lines << QString::number(i);
    lines << QStringLiteral("x");
    for (int i = 0; i < rows; ++i) lines << QString::number(first + i);
    return writeFile(dir, name, lines);
}

QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drags data over the window and drops it when the window takes it; whether it did.
bool dragAndDrop(TForm1& form, QMimeData* data) {
    const QPoint at = form.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    if (enter.isAccepted()) {
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
    }
    delete data;
    return enter.isAccepted();
}

// The number of points of the first curve with points on the chart.
int pointsOn(QCustomPlot* chart) {
    for (int i = 0; i < chart->plottableCount(); ++i)
        if (const auto* data = chart->plottable(i)->interface1D())
            if (data->dataCount() > 0) return data->dataCount();
    return 0;
}

// A value as the settings file holds it now, read from its text: Qt's settings cache would see
// a rewrite of the same size within a millisecond as no change.
QString storedValue(const velkora::test::ConfigFolder& config, const char* name) {
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(config.storeText()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix)) continue;
        QString value = line.mid(prefix.size());
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2)
                        .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                        .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        return value;
    }
    return QString();
}

}  // namespace

class FileActionsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void dropOpensTheFirstFileByItsExtension();
    void recentListsTheLastTenNewestFirstInTheSettingsFile();
    void recentTakesAMissingFileOffWithAMessage();
    void recentFollowsTheLanguage();
    void reloadReadsTheFileAgainAndRebuildsWhatIsDrawn();
    void followTakesAppendedLinesAndRereadsATruncatedFile();
};

void FileActionsTest::followTakesAppendedLinesAndRereadsATruncatedFile() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    auto* follow = window.find<QAction>("FollowAction");
    QVERIFY(!follow->isEnabled());
    // The instrument is still writing its last line.
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const auto append = [&path](const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(bytes);
    };
    append("v\r\n1\r\n2\r\n3");
    form.openFile(path);
    QVERIFY(follow->isEnabled());
    form.schedule().setChoice({0, "v", velkora::Smoothing::None, false, 7, "7"});
    form.schedule().construct();
    QCOMPARE(pointsOn(form.schedule().mainChart()), 3);
    follow->setChecked(true);

    // The cut line completed, one more whole, one cut again: the last waits.
    append("5\r\n6\r\n7");
    form.followFile();
    QCOMPARE(form.table().cell(0, 3), "35");
    QCOMPARE(form.table().cell(0, 4), "6");
    QCOMPARE(form.table().rowCount(), 5u);
    QCOMPARE(pointsOn(form.schedule().mainChart()), 4);
    QCOMPARE(form.schedule().layerCount(), 1);
    // Without being asked: the watcher sees the change.
    append("\r\n");
    QTRY_COMPARE(form.table().cell(0, 5), "7");
    QCOMPARE(pointsOn(form.schedule().mainChart()), 5);

    // Written again from the start, shorter: read again whole.
    QVERIFY(QFile::resize(path, 0));
    append("v\n9\n");
    form.followFile();
    QCOMPARE(form.table().cell(0, 1), "9");
    QCOMPARE(form.table().rowCount(), 2u);
    QCOMPARE(pointsOn(form.schedule().mainChart()), 1);
    append("8\n");
    form.followFile();
    QCOMPARE(form.table().cell(0, 2), "8");
    QVERIFY(window.messages.texts.isEmpty());

    // Another file opened: not followed.
    form.openFile(writeDataBase(dir, QStringLiteral("other.vsdb"), 3));
    QVERIFY(!follow->isChecked());
}

void FileActionsTest::dropOpensTheFirstFileByItsExtension() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    const QString first = writeDataBase(dir, QStringLiteral("first.vsdb"), 5);
    const QString second = writeDataBase(dir, QStringLiteral("second.vsdb"), 7);

    // Something else than files the program reads is refused, and nothing changes.
    const QString title = form.windowTitle();
    auto* text = new QMimeData;
    text->setText(QStringLiteral("x"));
    QVERIFY(!dragAndDrop(form, text));
    QVERIFY(!dragAndDrop(form, filesData({dir.path()})));  // a folder
    QVERIFY(!dragAndDrop(form, filesData({writeFile(dir, QStringLiteral("a.odt"), {"x"})})));
    QVERIFY(!dragAndDrop(form, filesData({dir.filePath(QStringLiteral("gone.vsdb"))})));
    QCoreApplication::processEvents();
    QCOMPARE(form.windowTitle(), title);

    QVERIFY(dragAndDrop(form, filesData({first, second})));
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - first.vsdb"));
    QCOMPARE(form.table().cell(1, 5), "4");
    QCOMPARE(form.table().cell(1, 6), "");
    QVERIFY(form.statusBar()->currentMessage().contains(QStringLiteral("\"first.vsdb\"")));

    // A project opens as a project: its Schedule layer is drawn again.
    form.schedule().setChoice({1, "x", velkora::Smoothing::None, false, 7, "7"});
    form.schedule().construct();
    const QString project = dir.filePath(QStringLiteral("p.vsp"));
    QVERIFY(form.saveProject(project));
    QVERIFY(dragAndDrop(form, filesData({second})));
    QTRY_COMPARE(form.table().cell(1, 7), "6");
    QCOMPARE(form.schedule().layerCount(), 0);
    QVERIFY(dragAndDrop(form, filesData({project})));
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - p.vsp"));
    QCOMPARE(form.schedule().layerCount(), 1);
    QCOMPARE(form.table().cell(1, 5), "4");
    QVERIFY(window.messages.texts.isEmpty());
}

void FileActionsTest::recentListsTheLastTenNewestFirstInTheSettingsFile() {
    QTemporaryDir dir;
    StartedWindow window;
    window.config.writeDefaultStore();
    window.start();
    QStringList opened;
    for (int i = 0; i < 12; ++i) {
        opened.prepend(writeDataBase(dir, QStringLiteral("f%1.vsdb").arg(i), 3));
        window.form->openFile(opened.first());
    }
    window.form->openFile(opened.at(4));  // opened again: first, and not twice
    QStringList expected = opened.mid(0, 10);
    expected.move(4, 0);
    QCOMPARE(window.form->recentFiles(), expected);
    QCOMPARE(storedValue(window.config, "RecentFile1"), opened.at(4));
    QCOMPARE(storedValue(window.config, "RecentFile10"), expected.last());

    // The menu shows them in that order, numbered; choosing one opens it.
    auto* menu = window.find<QMenu>("RecentMenu");
    Q_EMIT menu->aboutToShow();
    QStringList shown;
    for (const QAction* action : menu->actions())
        if (!action->data().toString().isEmpty()) shown << action->data().toString();
    QCOMPARE(shown, expected);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("&1 ") + expected.first());
    // The settings file is read through Qt's cache, which sees a rewrite of the same size only
    // by its time stamp (milliseconds): the next write comes later, as a user's would.
    QTest::qWait(5);
    menu->actions().at(2)->trigger();
    QCOMPARE(window.form->windowTitle(),
             QStringLiteral("\"VELKORA\" system - ") + QFileInfo(expected.at(2)).fileName());
    QCOMPARE(window.form->recentFiles().first(), expected.at(2));

    // The next start finds the same list; "Clear list" empties it, in the file as well.
    const QStringList kept = window.form->recentFiles();
    window.form.reset();
    window.start();
    QCOMPARE(window.form->recentFiles(), kept);
    window.find<QAction>("ClearRecentAction")->trigger();
    QVERIFY(window.form->recentFiles().isEmpty());
    QCOMPARE(storedValue(window.config, "RecentFile1"), QString());
    Q_EMIT window.find<QMenu>("RecentMenu")->aboutToShow();
    QVERIFY(!window.find<QAction>("ClearRecentAction")->isEnabled());
}

void FileActionsTest::recentTakesAMissingFileOffWithAMessage() {
    QTemporaryDir dir;
    StartedWindow window;
    window.config.writeDefaultStore();
    window.start();
    const QString kept = writeDataBase(dir, QStringLiteral("kept.vsdb"), 3);
    const QString gone = writeDataBase(dir, QStringLiteral("<b>gone.vsdb"), 4);
    window.form->openFile(kept);
    window.form->openFile(gone);
    QVERIFY(QFile::remove(gone));
    window.form->openFile(kept);
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&format] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            format = box->textFormat();
    });
    window.form->openRecentFile(gone);
    QTRY_COMPARE(window.messages.texts.size(), 1);
    QVERIFY(window.messages.texts.first().contains(QStringLiteral("\"<b>gone.vsdb\"")));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(window.form->recentFiles(), QStringList{kept});
    QCOMPARE(storedValue(window.config, "RecentFile2"), QString());
    // The window is as it was.
    QCOMPARE(window.form->windowTitle(), QStringLiteral("\"VELKORA\" system - kept.vsdb"));
    QCOMPARE(window.form->table().cell(1, 3), "2");
}

void FileActionsTest::recentFollowsTheLanguage() {
    StartedWindow window;
    window.config.writeDefaultStore();
    window.start(QString(), QStringLiteral(VELKORA_SOURCE_DIR));
    auto* menu = window.find<QMenu>("RecentMenu");
    auto* clear = window.find<QAction>("ClearRecentAction");
    auto* reload = window.find<QAction>("ReloadAction");
    window.form->options().landvibor("Rus");
    QCOMPARE(menu->title(), QStringLiteral("Последние файлы"));
    QCOMPARE(clear->text(), QStringLiteral("Очистить список"));
    QCOMPARE(reload->text(), QStringLiteral("Перечитать"));
    window.form->options().landvibor("Eng");
    QCOMPARE(menu->title(), QStringLiteral("Recent"));
    QCOMPARE(clear->text(), QStringLiteral("Clear list"));
    QCOMPARE(reload->text(), QStringLiteral("Reload"));
}

void FileActionsTest::reloadReadsTheFileAgainAndRebuildsWhatIsDrawn() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    auto* reload = window.find<QAction>("ReloadAction");
    QVERIFY(!reload->isEnabled());  // nothing opened yet
    const QString path = writeDataBase(dir, QStringLiteral("d.vsdb"), 20);
    form.openFile(path);
    QVERIFY(reload->isEnabled());
    QCOMPARE(reload->shortcut(), QKeySequence(Qt::Key_F5));
    // Both at degree 3: a replayed layer without LSM records the degree the arrows show.
    form.schedule().setChoice({1, "x", velkora::Smoothing::None, false, 3, "3"});
    form.schedule().construct();
    form.schedule().setChoice({1, "x", velkora::Smoothing::Lsm, true, 3, "3"});
    form.schedule().construct();
    form.phasePortrait().construct();
    const std::vector<std::string> record = form.session.projectRecord;
    QCOMPARE(pointsOn(form.schedule().mainChart()), 20);

    // More rows in the file: the same layers and the portrait, drawn from all of them; the
    // Pseudo-phase portrait, not drawn, stays empty.
    writeDataBase(dir, QStringLiteral("d.vsdb"), 30, 100);
    reload->trigger();
    QCOMPARE(form.table().cell(1, 30), "129");
    QCOMPARE(form.schedule().layerCount(), 2);
    QCOMPARE(form.session.projectRecord, record);
    QCOMPARE(pointsOn(form.schedule().mainChart()), 30);
    QVERIFY(pointsOn(form.phasePortrait().mainChart()) > 0);
    QCOMPARE(pointsOn(form.pseudoPhasePortrait().mainChart()), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - d.vsdb"));

    // A file that no longer reads changes nothing.
    writeFile(dir, QStringLiteral("d.vsdb"), {"2", "many"});
    QVERIFY(!velkora::runReportingErrors([&] { reload->trigger(); }));
    QTRY_COMPARE(window.messages.texts.size(), 1);
    QCOMPARE(form.table().cell(1, 30), "129");
    QCOMPARE(form.schedule().layerCount(), 2);
    QCOMPARE(pointsOn(form.schedule().mainChart()), 30);
}

VELKORA_GUI_TEST_MAIN(FileActionsTest)
#include "file_actions_test.moc"
