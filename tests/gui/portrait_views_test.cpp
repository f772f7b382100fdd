// The Phase and Pseudo-phase tabs in the window: their enabled states while idle, running and
// paused, the effects on the other tabs' Construct buttons, pause and abort, the column error,
// the companion charts, ClearC2C3 and opening a data base during an animation.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/controls.h"
#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/portrait_view.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_view.h"

using velkora::gui::PortraitView;

namespace {

// Columns: A and B (7 values each), Empty (no number), One (a single value).
enum Column { kColumnA = 0, kColumnB = 1, kColumnEmpty = 2, kColumnOne = 3 };
constexpr int kValues = 7;

const char* kDataBase =
    "4\n8\nA\n1\n3\n2\n6\n4\n7\n5\nB\n-2\n0\n3\n1\n-4\n2\n8\nEmpty\nOne\n-2.5\n";

// The controls of one portrait tab, for tests that run on both.
struct Tab {
    PortraitView* view;
    PortraitView* other;
    QPushButton* construct;
    QPushButton* pause;
    QPushButton* abort;
    QPushButton* otherConstruct;
    QCheckBox* animate;
    QRadioButton* lsm;
    QRadioButton* spline;
    QWidget* degree;
    QTimer* timer;
    QProgressBar* progress;
    QList<QLabel*> labels;  // vertical, horizontal, red, blue
};

enum TabIndex { kPhase = 0, kPseudo = 1 };

}  // namespace

class PortraitViewsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;

    Tab tab(int index) const {
        TForm1& f = *form;
        if (index == kPhase)
            return {f.phaseView,
                    f.pseudoView,
                    f.Button5,
                    f.Button3,
                    f.Button4,
                    f.Button6,
                    f.CheckBox2,
                    f.RadioButton4,
                    f.RadioButton5,
                    f.UpDown3,
                    f.Timer2,
                    f.ProgressBar2,
                    {f.Label1, f.Label2, f.Label32, f.Label33}};
        return {f.pseudoView,
                f.phaseView,
                f.Button6,
                f.Button8,
                f.Button7,
                f.Button5,
                f.CheckBox3,
                f.RadioButton6,
                f.RadioButton7,
                f.UpDown1,
                f.Timer3,
                f.ProgressBar3,
                {f.Label22, f.Label23, f.Label34, f.Label35}};
    }

    void open() {
        const QString path = dir.filePath("portraits.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form->openDataBase(path, 2);
    }

    // Chooses the column(s) and smoothing as a user would and presses "Construct".
    void construct(const Tab& t, bool spline, bool animate, int column = kColumnA,
                   int columnY = kColumnB) {
        (spline ? t.spline : t.lsm)->setChecked(true);
        t.animate->setChecked(animate);
        if (t.view == form->phaseView) {
            form->ComboBox2->setCurrentIndex(column);
        } else {
            form->ComboBox3->setCurrentIndex(column);
            form->ComboBox4->setCurrentIndex(columnY);
        }
        QVERIFY(t.construct->isEnabled());
        t.construct->click();
    }

    void expectAnimating(const Tab& t) {
        QVERIFY(t.view->animating());
        QVERIFY(t.pause->isEnabled());
        QVERIFY(t.abort->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{t.construct, t.otherConstruct, form->consGraph,
                                             t.animate, t.lsm, t.spline, t.degree})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(form->Button9->isEnabled());  // "5 Schedules" stays available
    }

    void expectIdle(const Tab& t) {
        QVERIFY(!t.view->animating());
        QVERIFY(!t.timer->isActive());
        QVERIFY(!t.pause->isEnabled());
        QVERIFY(!t.abort->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{t.construct, t.otherConstruct, form->consGraph,
                                             t.animate, t.lsm, t.spline, form->Button9})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(t.progress->value(), 0);
        QCOMPARE(t.pause->text(), QStringLiteral("Stop"));
    }

    void waitForTheEnd(const Tab& t) { QTRY_VERIFY_WITH_TIMEOUT(!t.view->animating(), 10000); }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->TrackBar2->setValue(1);
        form->TrackBar3->setValue(1);
    }
    void cleanup() { form.reset(); }

    void constructIsAvailableOnceADataBaseIsOpen() {
        for (int i : {kPhase, kPseudo}) {
            QVERIFY(!tab(i).construct->isEnabled());
            QVERIFY(!tab(i).pause->isEnabled());
            QVERIFY(!tab(i).abort->isEnabled());
        }
        open();
        for (int i : {kPhase, kPseudo}) expectIdle(tab(i));
    }

    void stateTables_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<bool>("spline");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("degreeAfter");
        QTest::newRow("phase LSM") << int(kPhase) << false << kValues << true;
        // The Phase tab gives its degree back in either mode, the Pseudo-phase tab only for LSM.
        QTest::newRow("phase spline") << int(kPhase) << true << 49 * (kValues - 1) << true;
        QTest::newRow("pseudo LSM") << int(kPseudo) << false << kValues << true;
        QTest::newRow("pseudo spline") << int(kPseudo) << true << 49 * (kValues - 1) << false;
    }

    void stateTables() {
        QFETCH(int, tabIndex);
        QFETCH(bool, spline);
        QFETCH(int, points);
        QFETCH(bool, degreeAfter);
        open();
        const Tab t = tab(tabIndex);
        form->TrackBar2->setValue(20);
        form->TrackBar3->setValue(20);
        construct(t, spline, true);
        expectAnimating(t);
        QVERIFY(t.timer->isActive());
        QVERIFY(form->SaveProjectAction->isEnabled());

        // Stop twice resumes from the same point.
        t.pause->click();
        QCOMPARE(t.pause->text(), QStringLiteral("Start"));
        QVERIFY(!t.timer->isActive());
        expectAnimating(t);
        const std::size_t drawn = t.view->trajectory().count();
        QTest::qWait(60);
        QCOMPARE(t.view->trajectory().count(), drawn);
        t.pause->click();
        QCOMPARE(t.pause->text(), QStringLiteral("Stop"));
        QVERIFY(t.timer->isActive());

        form->TrackBar2->setValue(1);
        form->TrackBar3->setValue(1);
        waitForTheEnd(t);
        expectIdle(t);
        QCOMPARE(t.degree->isEnabled(), degreeAfter);
        QCOMPARE(static_cast<int>(t.view->trajectory().count()), points);
    }

    void abortWhilePaused_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::newRow("phase") << int(kPhase);
        QTest::newRow("pseudo") << int(kPseudo);
    }

    void abortWhilePaused() {
        QFETCH(int, tabIndex);
        open();
        const Tab t = tab(tabIndex);
        t.view->setCompanionShown(true);
        form->TrackBar2->setValue(30);
        form->TrackBar3->setValue(30);
        construct(t, false, true);
        QTRY_VERIFY(t.view->trajectory().count() > 0);
        t.pause->click();
        QVERIFY(t.view->red().count() > 0);
        t.abort->click();

        expectIdle(t);
        QCOMPARE(t.view->trajectory().count(), std::size_t{0});
        QCOMPARE(t.view->trajectory().title(), std::string(" "));
        QCOMPARE(t.view->red().count(), std::size_t{0});
        QCOMPARE(t.view->blue().count(), std::size_t{0});
        for (QLabel* l : t.labels) QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QVERIFY(t.view->portrait().record().built);  // the record stays
    }

    void scheduleConstructStaysOffWithSixLayers() {
        open();
        for (int i = 0; i < 6; ++i) form->consGraph->click();
        QCOMPARE(form->session.layerCount, 6);
        QVERIFY(!form->consGraph->isEnabled());
        for (int i : {kPhase, kPseudo}) {
            const Tab t = tab(i);
            construct(t, false, true);
            waitForTheEnd(t);
            QVERIFY(!form->consGraph->isEnabled());
            construct(t, false, true);
            t.abort->click();
            QVERIFY(!form->consGraph->isEnabled());
            construct(t, false, false);
            QVERIFY(!form->consGraph->isEnabled());
        }
    }

    void scheduleEndingLeavesARunningPhaseAnimationAlone() {
        open();
        form->TrackBar1->setValue(1);
        form->CheckBox1->setChecked(true);  // the Schedule animates
        form->consGraph->click();
        form->SSAction->trigger();  // and pauses
        const Tab t = tab(kPhase);
        construct(t, false, true);
        t.pause->click();
        form->SSAction->trigger();  // the Schedule resumes and runs to its end
        QTRY_VERIFY_WITH_TIMEOUT(!form->Timer1->isActive(), 10000);
        QCOMPARE(form->session.layerCount, 1);
        QVERIFY(t.view->animating());
        QVERIFY(!t.construct->isEnabled());
    }

    void drawnAtOnceWithLabelsAndCompanions() {
        open();
        form->showPhaseSchedules(true);
        QVERIFY(!form->Chart9->isHidden());
        QVERIFY(!form->GroupBox10->isHidden());
        QCOMPARE(form->Chart2->width(), form->Chart2->height() + 100);
        construct(tab(kPhase), false, false, kColumnB);
        expectIdle(tab(kPhase));
        QCOMPARE(form->phaseView->trajectory().count(), std::size_t{kValues});
        QCOMPARE(form->phaseView->red().count(), std::size_t{kValues});
        QCOMPARE(form->Chart9->xAxis->range().upper, double(kValues));
        QCOMPARE(form->phaseView->trajectory().title(), std::string("B-LSM"));
        QCOMPARE(form->Label1->text(), QStringLiteral("d(B-LSM)"));
        QCOMPARE(form->Label2->text(), QStringLiteral("B-LSM"));
        QCOMPARE(form->Label32->text(), QStringLiteral("B max= 8"));
        QCOMPARE(form->Label33->text(), QStringLiteral("d(B)"));

        // The pseudo-phase companion stays hidden and so stays empty.
        construct(tab(kPseudo), true, false, kColumnA, kColumnB);
        QCOMPARE(form->pseudoView->trajectory().title(), std::string("B (A)"));
        QCOMPARE(form->Label22->text(), QStringLiteral("B-Spline"));
        QCOMPARE(form->Label23->text(), QStringLiteral("A-Spline"));
        QCOMPARE(form->Label34->text(), QStringLiteral("A max= 7"));
        QCOMPARE(form->Label35->text(), QStringLiteral("B max= 8"));
        QCOMPARE(form->pseudoView->trajectory().count(), std::size_t{50 * (kValues - 1)});
        QCOMPARE(form->pseudoView->red().count(), std::size_t{0});

        form->showPhaseSchedules(false);
        QVERIFY(form->Chart9->isHidden());
        QVERIFY(form->GroupBox10->isHidden());
    }

    void companionShownMidAnimationStartsThen() {
        open();
        form->TrackBar2->setValue(20);
        construct(tab(kPhase), false, true);
        QTRY_VERIFY(form->phaseView->trajectory().count() >= 2);
        form->showPhaseSchedules(true);
        const std::size_t before = form->phaseView->trajectory().count();
        waitForTheEnd(tab(kPhase));
        const std::size_t companion = form->phaseView->red().count();
        QCOMPARE(companion, kValues - before);
        QCOMPARE(form->phaseView->red().plottable()->data()->at(0)->key, 0.0);
    }

    void columnWithoutNumbersRestoresTheTab_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<int>("columnX");
        QTest::addColumn<int>("columnY");
        QTest::newRow("phase") << int(kPhase) << int(kColumnEmpty) << 0;
        QTest::newRow("pseudo, X") << int(kPseudo) << int(kColumnEmpty) << int(kColumnA);
        QTest::newRow("pseudo, Y") << int(kPseudo) << int(kColumnA) << int(kColumnEmpty);
    }

    void columnWithoutNumbersRestoresTheTab() {
        QFETCH(int, tabIndex);
        QFETCH(int, columnX);
        QFETCH(int, columnY);
        open();
        const Tab t = tab(tabIndex);
        velkora::test::MessageBoxWatcher watcher;
        construct(t, false, true, columnX, columnY);
        QCOMPARE(watcher.texts, QStringList{"There is no number in column!"});
        expectIdle(t);
        QVERIFY(t.degree->isEnabled());
        QCOMPARE(t.view->trajectory().count(), std::size_t{0});
        QVERIFY(!t.view->portrait().record().built);
        QVERIFY(!form->SaveProjectAction->isEnabled());
    }

    void oneValue() {
        open();
        construct(tab(kPhase), false, false, kColumnOne);
        QCOMPARE(form->phaseView->trajectory().count(), std::size_t{1});
        construct(tab(kPhase), true, true, kColumnOne);
        waitForTheEnd(tab(kPhase));
        QCOMPARE(form->phaseView->trajectory().count(), std::size_t{0});
        expectIdle(tab(kPhase));
    }

    void clearC2C3EmptiesBothPortraitsOnly() {
        open();
        form->showPseudoPhaseSchedules(true);
        construct(tab(kPhase), false, false);
        construct(tab(kPseudo), false, false);
        form->ClearC2C3();
        for (PortraitView* v : {form->phaseView, form->pseudoView}) {
            QCOMPARE(v->trajectory().count(), std::size_t{0});
            QCOMPARE(v->trajectory().title(), std::string(" "));
        }
        QVERIFY(form->Label1->text().isEmpty());
        QVERIFY(form->Label2->text().isEmpty());
        QVERIFY(!form->Label32->text().isEmpty());
        QVERIFY(!form->Label22->text().isEmpty());
        QVERIFY(!form->Label34->text().isEmpty());
        QCOMPARE(form->pseudoView->red().count(), std::size_t{kValues});
    }

    void openingADataBaseEndsARunningAnimation_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::newRow("phase") << int(kPhase);
        QTest::newRow("pseudo") << int(kPseudo);
    }

    void openingADataBaseEndsARunningAnimation() {
        QFETCH(int, tabIndex);
        open();
        const Tab t = tab(tabIndex);
        form->TrackBar2->setValue(100);
        form->TrackBar3->setValue(100);
        construct(t, true, true);
        QVERIFY(t.view->animating());
        open();
        expectIdle(t);
        QCOMPARE(t.view->trajectory().count(), std::size_t{0});
        QTest::qWait(150);
        QCOMPARE(t.view->trajectory().count(), std::size_t{0});  // no tick draws after it
    }

    void propertiesSetLineWidths() {
        struct Case {
            QCheckBox* box;
            QCPAbstractPlottable* plottable;
        };
        for (const Case& c : {Case{form->CheckBox4, form->phaseView->trajectory().plottable()},
                              Case{form->CheckBox6, form->phaseView->red().plottable()},
                              Case{form->CheckBox7, form->phaseView->blue().plottable()},
                              Case{form->CheckBox8, form->pseudoView->trajectory().plottable()},
                              Case{form->CheckBox9, form->pseudoView->red().plottable()},
                              Case{form->CheckBox10, form->pseudoView->blue().plottable()}}) {
            c.box->setChecked(true);
            QCOMPARE(c.plottable->pen().width(), 2);
            c.box->setChecked(false);
            QCOMPARE(c.plottable->pen().width(), 1);
        }
    }

    void smoothingChoiceAndDegree() {
        form->RadioButton5->setChecked(true);
        QVERIFY(!form->UpDown3->isEnabled());
        QCOMPARE(form->Label13->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        form->RadioButton4->setChecked(true);
        QVERIFY(form->UpDown3->isEnabled());
        form->UpDown3->setPosition(3);
        QCOMPARE(form->Label13->text(), QStringLiteral("3"));
        form->CheckBox2->setChecked(true);
        QCOMPARE(form->GroupBox1->height(), 142);
        form->CheckBox3->setChecked(true);
        QCOMPARE(form->GroupBox4->height(), 138);
        form->TrackBar3->setValue(17);
        QCOMPARE(form->Label16->text(), QStringLiteral("17 ms/p"));
    }

    void zoomHidesTheAxesAndConstructShowsThem() {
        open();
        form->resize(1000, 700);
        form->FormResize();
        form->phaseView->zoom().drag(QPoint(200, 100), QPoint(300, 200));
        QVERIFY(form->phaseView->zoom().zoomed());
        QVERIFY(!form->Chart2->xAxis->visible());
        QVERIFY(form->Label1->isHidden());
        construct(tab(kPhase), false, false);
        QVERIFY(!form->phaseView->zoom().zoomed());
        QVERIFY(form->Chart2->xAxis->visible());
        QVERIFY(!form->Label2->isHidden());
    }
};

VELKORA_GUI_TEST_MAIN(PortraitViewsTest)
#include "portrait_views_test.moc"
