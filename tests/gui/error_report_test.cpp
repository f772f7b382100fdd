// The general error report: an exception that escapes a handler ends that handler and is shown
// in one modal message box with its message; the program goes on.

#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "gui_test_support.h"

using velkora::test::MessageBoxWatcher;

class ErrorReportTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void exceptionOfAClickIsReportedAndTheProgramGoesOn();
    void exceptionOfATimerTickIsReported();
    void anExceptionThatIsNoStdExceptionIsReportedToo();
    void runReportingErrorsReportsAndSaysSo();
    void aCancelledReadingIsNoError();
};

void ErrorReportTest::aCancelledReadingIsNoError() {
    MessageBoxWatcher watcher;
    QVERIFY(!velkora::runReportingErrors([] { throw velkora::ReadCancelled(); }));
    QTimer timer;
    timer.setSingleShot(true);
    bool ticked = false;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticked] {
        ticked = true;
        throw velkora::ReadCancelled();
    });
    timer.start(0);
    QTRY_VERIFY(ticked);
    QTest::qWait(50);
    QVERIFY(watcher.texts.isEmpty());
}

void ErrorReportTest::exceptionOfAClickIsReportedAndTheProgramGoesOn() {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    int reached = 0, after = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&] {
        ++reached;
        throw std::runtime_error("\"data.vsdb\" is not a data base.");
        ++after;  // never reached: the handler ends at the error
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxWatcher watcher;
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(watcher.texts.size(), 1);
    QCOMPARE(watcher.texts.first(), QStringLiteral("\"data.vsdb\" is not a data base."));
    QCOMPARE(watcher.icons.first(), QMessageBox::Critical);
    QCOMPARE(watcher.buttonCounts.first(), 1);
    QCOMPARE(reached, 1);
    QCOMPARE(after, 0);
    // The program goes on: the same handler runs again and is reported again.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(watcher.texts.size(), 2);
    QCOMPARE(reached, 2);
}

void ErrorReportTest::exceptionOfATimerTickIsReported() {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer,
                     [] { throw std::out_of_range("index 7 is beyond the list"); });
    MessageBoxWatcher watcher;
    timer.start(0);
    QTRY_COMPARE(watcher.texts.size(), 1);
    QCOMPARE(watcher.texts.first(), QStringLiteral("index 7 is beyond the list"));
}

void ErrorReportTest::anExceptionThatIsNoStdExceptionIsReportedToo() {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [] { throw 42; });
    MessageBoxWatcher watcher;
    timer.start(0);
    QTRY_COMPARE(watcher.texts.size(), 1);
    QCOMPARE(watcher.texts.first(), QStringLiteral("An unexpected error occurred."));
}

void ErrorReportTest::runReportingErrorsReportsAndSaysSo() {
    MessageBoxWatcher watcher;
    QVERIFY(velkora::runReportingErrors([] {}));
    QVERIFY(!velkora::runReportingErrors([] { throw std::runtime_error("at start-up"); }));
    QCOMPARE(watcher.texts, QStringList{"at start-up"});
}

VELKORA_GUI_TEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
