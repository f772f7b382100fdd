// One Construct, one paint: whatever a Construct changes on a chart (the zoom it undoes, the
// series it clears and titles, the points, the companion chart), each chart it draws on is
// replotted once for it, in every view.

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <memory>

#include "gui_test_support.h"
#include "views/chart_adaptor.h"
#include "window_controls.h"

using velkora::gui::ChartRepaint;

namespace {

const char* kDataBase = "2\n8\nA\n1\n3\n2\n6\n4\n7\n5\nB\n-2\n0\n3\n1\n-4\n2\n8\n";

enum View { kSchedule, kPhase, kPseudoPhase };

}  // namespace

Q_DECLARE_METATYPE(View)

class ConstructPaintTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<velkora::test::WindowControls> ui;
    QTemporaryDir dir;
    QHash<QCustomPlot*, int> replots;

    void open() {
        const QString path = dir.filePath("paint.vsdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDataBase);
        file.close();
        form->openDataBase(path, 2);
    }

    // Waits until no chart has been replotted for a while, then counts from zero.
    void settle() {
        int seen = -1, total = 0;
        while (seen != total) {
            seen = total;
            QTest::qWait(8 * ChartRepaint::kFrameMs);
            total = 0;
            for (int n : replots) total += n;
        }
        for (int& n : replots) n = 0;
    }

  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        ui = std::make_unique<velkora::test::WindowControls>(*form);
        form->resize(1200, 800);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        open();
        for (QCustomPlot* plot : form->findChildren<QCustomPlot*>()) {
            replots[plot] = 0;
            connect(plot, &QCustomPlot::afterReplot, this, [this, plot] { ++replots[plot]; });
        }
    }
    void cleanup() {
        ui.reset();
        form.reset();
        replots.clear();
    }

    void eachChartIsReplottedOncePerConstruct_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<bool>("companion");
        QTest::newRow("Schedule") << kSchedule << false << false;
        QTest::newRow("Schedule, zoomed in") << kSchedule << true << false;
        QTest::newRow("Phase portrait") << kPhase << false << false;
        QTest::newRow("Phase portrait, zoomed in, with its schedules") << kPhase << true << true;
        QTest::newRow("Pseudo-phase portrait") << kPseudoPhase << false << false;
        QTest::newRow("Pseudo-phase portrait, zoomed in, with its schedules")
            << kPseudoPhase << true << true;
    }

    void eachChartIsReplottedOncePerConstruct() {
        QFETCH(View, view);
        QFETCH(bool, zoomed);
        QFETCH(bool, companion);
        QCustomPlot* chart = view == kSchedule ? ui->Chart1
                             : view == kPhase  ? ui->Chart2
                                               : ui->Chart3;
        QCustomPlot* companionChart = view == kPhase ? ui->Chart9 : ui->Chart10;
        QPushButton* construct = view == kSchedule ? ui->consGraph
                                 : view == kPhase  ? ui->Button5
                                                   : ui->Button6;
        ui->PageControl1->setCurrentIndex(view == kSchedule ? 1 : view == kPhase ? 2 : 3);
        if (companion)
            (view == kPhase ? form->phasePortrait() : form->pseudoPhasePortrait())
                .setCompanionShown(true);
        construct->click();  // a first construction, so that the next one replaces a drawing
        const QCPRange whole = chart->xAxis->range();
        if (zoomed) {
            const QRect r = chart->axisRect()->rect();
            velkora::test::dragOver(chart, r.topLeft() + QPoint(10, 10), r.center());
            QVERIFY(chart->xAxis->range() != whole);
        }
        settle();

        construct->click();
        QTRY_COMPARE(replots[chart], 1);
        QTest::qWait(10 * ChartRepaint::kFrameMs);
        QCOMPARE(replots[chart], 1);
        QCOMPARE(chart->xAxis->range(), whole);
        if (companion) QCOMPARE(replots[companionChart], 1);
        for (auto it = replots.cbegin(); it != replots.cend(); ++it)
            QVERIFY2(it.value() <= 1, qPrintable(it.key()->objectName()));
    }
};

VELKORA_GUI_TEST_MAIN(ConstructPaintTest)
#include "construct_paint_test.moc"
