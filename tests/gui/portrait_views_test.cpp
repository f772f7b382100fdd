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
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/chart_adaptor.h"
#include "views/controls.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "views/schedule_tab.h"
#include "views/trajectory_ends.h"
#include "window_controls.h"

using velkora::gui::PortraitTab;
using velkora::test::findNamed;

namespace {

// Columns: A and B (7 values each), Empty (no number), One (a single value).
enum Column { kColumnA = 0, kColumnB = 1, kColumnEmpty = 2, kColumnOne = 3 };
constexpr int kValues = 7;

const char* kDataBase =
    "4\n8\nA\n1\n3\n2\n6\n4\n7\n5\nB\n-2\n0\n3\n1\n-4\n2\n8\nEmpty\nOne\n-2.5\n";

// The controls of one portrait tab, for tests that run on both.
struct Tab {
    PortraitTab* view;
    PortraitTab* other;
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
    QCustomPlot* chart;
    QCustomPlot* companion;

    QCPCurve* trajectory() const { return static_cast<QCPCurve*>(chart->plottable(0)); }
    QCPGraph* red() const { return companion->graph(0); }
    QCPGraph* blue() const { return companion->graph(1); }
};

enum TabIndex { kPhase = 0, kPseudo = 1 };

using Ui = velkora::test::WindowControls;

std::size_t count(QCPAbstractPlottable* plottable) {
    return static_cast<std::size_t>(plottable->interface1D()->dataCount());
}
std::string title(const QCPAbstractPlottable* plottable) { return plottable->name().toStdString(); }

const QCPRange kWhole(-1.01, 1.01);  // the portrait's axes when not zoomed

// The pixel of the trajectory's point i in the chart.
QPoint pixelOfPoint(const QCustomPlot* chart, const QCPCurve* curve, int i) {
    const QCPCurveData& p = *curve->data()->at(i);
    return {qRound(chart->xAxis->coordToPixel(p.key)), qRound(chart->yAxis->coordToPixel(p.value))};
}

// The square of pixels around the centre, all of one colour.
bool squareOf(const QImage& image, const QPoint& centre, int half, const QColor& colour) {
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            if (image.pixelColor(centre + QPoint(dx, dy)) != colour) return false;
    return true;
}

int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

class PortraitViewsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Ui> ui;
    // What each portrait tab offered for "Save project", which stays disabled until projects
    // exist.
    std::unique_ptr<QSignalSpy> phaseSaves, pseudoSaves;
    QTemporaryDir dir;

    bool saveOffered(const Tab& t) const {
        const QSignalSpy& saves = t.view == phase() ? *phaseSaves : *pseudoSaves;
        return !saves.isEmpty() && saves.last().at(0).toBool();
    }
    velkora::gui::ScheduleTab* schedule() const {
        return find<velkora::gui::ScheduleTab>("TabSheet2");
    }

    template <class T>
    T* find(const char* name) const {
        return findNamed<T>(*form, name);
    }
    QLabel* label(const char* name) const { return find<QLabel>(name); }
    QCustomPlot* chart(const char* name) const { return find<QCustomPlot>(name); }
    PortraitTab* phase() const { return find<PortraitTab>("TabSheet3"); }
    PortraitTab* pseudo() const { return find<PortraitTab>("TabSheet4"); }

    Tab tab(int index) const {
        auto button = [this](const char* name) { return find<QPushButton>(name); };
        if (index == kPhase)
            return {phase(),
                    pseudo(),
                    button("Button5"),
                    button("Button3"),
                    button("Button4"),
                    button("Button6"),
                    find<QCheckBox>("CheckBox2"),
                    find<QRadioButton>("RadioButton4"),
                    find<QRadioButton>("RadioButton5"),
                    find<velkora::UpDown>("UpDown3"),
                    find<QTimer>("Timer2"),
                    find<QProgressBar>("ProgressBar2"),
                    {label("Label1"), label("Label2"), label("Label32"), label("Label33")},
                    chart("Chart2"),
                    chart("Chart9")};
        return {pseudo(),
                phase(),
                button("Button6"),
                button("Button8"),
                button("Button7"),
                button("Button5"),
                find<QCheckBox>("CheckBox3"),
                find<QRadioButton>("RadioButton6"),
                find<QRadioButton>("RadioButton7"),
                find<velkora::UpDown>("UpDown1"),
                find<QTimer>("Timer3"),
                find<QProgressBar>("ProgressBar3"),
                {label("Label22"), label("Label23"), label("Label34"), label("Label35")},
                chart("Chart3"),
                chart("Chart10")};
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
        if (t.view == phase()) {
            ui->ComboBox2->setCurrentIndex(column);
        } else {
            ui->ComboBox3->setCurrentIndex(column);
            ui->ComboBox4->setCurrentIndex(columnY);
        }
        QVERIFY(t.construct->isEnabled());
        t.construct->click();
    }

    void expectAnimating(const Tab& t) {
        QVERIFY(t.view->animating());
        QVERIFY(t.pause->isEnabled());
        QVERIFY(t.abort->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{t.construct, t.otherConstruct, ui->consGraph,
                                             t.animate, t.lsm, t.spline, t.degree})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui->Button9->isEnabled());  // "5 Schedules" stays available
    }

    void expectIdle(const Tab& t) {
        QVERIFY(!t.view->animating());
        QVERIFY(!t.timer->isActive());
        QVERIFY(!t.pause->isEnabled());
        QVERIFY(!t.abort->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{t.construct, t.otherConstruct, ui->consGraph,
                                             t.animate, t.lsm, t.spline, ui->Button9})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(t.progress->value(), 0);
        QCOMPARE(t.pause->text(), QStringLiteral("Stop"));
    }

    void waitForTheEnd(const Tab& t) { QTRY_VERIFY_WITH_TIMEOUT(!t.view->animating(), 10000); }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<Ui>(*form);
        phaseSaves = std::make_unique<QSignalSpy>(phase(), &PortraitTab::saveProjectAvailable);
        pseudoSaves = std::make_unique<QSignalSpy>(pseudo(), &PortraitTab::saveProjectAvailable);
        ui->TrackBar2->setValue(1);
        ui->TrackBar3->setValue(1);
    }
    void cleanup() {
        phaseSaves.reset();
        pseudoSaves.reset();
        ui.reset();
        form.reset();
    }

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
        ui->TrackBar2->setValue(20);
        ui->TrackBar3->setValue(20);
        construct(t, spline, true);
        expectAnimating(t);
        QVERIFY(t.timer->isActive());
        QVERIFY(saveOffered(t));

        // Stop twice resumes from the same point.
        t.pause->click();
        QCOMPARE(t.pause->text(), QStringLiteral("Start"));
        QVERIFY(!t.timer->isActive());
        expectAnimating(t);
        const std::size_t drawn = count(t.trajectory());
        QTest::qWait(60);
        QCOMPARE(count(t.trajectory()), drawn);
        t.pause->click();
        QCOMPARE(t.pause->text(), QStringLiteral("Stop"));
        QVERIFY(t.timer->isActive());

        ui->TrackBar2->setValue(1);
        ui->TrackBar3->setValue(1);
        waitForTheEnd(t);
        expectIdle(t);
        QCOMPARE(t.degree->isEnabled(), degreeAfter);
        QCOMPARE(static_cast<int>(count(t.trajectory())), points);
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
        ui->TrackBar2->setValue(30);
        ui->TrackBar3->setValue(30);
        construct(t, false, true);
        QTRY_VERIFY(count(t.trajectory()) > 0);
        t.pause->click();
        QVERIFY(count(t.red()) > 0);
        t.abort->click();

        expectIdle(t);
        QCOMPARE(count(t.trajectory()), std::size_t{0});
        QCOMPARE(title(t.trajectory()), std::string(" "));
        QCOMPARE(count(t.red()), std::size_t{0});
        QCOMPARE(count(t.blue()), std::size_t{0});
        for (QLabel* l : t.labels) QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QVERIFY(t.view->record().built);  // the record stays
    }

    void scheduleConstructStaysOffWithSixLayers() {
        open();
        for (int i = 0; i < 6; ++i) ui->consGraph->click();
        QCOMPARE(schedule()->layerCount(), 6);
        QVERIFY(!ui->consGraph->isEnabled());
        for (int i : {kPhase, kPseudo}) {
            const Tab t = tab(i);
            construct(t, false, true);
            waitForTheEnd(t);
            QVERIFY(!ui->consGraph->isEnabled());
            construct(t, false, true);
            t.abort->click();
            QVERIFY(!ui->consGraph->isEnabled());
            construct(t, false, false);
            QVERIFY(!ui->consGraph->isEnabled());
        }
    }

    void scheduleEndingLeavesARunningPhaseAnimationAlone() {
        open();
        ui->TrackBar1->setValue(1);
        ui->CheckBox1->setChecked(true);  // the Schedule animates
        ui->consGraph->click();
        ui->SSAction->trigger();  // and pauses
        const Tab t = tab(kPhase);
        construct(t, false, true);
        t.pause->click();
        ui->SSAction->trigger();  // the Schedule resumes and runs to its end
        QTRY_VERIFY_WITH_TIMEOUT(!ui->Timer1->isActive(), 10000);
        QCOMPARE(schedule()->layerCount(), 1);
        QVERIFY(t.view->animating());
        QVERIFY(!t.construct->isEnabled());
    }

    void drawnAtOnceWithLabelsAndCompanions() {
        open();
        phase()->setCompanionShown(true);
        QVERIFY(!ui->Chart9->isHidden());
        QVERIFY(!ui->GroupBox10->isHidden());
        QCOMPARE(ui->Chart2->width(), ui->Chart2->height() + 100);
        construct(tab(kPhase), false, false, kColumnB);
        expectIdle(tab(kPhase));
        QCOMPARE(count(tab(kPhase).trajectory()), std::size_t{kValues});
        QCOMPARE(count(tab(kPhase).red()), std::size_t{kValues});
        QCOMPARE(ui->Chart9->xAxis->range().upper, double(kValues));
        QCOMPARE(title(tab(kPhase).trajectory()), std::string("B-LSM"));
        QCOMPARE(ui->Label1->text(), QStringLiteral("d(B-LSM)"));
        QCOMPARE(ui->Label2->text(), QStringLiteral("B-LSM"));
        QCOMPARE(ui->Label32->text(), QStringLiteral("B max= 8"));
        QCOMPARE(ui->Label33->text(), QStringLiteral("d(B)"));

        // The pseudo-phase companion stays hidden and so stays empty.
        construct(tab(kPseudo), true, false, kColumnA, kColumnB);
        QCOMPARE(title(tab(kPseudo).trajectory()), std::string("B (A)"));
        QCOMPARE(ui->Label22->text(), QStringLiteral("B-Spline"));
        QCOMPARE(ui->Label23->text(), QStringLiteral("A-Spline"));
        QCOMPARE(ui->Label34->text(), QStringLiteral("A max= 7"));
        QCOMPARE(ui->Label35->text(), QStringLiteral("B max= 8"));
        QCOMPARE(count(tab(kPseudo).trajectory()), std::size_t{50 * (kValues - 1)});
        QCOMPARE(count(tab(kPseudo).red()), std::size_t{0});

        phase()->setCompanionShown(false);
        QVERIFY(ui->Chart9->isHidden());
        QVERIFY(ui->GroupBox10->isHidden());
    }

    // The trajectory's first point is ringed, its last drawn point marked by a filled square,
    // also in the chart's picture, mid-animation at the point drawn last; nothing is left of
    // them once the portrait is emptied.
    void trajectoryEndsAreMarked_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::newRow("phase") << int(kPhase);
        QTest::newRow("pseudo") << int(kPseudo);
    }
    void trajectoryEndsAreMarked() {
        using velkora::gui::TrajectoryEnds;
        QFETCH(int, tabIndex);
        open();
        const Tab t = tab(tabIndex);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        ui->PageControl1->setCurrentWidget(t.view);
        QTRY_VERIFY(t.chart->isVisible());
        const auto expectEnds = [&t](int last) {
            t.chart->replot();
            const QImage image = t.chart->toPixmap().toImage();
            const QPoint start = pixelOfPoint(t.chart, t.trajectory(), 0);
            const QPoint ring = start + QPoint(TrajectoryEnds::kStartRadius, 0);
            QVERIFY2(image.pixelColor(ring) == TrajectoryEnds::kStartColour ||
                         image.pixelColor(ring + QPoint(-1, 0)) == TrajectoryEnds::kStartColour,
                     qPrintable(image.pixelColor(ring).name()));
            QVERIFY(squareOf(image, pixelOfPoint(t.chart, t.trajectory(), last),
                             TrajectoryEnds::kEndSide / 2 - 1, TrajectoryEnds::kEndColour));
        };
        construct(t, false, false);
        expectEnds(kValues - 1);

        ui->TrackBar2->setValue(30);
        ui->TrackBar3->setValue(30);
        construct(t, false, true);
        QTRY_VERIFY(count(t.trajectory()) >= 3);
        t.pause->click();
        const int drawn = static_cast<int>(count(t.trajectory()));
        QVERIFY(drawn < kValues);
        expectEnds(drawn - 1);
        t.abort->click();
        t.chart->replot();
        QCOMPARE(pixelsOf(t.chart->toPixmap().toImage(), TrajectoryEnds::kStartColour), 0);
    }

    // A construction with the companion chart hidden leaves that chart unpainted; showing it
    // paints it once, with the construction's curves.
    void hiddenCompanionIsPaintedWhenShownOnly() {
        open();
        QVERIFY(ui->Chart9->isHidden());
        QTest::qWait(3 * velkora::gui::ChartRepaint::kFrameMs);
        QSignalSpy replots(ui->Chart9, &QCustomPlot::afterReplot);
        for (const bool spline : {false, true}) construct(tab(kPhase), spline, false, kColumnB);
        QTest::qWait(3 * velkora::gui::ChartRepaint::kFrameMs);
        QCOMPARE(replots.count(), 0);
        phase()->setCompanionShown(true);
        QTRY_COMPARE(replots.count(), 1);
        QCOMPARE(count(tab(kPhase).red()), std::size_t{50 * (kValues - 1)});
    }

    // The legend and the vertical axis's caption stay apart, and a caption too long for the
    // half right of the axis stays whole inside the chart, also when the companion narrows it.
    void captionsStayWholeAndClearOfTheLegend_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<bool>("companion");
        QTest::newRow("phase") << int(kPhase) << false;
        QTest::newRow("phase, companion") << int(kPhase) << true;
        QTest::newRow("pseudo-phase, companion") << int(kPseudo) << true;
    }
    void captionsStayWholeAndClearOfTheLegend() {
        QFETCH(int, tabIndex);
        QFETCH(bool, companion);
        const Tab t = tab(tabIndex);
        form->resize(934, 657);  // as designed
        ui->PageControl1->setCurrentWidget(t.view);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        t.view->setCompanionShown(companion);
        t.view->setLegendVisible(true);
        QLabel* caption = t.labels[0];
        auto captionRect = [&] {
            return QRect(caption->pos(),
                         QSize(caption->fontMetrics().horizontalAdvance(caption->text()),
                               caption->height()));
        };

        open();
        construct(t, true, false, kColumnA, kColumnB);
        t.chart->replot();
        QVERIFY(!caption->text().isEmpty());
        QVERIFY2(!t.chart->legend->outerRect().intersects(captionRect()),
                 qPrintable(caption->text()));

        form->openDataBase(
            velkora::test::writeFile(dir, QStringLiteral("long names.vsdb"),
                                     {"2", "4", "Heart rate of lead II, beats per minute", "1", "3",
                                      "2", "B", "-2", "0", "3"}),
            2);
        construct(t, true, false, 0, 0);
        const QRect whole = captionRect();
        QVERIFY2(whole.width() > t.chart->width() / 2, qPrintable(caption->text()));
        QVERIFY2(whole.left() >= 0 && whole.right() < t.chart->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(whole.right()).arg(t.chart->width())));
        QVERIFY(caption->width() >= whole.width());

        // A short caption goes back beside the axis.
        open();
        construct(t, false, false, kColumnA, kColumnB);
        QCOMPARE(caption->x(), t.chart->width() / 2 + 20);
    }

    // The labels beside the chart keep their room: a maximum of twenty characters takes a
    // smaller font rather than lose its exponent at the window's edge.
    void legendLabelsStayWholeBesideTheChart() {
        form->resize(934, 657);  // as designed
        ui->PageControl1->setCurrentWidget(phase());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        phase()->setCompanionShown(true);
        QLabel* red = tab(kPhase).labels[2];
        const int designed = red->font().pixelSize();

        form->openDataBase(velkora::test::writeFile(
                               dir, QStringLiteral("epoch.vsdb"),
                               {"1", "3", "time", "1760565906248623000", "1760565906258652200"}),
                           2);
        construct(tab(kPhase), false, false, 0);
        QCOMPARE(red->text(), QStringLiteral("time max= 1.76056590625865E+18"));
        QVERIFY2(red->fontMetrics().horizontalAdvance(red->text()) <= red->width(),
                 qPrintable(QStringLiteral("%1 in %2")
                                .arg(red->fontMetrics().horizontalAdvance(red->text()))
                                .arg(red->width())));
        QVERIFY(red->x() + red->width() <= phase()->width());
        QVERIFY(red->font().pixelSize() < designed);

        open();
        construct(tab(kPhase), false, false, kColumnB);
        QCOMPARE(red->text(), QStringLiteral("B max= 8"));
        QCOMPARE(red->font().pixelSize(), designed);
    }

    void companionShownMidAnimationStartsThen() {
        open();
        ui->TrackBar2->setValue(20);
        construct(tab(kPhase), false, true);
        QTRY_VERIFY(count(tab(kPhase).trajectory()) >= 2);
        phase()->setCompanionShown(true);
        const std::size_t before = count(tab(kPhase).trajectory());
        waitForTheEnd(tab(kPhase));
        const std::size_t companion = count(tab(kPhase).red());
        QCOMPARE(companion, kValues - before);
        QCOMPARE(tab(kPhase).red()->data()->at(0)->key, 0.0);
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
        QCOMPARE(count(t.trajectory()), std::size_t{0});
        QVERIFY(!t.view->record().built);
        QVERIFY(!saveOffered(t));
    }

    void oneValue() {
        open();
        construct(tab(kPhase), false, false, kColumnOne);
        QCOMPARE(count(tab(kPhase).trajectory()), std::size_t{1});
        construct(tab(kPhase), true, true, kColumnOne);
        waitForTheEnd(tab(kPhase));
        QCOMPARE(count(tab(kPhase).trajectory()), std::size_t{0});
        expectIdle(tab(kPhase));
    }

    // Opening a data base or a project, and Abort, leave nothing of the last construction on
    // a portrait tab: not the trajectory, its captions, its companion curves or its labels.
    void eachWayOfEndingEmptiesThePortraitWhole_data() {
        QTest::addColumn<int>("tabIndex");
        QTest::addColumn<QString>("way");
        for (const auto& [index, name] :
             {std::pair{int(kPhase), "phase"}, {int(kPseudo), "pseudo"}})
            for (const char* way : {"data base", "project", "Abort"})
                QTest::addRow("%s, %s", name, way) << index << QString::fromLatin1(way);
    }

    void eachWayOfEndingEmptiesThePortraitWhole() {
        QFETCH(int, tabIndex);
        QFETCH(QString, way);
        open();
        const Tab t = tab(tabIndex);
        t.view->setCompanionShown(true);
        const bool abort = way == QLatin1String("Abort");
        if (abort) {
            ui->TrackBar2->setValue(100);
            ui->TrackBar3->setValue(100);
        }
        construct(t, false, abort);
        QTRY_VERIFY(count(t.red()) > 0);
        for (QLabel* l : t.labels) QVERIFY2(!l->text().isEmpty(), qPrintable(l->objectName()));

        if (abort) {
            t.abort->click();
        } else if (way == QLatin1String("data base")) {
            velkora::test::writeFile(dir, QStringLiteral("other.vsdb"),
                                     {"1", "3", "Other", "5", "6"});
            form->openDataBase(dir.filePath(QStringLiteral("other.vsdb")), 2);
        } else {
            // A project of another table that builds no portrait.
            QStringList lines{"1", "3"};
            for (int i = 0; i < 31; ++i) lines.append(QStringLiteral("-1"));
            lines << "Other"
                  << "5"
                  << "6";
            form->openProject(velkora::test::writeFile(dir, QStringLiteral("other.vsp"), lines));
        }
        QCOMPARE(count(t.trajectory()), std::size_t{0});
        QCOMPARE(title(t.trajectory()), std::string(" "));
        QCOMPARE(count(t.red()), std::size_t{0});
        QCOMPARE(count(t.blue()), std::size_t{0});
        for (QLabel* l : t.labels) QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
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
        ui->TrackBar2->setValue(100);
        ui->TrackBar3->setValue(100);
        construct(t, true, true);
        QVERIFY(t.view->animating());
        open();
        expectIdle(t);
        QCOMPARE(count(t.trajectory()), std::size_t{0});
        QTest::qWait(150);
        QCOMPARE(count(t.trajectory()), std::size_t{0});  // no tick draws after it
    }

    void propertiesSetLineWidths() {
        struct Case {
            QCheckBox* box;
            QCPAbstractPlottable* plottable;
        };
        for (const Case& c :
             {Case{ui->CheckBox4, tab(kPhase).trajectory()}, Case{ui->CheckBox6, tab(kPhase).red()},
              Case{ui->CheckBox7, tab(kPhase).blue()},
              Case{ui->CheckBox8, tab(kPseudo).trajectory()},
              Case{ui->CheckBox9, tab(kPseudo).red()}, Case{ui->CheckBox10, tab(kPseudo).blue()}}) {
            c.box->setChecked(true);
            QCOMPARE(c.plottable->pen().width(), 2);
            c.box->setChecked(false);
            QCOMPARE(c.plottable->pen().width(), 1);
        }
    }

    void smoothingChoiceAndDegree() {
        ui->RadioButton5->setChecked(true);
        QVERIFY(!ui->UpDown3->isEnabled());
        QCOMPARE(ui->Label13->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        ui->RadioButton4->setChecked(true);
        QVERIFY(ui->UpDown3->isEnabled());
        ui->UpDown3->setPosition(3);
        QCOMPARE(ui->Label13->text(), QStringLiteral("3"));
        ui->CheckBox2->setChecked(true);
        QCOMPARE(ui->GroupBox1->height(), 142);
        ui->CheckBox3->setChecked(true);
        QCOMPARE(ui->GroupBox4->height(), 138);
        ui->TrackBar3->setValue(17);
        QCOMPARE(ui->Label16->text(), QStringLiteral("17 ms/p"));
    }

    void zoomHidesTheAxesAndConstructShowsThem() {
        open();
        find<QTabWidget>("PageControl1")->setCurrentIndex(2);
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        velkora::test::dragOver(ui->Chart2, QPoint(200, 100), QPoint(300, 200));
        QVERIFY(ui->Chart2->xAxis->range() != kWhole);
        QVERIFY(!ui->Chart2->xAxis->visible());
        QVERIFY(ui->Label1->isHidden());
        construct(tab(kPhase), false, false);
        QCOMPARE(ui->Chart2->xAxis->range(), kWhole);
        QVERIFY(ui->Chart2->xAxis->visible());
        QVERIFY(!ui->Label2->isHidden());
    }
};

VELKORA_GUI_TEST_MAIN(PortraitViewsTest)
#include "portrait_views_test.moc"
