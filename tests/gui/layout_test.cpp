// The layout of FormResize and the tidiness of the left-hand panels: at the
// minimum size of 800 x 500 and at a large size, with and without the companion charts.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "views/controls.h"
#include "views/five_schedules_tab.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "window_controls.h"

using velkora::test::findNamed;

namespace {

// Shows the window at the given size and lets the layout settle.
void showAt(TForm1& form, const QSize& size) {
    form.resize(size);
    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QCoreApplication::processEvents();
}

bool isChart(const QWidget* w) { return qobject_cast<const QCustomPlot*>(w) != nullptr; }

using Ui = velkora::test::WindowControls;

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void minimumSize();
    void formResize_data();
    void formResize();
    void companionCharts_data();
    void companionCharts();
    void fiveChartsLeftFollowsTheSetting();
    void panelsFitAndDoNotOverlap_data();
    void panelsFitAndDoNotOverlap();
};

void LayoutTest::minimumSize() {
    TForm1 form;
    showAt(form, QSize(600, 300));
    QVERIFY(form.width() >= 800);
    QVERIFY(form.height() >= 500);
}

void LayoutTest::formResize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tab");
    QTest::newRow("minimum, Schedule shown") << QSize(800, 500) << 1;
    QTest::newRow("minimum, 5 Schedules shown") << QSize(800, 500) << 4;
    QTest::newRow("large, Data Base shown") << QSize(1500, 950) << 0;
}

void LayoutTest::formResize() {
    QFETCH(QSize, size);
    QFETCH(int, tab);
    TForm1 form;
    const Ui ui(form);
    ui.PageControl1->setCurrentIndex(tab);
    showAt(form, size);

    // Every tab has the size of the tab area, shown or not.
    const QSize area = ui.PageControl1->currentWidget()->size();
    QVERIFY(area.width() > 600 && area.height() > 300);
    for (QWidget* sheet : std::initializer_list<QWidget*>{ui.TabSheet1, ui.TabSheet2, ui.TabSheet3,
                                                          ui.TabSheet4, ui.TabSheet5})
        QCOMPARE(sheet->size(), area);

    // The Schedule chart beside its panel
    QCOMPARE(ui.Chart1->x(), 138);
    QCOMPARE(ui.Chart1->height(), ui.TabSheet2->height());
    QCOMPARE(ui.Chart1->width(), ui.TabSheet2->width() - 140);
    // The Phase portrait and its axis captions
    QCOMPARE(ui.Chart2->x(), 139);
    QCOMPARE(ui.Chart2->height(), ui.TabSheet3->height());
    QCOMPARE(ui.Chart2->width(), ui.TabSheet3->width() - 139);
    QCOMPARE(ui.Label1->x(), ui.Chart2->width() / 2 + 20);
    QCOMPARE(ui.Label2->y(), ui.Chart2->height() / 2 - 30);
    // The Pseudo-phase portrait likewise
    QCOMPARE(ui.Chart3->x(), 139);
    QCOMPARE(ui.Chart3->height(), ui.TabSheet4->height());
    QCOMPARE(ui.Chart3->width(), ui.TabSheet4->width() - 139);
    QCOMPARE(ui.Label22->x(), ui.Chart3->width() / 2 + 20);
    QCOMPARE(ui.Label23->y(), ui.Chart3->height() / 2 - 30);
    // The five stacked charts and their label pairs
    const int h = ui.TabSheet5->height() / 5;
    QCustomPlot* charts[] = {ui.Chart4, ui.Chart5, ui.Chart6, ui.Chart7, ui.Chart8};
    QLabel* names[] = {ui.Label6, ui.Label24, ui.Label26, ui.Label28, ui.Label30};
    QLabel* maxima[] = {ui.Label7, ui.Label25, ui.Label27, ui.Label29, ui.Label31};
    const int tops[] = {-1, h, 2 * h + 1, 3 * h + 2, 4 * h + 3};
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(charts[k]->x(), 204);
        QCOMPARE(charts[k]->width(), ui.TabSheet5->width() - 204);
        QCOMPARE(charts[k]->height(), h);
        QCOMPARE(charts[k]->y(), tops[k]);
        QCOMPARE(names[k]->y(), tops[k]);
        QCOMPARE(maxima[k]->y(), tops[k] + 25);
    }
}

void LayoutTest::companionCharts_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("minimum") << QSize(800, 500);
    QTest::newRow("large") << QSize(1400, 900);
}

void LayoutTest::companionCharts() {
    QFETCH(QSize, size);
    TForm1 form;
    const Ui ui(form);
    showAt(form, size);
    // What the Options window does for "Show 2 schedules".
    form.phasePortrait().setCompanionShown(true);
    form.pseudoPhasePortrait().setCompanionShown(true);

    struct Portrait {
        QWidget* tab;
        QCustomPlot* chart;
        QCustomPlot* companion;
        QLabel* red;
        QLabel* blue;
        QGroupBox* properties;
        QLabel* vertical;
        QLabel* horizontal;
    };
    const Portrait portraits[] = {{ui.TabSheet3, ui.Chart2, ui.Chart9, ui.Label32, ui.Label33,
                                   ui.GroupBox10, ui.Label1, ui.Label2},
                                  {ui.TabSheet4, ui.Chart3, ui.Chart10, ui.Label34, ui.Label35,
                                   ui.GroupBox11, ui.Label22, ui.Label23}};
    for (const Portrait& p : portraits) {
        const int chartHeight = p.tab->height() / 3 * 2;
        QCOMPARE(p.chart->x(), 139);
        QCOMPARE(p.chart->height(), chartHeight);
        QCOMPARE(p.chart->width(), chartHeight + 100);
        QCOMPARE(p.companion->height(), chartHeight / 2);
        // bottom-aligned: the whole width at the bottom of the tab
        QCOMPARE(p.companion->x(), 0);
        QCOMPARE(p.companion->width(), p.tab->width());
        QCOMPARE(p.companion->y() + p.companion->height(), p.tab->height());
        const int right = p.chart->x() + p.chart->width();
        QCOMPARE(p.red->x(), right + 20);
        QCOMPARE(p.blue->x(), p.red->x());
        QCOMPARE(p.properties->x(), right + 10);
        QCOMPARE(p.vertical->x(), p.chart->width() / 2 + 20);
        QCOMPARE(p.horizontal->y(), p.chart->height() / 2 - 30);
    }

    // Hidden again: the portraits fill their tabs once more.
    form.phasePortrait().setCompanionShown(false);
    form.pseudoPhasePortrait().setCompanionShown(false);
    QCOMPARE(ui.Chart2->width(), ui.TabSheet3->width() - 139);
    QCOMPARE(ui.Chart3->height(), ui.TabSheet4->height());
}

void LayoutTest::fiveChartsLeftFollowsTheSetting() {
    TForm1 form;
    const Ui ui(form);
    showAt(form, QSize(1000, 700));
    form.fiveSchedules().setChartsLeft(139);  // "Schedules properties" off
    for (QCustomPlot* chart : {ui.Chart4, ui.Chart5, ui.Chart6, ui.Chart7, ui.Chart8}) {
        QCOMPARE(chart->x(), 139);
        QCOMPARE(chart->width(), ui.TabSheet5->width() - 139);
    }
    // The charts then cover the label pairs.
    QVERIFY(ui.Chart4->geometry().contains(ui.Label6->geometry().center()));
}

void LayoutTest::panelsFitAndDoNotOverlap_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("animate");  // the button groups made tall, as "Animate" does
    for (int tab = 1; tab <= 4; ++tab) {
        QTest::addRow("tab %d", tab) << tab << false;
        QTest::addRow("tab %d, animate", tab) << tab << true;
    }
}

// No caption is cut off, no two controls of a panel overlap, and at the minimum size every
// panel fits the tab's height and stays left of the charts.
void LayoutTest::panelsFitAndDoNotOverlap() {
    QFETCH(int, tab);
    QFETCH(bool, animate);
    TForm1 form;
    const Ui ui(form);
    ui.PageControl1->setCurrentIndex(tab);
    showAt(form, QSize(800, 500));
    if (animate) {
        ui.GroupBox2->resize(ui.GroupBox2->width(), 149);
        ui.GroupBox3->move(ui.GroupBox3->x(), ui.GroupBox3->y() + 48);
        ui.GroupBox1->resize(ui.GroupBox1->width(), 142);
        ui.GroupBox4->resize(ui.GroupBox4->width(), 138);
    }
    QWidget* sheet = ui.PageControl1->widget(tab);
    QList<QWidget*> panel;
    for (QWidget* w : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !isChart(w) && w->x() < 138) panel.append(w);
    QVERIFY(!panel.isEmpty());
    for (int i = 0; i < panel.size(); ++i) {
        const QRect r = panel[i]->geometry();
        QVERIFY2(r.right() < 138, qPrintable(panel[i]->objectName()));
        QVERIFY2(r.bottom() < sheet->height(), qPrintable(panel[i]->objectName()));
        for (int j = i + 1; j < panel.size(); ++j)
            QVERIFY2(!r.intersects(panel[j]->geometry()),
                     qPrintable(panel[i]->objectName() + " / " + panel[j]->objectName()));
    }
    // Captions fit their controls.
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        if (w->isHidden() || !w->isVisibleTo(sheet)) continue;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const auto* label = qobject_cast<QLabel*>(w);
        if ((button && !button->text().isEmpty()) || (label && !label->text().isEmpty())) {
            // A push button's size hint is at least 80 wide whatever its text; its caption
            // needs the text and a margin on each side.
            const auto* push = qobject_cast<const QPushButton*>(w);
            const int needed =
                push ? w->fontMetrics().horizontalAdvance(QString(push->text()).remove('&')) + 10
                     : w->sizeHint().width();
            QVERIFY2(needed <= w->width(), qPrintable(w->objectName() + QStringLiteral(" needs ") +
                                                      QString::number(needed)));
            QVERIFY2(w->fontMetrics().height() <= w->height(), qPrintable(w->objectName()));
        }
        // Controls inside a group stay inside it, apart from the rows the group clips until
        // "Animate" makes it taller.
        if (auto* group = qobject_cast<QGroupBox*>(w->parentWidget())) {
            QVERIFY2(w->geometry().right() < group->width(), qPrintable(w->objectName()));
        }
    }
}

VELKORA_GUI_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
