// A data base read beside the window: its progress and Cancel show in the status bar when the
// reading takes long, the window takes no other input meanwhile, and Cancel leaves the table,
// the graphs, the record and the caption as they were.
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "app/reading_beside.h"
#include "data/read_progress.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/schedule_tab.h"

using velkora::test::StartedWindow;
using velkora::test::writeFile;

namespace {

// Each column is its name followed by its values, so the second line counts rows + 1 lines per
// column. Column x holds squares: table row n shows (n - 1) squared, which is where the figures
// checked below come from.
QString writeDataBase(const QTemporaryDir& dir, const QString& name, int rows) {
    QStringList lines{QStringLiteral("2"), QString::number(rows + 1), QStringLiteral("t")};
    for (int i = 0; i < rows; ++i) lines << QString::number(i);
    lines << QStringLiteral("x");
    for (int i = 0; i < rows; ++i) lines << QString::number(i * i);
    return writeFile(dir, name, lines);
}

// The real reader, then a slow tail of `steps` reports 10 ms apart, as a long file would give.
TForm1::DataBaseReader slowReader(int steps, std::atomic<int>& reported) {
    // The count is captured by reference, so it must live as long as the reader may be called;
    // steps is copied.
    return [steps, &reported](const std::string& path, velkora::DataBaseKind kind,
                              const velkora::NumberFormat& format,
                              const velkora::TextDecoding& decoding) {
        velkora::DataBase db = velkora::loadDataBase(path, kind, format, decoding);
        // Both ends are reported, so 80 steps give 81 reports and the last one says 80 of 80.
        for (int i = 0; i <= steps; ++i) {
            // The loop never asks about Cancel itself: it can end early only by an exception out
            // of this call, and then the table read above is not returned.
            velkora::readingAt(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(steps));
            ++reported;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return db;
    };
}

}  // namespace

class ReadingProgressTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void cancelLeavesTheWindowAsItWas();
    void aLongReadingEndsWithTheNewTable();
    void aQuickReadingShowsNoProgress();
};

void ReadingProgressTest::cancelLeavesTheWindowAsItWas() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    form.openFile(writeDataBase(dir, QStringLiteral("before.vsdb"), 50));
    form.schedule().setChoice({1, "x", velkora::Smoothing::None, false, 7, "7"});
    form.schedule().construct();
    // Taken after the first table is open and its graph drawn, so these are the values a cancelled
    // reading has to leave alone.
    const QString title = form.windowTitle();
    const std::vector<std::string> record = form.session.projectRecord;
    const QStringList recent = form.recentFiles();

    std::atomic<int> reported = 0;
    form.setDataBaseReader(slowReader(100000, reported));
    // The starting values are the failing ones: if the timer's code never runs, the checks below
    // do not pass by accident.
    bool closed = true, progressShown = false;
    int shownValue = -1;
    // Set before openFile, which returns only when the reading is over; the timer fires while that
    // call is still waiting. The 300 ms come on top of the delay after which the progress appears.
    QTimer::singleShot(velkora::gui::kProgressDelayMs + 300, &form, [&] {
        auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ReadingProgressBar"));
        auto* cancel = form.findChild<QPushButton*>(QStringLiteral("ReadingCancelButton"));
        progressShown = bar && bar->isVisible() && cancel && cancel->isVisible();
        shownValue = bar ? bar->value() : -1;
        // Meanwhile the window takes nothing else: F5, closing.
        QTest::keyClick(&form, Qt::Key_F5);
        closed = form.close();
        // Clicked last, since it ends the reading the attempts above need. Without it 100000 steps
        // of 10 ms would run for over 16 minutes.
        if (cancel) cancel->click();
    });
    const QString after = writeDataBase(dir, QStringLiteral("after.vsdb"), 70);
    // False means the opening was not completed; the empty message list below shows that Cancel is
    // not reported as an error.
    QVERIFY(!velkora::runReportingErrors([&] { form.openFile(after); }));

    QVERIFY(progressShown);
    QVERIFY(shownValue > 0 && shownValue < 1000);
    QVERIFY(!closed);
    QVERIFY(form.isVisible());
    QVERIFY(reported < 100000);  // stopped at the next report, not at the end
    QVERIFY(window.messages.texts.isEmpty());
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.table().cell(1, 50), "2401");
    // The new file has 70 rows, so its row 51 would show 50 squared, 2500; an empty cell proves
    // the old 50 rows are still there.
    QCOMPARE(form.table().cell(1, 51), "");
    QCOMPARE(form.schedule().layerCount(), 1);
    QCOMPARE(form.session.projectRecord, record);
    QCOMPARE(form.recentFiles(), recent);
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("ReadingProgress")));
}

void ReadingProgressTest::aLongReadingEndsWithTheNewTable() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    std::atomic<int> reported = 0;
    form.setDataBaseReader(slowReader(80, reported));
    int lastValue = -1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &form, [&] {
        if (auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ReadingProgressBar")))
            if (bar->isVisible()) {
                // A failed check here leaves only the lambda; the reading goes on, but the test is
                // still marked as failed.
                QVERIFY(bar->value() >= lastValue);  // it only goes forward
                lastValue = bar->value();
            }
    });
    timer.start(50);
    form.openFile(writeDataBase(dir, QStringLiteral("long.vsdb"), 30));
    // Still -1 if the bar was never seen, so this also proves that the progress was shown.
    QVERIFY(lastValue > 0);
    QCOMPARE(reported.load(), 81);
    QCOMPARE(form.windowTitle(), QStringLiteral("\"VELKORA\" system - long.vsdb"));
    QCOMPARE(form.table().cell(1, 30), "841");
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("ReadingProgress")));
}

void ReadingProgressTest::aQuickReadingShowsNoProgress() {
    QTemporaryDir dir;
    StartedWindow window;
    window.start();
    TForm1& form = *window.form;
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &form, [&] {
        if (auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ReadingProgressBar")))
            seen = seen || bar->isVisible();
    });
    timer.start(5);
    form.openFile(writeDataBase(dir, QStringLiteral("quick.vsdb"), 10));
    QVERIFY(!seen);
    QCOMPARE(form.table().cell(1, 10), "81");
    timer.stop();
    // Nor does a timer of the reading outlive it: one that fired later would be work the window
    // does after the reading, for nothing.
    struct LateTimers : QObject {
        QElapsedTimer since;
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            // Qt's class behind QTimer::singleShot is private, hence the comparison by name.
            // Timers firing in the first 100 ms are not counted.
            if (e->type() == QEvent::Timer && since.elapsed() >= 100 &&
                qstrcmp(o->metaObject()->className(), "QSingleShotTimer") == 0)
                ++count;
            return false;
        }
    } late;
    late.since.start();
    qApp->installEventFilter(&late);
    // Waits longer than the progress delay, so that a timer left from the reading would fall due
    // while the filter is watching.
    QTest::qWait(velkora::gui::kProgressDelayMs + 200);
    qApp->removeEventFilter(&late);
    QCOMPARE(late.count, 0);
}

VELKORA_GUI_TEST_MAIN(ReadingProgressTest)
#include "reading_progress_test.moc"
