// The Management window (its buttons, "Open every time" mirroring the Options window's setting,
// its showing at start) and the about box.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/management_window.h"
#include "app/splash.h"
#include "gui_test_support.h"
#include "settings_test_support.h"
#include "views/controls.h"

using velkora::test::answerFileDialog;
using velkora::test::findNamed;
using velkora::test::MessageBoxWatcher;

namespace {

// Runs `then` once the window is the active modal one, as a user acts on what is on screen.
// Gives up (failing the test through qFatal) when it never opens.
void whenModal(QWidget* window, const std::function<void()>& then, int triesLeft = 250) {
    // The first try is queued at 0 ms, so it can run as soon as the modal window's own event loop
    // turns; each later try waits 20 ms. The 250 retries therefore allow about five seconds.
    // Callers arm this before the call that opens the window, because that call blocks. The window
    // is also the timer's context, so destroying it cancels a pending try.
    QTimer::singleShot(triesLeft == 250 ? 0 : 20, window, [window, then, triesLeft] {
        if (QApplication::activeModalWidget() != window || !window->isVisible()) {
            // A QVERIFY here would only return from the lambda and leave the blocked test waiting,
            // so the process is ended instead.
            if (triesLeft == 0) qFatal("%s never opened", qPrintable(window->objectName()));
            whenModal(window, then, triesLeft - 1);
            return;
        }
        // This runs inside the nested loop of the modal window. It has to end with something that
        // closes the window, or the call that opened it does not return to the test.
        then();
    });
}

// A failed QVERIFY marks the running test as failed but returns just from this helper, so the
// caller still goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

}  // namespace

class ManagementWindowTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so a row starts
    // with a new main window. The folder, however, is shared by the rows and keeps its files.
    void init() {
        QVERIFY(folder.isValid());
        form = std::make_unique<TForm1>();
    }
    // Runs after a failed check too, when the test function has returned early, so no window is
    // left over for the next row.
    void cleanup() { form.reset(); }

    void designedWindow();
    void pageButtonsShowTheirTabAndClose_data();
    void pageButtonsShowTheirTabAndClose();
    void openEveryTimeMirrorsTheSettingHoweverItCloses_data();
    void openEveryTimeMirrorsTheSettingHoweverItCloses();
    void openDataBaseLoadsAndLeavesTheWindowOpen();
    void shownAtStartOnlyWithoutAnArgumentAndWithTheSetting_data();
    void shownAtStartOnlyWithoutAnArgumentAndWithTheSetting();
    void helpButtonIsAvailableWhenHelpIs();
    void aboutBoxClosesOnAClick();

  private:
    TForm5& mw() { return form->managementWindow(); }
    QTabWidget* pages() { return findNamed<QTabWidget>(*form, "PageControl1"); }

    // The settings file the Options window reads at FormShow is the test's own.
    velkora::test::ConfigFolder config;
    QTemporaryDir folder;
    // Declared after the settings and the folder, so it is destroyed before them.
    std::unique_ptr<TForm1> form;
};

// The buttons stand on a grid: 160 wide with gaps of 6 gives the columns 8, 174, 340, 506 and 672,
// and 672 + 160 leaves the same margin of 8 at the right of the 840 wide window. The rows are 31
// apart, 25 for the button and 6 between.
void ManagementWindowTest::designedWindow() {
    QCOMPARE(mw().windowTitle(), QStringLiteral("Management window"));
    QCOMPARE(mw().size(), QSize(840, 369));
    QCOMPARE(mw().Image1->geometry(), QRect(0, 0, 840, 270));
    const std::tuple<QPushButton*, const char*, QPoint> buttons[] = {
        {mw().Button1, "Open data base", {8, 276}},
        {mw().Button7, "VELKORA system help", {174, 276}},
        {mw().Button5, "Exit", {340, 276}},
        {mw().Button6, "Data base", {8, 307}},
        {mw().Button2, "Schedule", {174, 307}},
        {mw().Button4, "Phase portrait", {340, 307}},
        {mw().Button3, "Pseudo-phase portait", {506, 307}},
        {mw().Button8, "5 Schedules", {672, 307}}};
    for (const auto& [button, caption, at] : buttons) {
        QCOMPARE(button->text(), QString::fromUtf8(caption));
        QCOMPARE(button->geometry(), QRect(at, QSize(160, 25)));
    }
    QCOMPARE(mw().CheckBox1->text(), QStringLiteral("Open every time"));
    QCOMPARE(mw().CheckBox1->pos(), QPoint(8, 339));
    // A window of its own, so that its designed names do not mix with the main window's.
    QVERIFY(!mw().parent());
}

// The order of the buttons on the window differs from the order of their tabs: Button2 opens tab
// 1, but Button4 opens tab 2 and Button3 tab 3.
void ManagementWindowTest::pageButtonsShowTheirTabAndClose_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("Data base") << "Button6" << 0;
    QTest::newRow("Schedule") << "Button2" << 1;
    QTest::newRow("Phase portrait") << "Button4" << 2;
    QTest::newRow("Pseudo-phase portait") << "Button3" << 3;
    QTest::newRow("5 Schedules") << "Button8" << 4;
}

void ManagementWindowTest::pageButtonsShowTheirTabAndClose() {
    QFETCH(QString, button);
    QFETCH(int, page);
    // Start on some other tab than the expected one, so that the check below cannot pass unless
    // the button switched it. For page 1 that is tab 2, for the rest tab 1.
    pages()->setCurrentIndex(page == 1 ? 2 : 1);
    // Armed before the trigger, which blocks until the click has closed the window.
    whenModal(&mw(), [this, button] {
        QTest::mouseClick(mw().findChild<QPushButton*>(button), Qt::LeftButton);
    });
    findNamed<QAction>(*form, "mwaction")->trigger();  // returns when the window has closed
    QCOMPARE(pages()->currentIndex(), page);
    QVERIFY(!mw().isVisible());
}

void ManagementWindowTest::openEveryTimeMirrorsTheSettingHoweverItCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "Exit";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("a page button") << "Schedule";
}

void ManagementWindowTest::openEveryTimeMirrorsTheSettingHoweverItCloses() {
    QFETCH(QString, how);
    // The strings must match those of the data rows exactly: with no match nothing closes the
    // window and the test hangs in the trigger.
    auto closeIt = [this, how] {
        if (how == QLatin1String("Exit")) QTest::mouseClick(mw().Button5, Qt::LeftButton);
        if (how == QLatin1String("close box")) mw().close();
        if (how == QLatin1String("Escape")) QTest::keyClick(&mw(), Qt::Key_Escape);
        if (how == QLatin1String("Schedule")) QTest::mouseClick(mw().Button2, Qt::LeftButton);
    };
    for (bool setting : {true, false}) {
        form->options().setManagementWindowAtStart(setting);
        // Preset to the wrong answer, so the comparison fails if the callback did not get to read
        // the box.
        bool shownChecked = !setting;
        // Capturing the locals by reference is sound here because the trigger below returns after
        // the window has closed, while they still exist.
        whenModal(&mw(), [&] {
            shownChecked = mw().CheckBox1->isChecked();
            // Read first, then clicked. With the setting on, the box shows checked, the click
            // clears it, and the option must read off after the window closes; the second pass
            // goes the other way.
            mw().CheckBox1->click();  // the user changes it
            closeIt();
        });
        findNamed<QAction>(*form, "mwaction")->trigger();
        QCOMPARE(shownChecked, setting);
        QCOMPARE(form->options().managementWindowAtStart(), !setting);
        QVERIFY(!mw().isVisible());
    }
}

void ManagementWindowTest::openDataBaseLoadsAndLeavesTheWindowOpen() {
    const QString data = folder.filePath(QStringLiteral("small.vsdb"));
    writeFile(data, "1\r\n3\r\nx\r\n1\r\n2\r\n");
    bool stillOpen = false;
    whenModal(&mw(), [&] {
        // The answer is arranged before the click, since the click itself does not return until
        // the file dialog has been dealt with.
        answerFileDialog(data, 2);
        QTest::mouseClick(mw().Button1, Qt::LeftButton);  // returns once the file is open
        stillOpen = mw().isVisible();
        // This click closes the window and so lets mwactionExecute return; it also selects the tab
        // with index 4 that is checked at the end.
        QTest::mouseClick(mw().Button8, Qt::LeftButton);  // "5 Schedules"
    });
    form->mwactionExecute();
    QVERIFY(stillOpen);
    QCOMPARE(form->windowTitle(), QStringLiteral("\"VELKORA\" system - small.vsdb"));
    QCOMPARE(pages()->currentIndex(), 4);
}

void ManagementWindowTest::shownAtStartOnlyWithoutAnArgumentAndWithTheSetting_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no argument, setting on") << "" << true << true;
    QTest::newRow("no argument, setting off") << "" << false << false;
    QTest::newRow("a missing file") << "no such file.vsdb" << true << false;
    QTest::newRow("a data base") << "small.vsdb" << true << false;
}

void ManagementWindowTest::shownAtStartOnlyWithoutAnArgumentAndWithTheSetting() {
    QFETCH(QString, argument);
    QFETCH(bool, setting);
    QFETCH(bool, shown);
    // Written for each row, while "no such file.vsdb" is not created, so that row really passes a
    // path with nothing behind it.
    writeFile(folder.filePath(QStringLiteral("small.vsdb")), "1\r\n3\r\nx\r\n1\r\n2\r\n");
    // An empty argument has to stay empty: filePath of an empty name gives the folder itself,
    // which would count as an argument.
    const QString path = argument.isEmpty() ? argument : folder.filePath(argument);
    // The setting as the settings file holds it: FormShow reads it into the Options window.
    config.writeDefaultStore({QStringLiteral("ScreenForm=%1").arg(setting ? 1 : 0)});
    form->FormCreate(path);
    bool checked = false;
    bool opened = false;
    // Armed just for the rows that expect the window; in the others its retries would run out and
    // end the process.
    if (shown)
        whenModal(&mw(), [&] {
            opened = true;
            checked = mw().CheckBox1->isChecked();
            mw().close();
        });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (shown) {
        // The opening may come from the event loop after show has returned, so this keeps
        // processing events until the callback has run.
        QTRY_VERIFY(opened);
        QVERIFY(checked);
    } else {
        // Gives an opening that is still queued the time to happen, so that a hidden window means
        // it was not asked for.
        QTest::qWait(100);
        QVERIFY(!mw().isVisible());
    }
}

void ManagementWindowTest::helpButtonIsAvailableWhenHelpIs() {
    auto* help = findNamed<QAction>(*form, "HelpAction");
    // The last value is true so that the action is enabled again for the click that follows.
    for (bool enabled : {true, false, true}) {
        help->setEnabled(enabled);
        QCOMPARE(mw().Button7->isEnabled(), enabled);
    }
    int opened = 0;
    QObject::connect(help, &QAction::triggered, form.get(), [&opened] { ++opened; });
    QTest::mouseClick(mw().Button7, Qt::LeftButton);
    // Exactly one, so a button connected twice to the action would fail too.
    QCOMPARE(opened, 1);
}

void ManagementWindowTest::aboutBoxClosesOnAClick() {
    TAboutBox& about = form->aboutBox();
    QCOMPARE(about.size(), QSize(800, 270));
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!about.Image1->pixmap().isNull());
    // Its own picture, not the splash's.
    QVERIFY(about.Image1->pixmap().toImage() != TForm2::picture(QSize(800, 270)).toImage());
    // The window shows its picture, as a user sees it.
    QCOMPARE(about.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32),
             about.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    // The window's outline shows the card's edge all round, its rounded corners too: no
    // half-transparent pixel where the outline cuts the picture.
    const QImage picture = TAboutBox::picture().toImage();
    const QRegion shown = TAboutBox::windowMask();
    QCOMPARE(about.mask(), shown);
    // The corner pixel lies outside the rounded outline, while the middle of the top edge, at half
    // of the width of 800, lies inside.
    QVERIFY(!shown.contains(QPoint(0, 0)) && shown.contains(QPoint(400, 0)));
    const QRgb edge = picture.pixel(400, 0);
    QCOMPARE(qAlpha(edge), 255);
    QVERIFY(qBlue(edge) > qRed(edge) + 80);
    int edgePixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (!shown.contains(QPoint(x, y))) continue;
            const QRgb p = picture.pixel(x, y);
            QVERIFY2(qAlpha(p) == 255, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            // A shown pixel belongs to the outline when one of its four direct neighbours is not
            // shown. At the picture's border that neighbour lies off the picture: for (400, 0) it
            // is (400, -1).
            const bool onOutline =
                !shown.contains(QPoint(x - 1, y)) || !shown.contains(QPoint(x + 1, y)) ||
                !shown.contains(QPoint(x, y - 1)) || !shown.contains(QPoint(x, y + 1));
            if (!onOutline) continue;
            ++edgePixels;
            // The edge's colour, or where the outline steps round a corner, at least half of it
            // over the paper's (its red is the paper's nearly full one).
            QVERIFY2(qRed(p) <= (qRed(edge) + 0xfb) / 2,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    // Guards against the loop passing because it found too few pixels to check. The full perimeter
    // is about 2 * (800 + 270) = 2140, and the 100 allow for the rounded corners.
    QVERIFY(edgePixels > 2 * (800 + 270) - 100);
    bool opened = false;
    // The click at (400, 135) is the middle of the picture. The trigger below returns once that
    // click has closed the box, and the flag proves that it had been open.
    whenModal(&about, [&] {
        opened = true;
        QTest::mouseClick(about.Image1, Qt::LeftButton, {}, QPoint(400, 135));
    });
    findNamed<QAction>(*form, "AboutAction")->trigger();
    QVERIFY(opened);
    QVERIFY(!about.isVisible());
}

VELKORA_GUI_TEST_MAIN(ManagementWindowTest)
#include "management_window_test.moc"
