#include "views/five_schedules_tab.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "views/controls.h"
#include "views/qcustomplot_include.h"
#include "views/tab_widgets.h"

namespace velkora::gui {

FiveSchedulesTab::FiveSchedulesTab(ViewBoard& board, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet5"));
    createControls();
    Timer4 = timer(this, "Timer4", 1);
    Timer5 = timer(this, "Timer5", 1);
    bindConstruct(Button9, board, View::FiveSchedules);
}

void FiveSchedulesTab::createControls() {
    // The name and maximum labels lie between the panel and the charts (from 141 to 204);
    // with the charts' left edge at 139 the charts cover them.
    const char* pairNames[kSlots][2] = {{"Label6", "Label7"},
                                        {"Label24", "Label25"},
                                        {"Label26", "Label27"},
                                        {"Label28", "Label29"},
                                        {"Label30", "Label31"}};
    for (int k = 0; k < kSlots; ++k) {
        nameLabels_[k] = clickLabel(this, pairNames[k][0], QRect(141, k * 60, 62, 22));
        maxLabels_[k] = clickLabel(this, pairNames[k][1], QRect(141, k * 60 + 25, 62, 22));
    }
    const char* chartNames[kSlots] = {"Chart4", "Chart5", "Chart6", "Chart7", "Chart8"};
    for (int k = 0; k < kSlots; ++k) {
        charts_[k] = chart(this, chartNames[k], 1.02);
        charts_[k]->move(chartsLeft_, k == 0 ? -1 : k * 60);
    }

    const char* selectorNames[kSlots] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8",
                                         "ComboBox9"};
    for (int k = 0; k < kSlots; ++k)
        selectors_[k] = comboBox(this, selectorNames[k], 0, 27 * k, kPanelWidth);
    int y = selectors_[kSlots - 1]->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(this, GroupBox8, "GroupBox8", y,
                       {{&RadioButton8, "RadioButton8", "No"},
                        {&RadioButton9, "RadioButton9", "LSM"},
                        {&RadioButton10, "RadioButton10", "Spline"}},
                       1);

    GroupBox9 = groupBox(this, "GroupBox9", QString(), QRect(0, y, kPanelWidth, 140));
    QWidget* g = GroupBox9;
    Button9 = button(g, "Button9", QStringLiteral("Construct"), QRect(4, kRow1, 129, kButtonHeight),
                     false);
    Button10 =
        button(g, "Button10", QStringLiteral("Stop"), QRect(4, kRow2, 66, kButtonHeight), false);
    Button11 =
        button(g, "Button11", QStringLiteral("Abort"), QRect(72, kRow2, 61, kButtonHeight), false);
    Label17 = label(g, "Label17", QStringLiteral("LSM degree"), QRect(6, kRow3, 88, kLineHeight));
    UpDown4 = upDown(g, "UpDown4", QRect(96, kRow3 - 1, 17, 21));
    Label19 = label(g, "Label19", QStringLiteral("7"), QRect(117, kRow3, 16, kLineHeight));
    Label18 = label(g, "Label18", QStringLiteral("Animate"), QRect(6, kRow4, 76, kLineHeight));
    Label21 = label(g, "Label21", QStringLiteral("50 ms/p"), QRect(84, kRow4, 50, kLineHeight));
    TrackBar4 = trackBar(g, "TrackBar4", QRect(3, 97, 131, 22));
    ProgressBar4 = progressBar(g, "ProgressBar4", QRect(6, 122, 125, 14));
    y += 140 + kGap;

    Label20 = label(this, "Label20", QStringLiteral("T= 0 s."), QRect(2, y, kPanelWidth - 2, 26));
    QFont font = Label20->font();
    font.setPixelSize(19);
    Label20->setFont(font);
}

void FiveSchedulesTab::setColumnNames(const QStringList& names) {
    for (QComboBox* selector : selectors_) showColumnNames(selector, names, true);
}

void FiveSchedulesTab::layOut() {
    const int chartWidth = width() - chartsLeft_;
    const int h = height() / kSlots;
    for (int k = 0; k < kSlots; ++k) {
        // The first chart keeps its top of -1; the others follow one pixel apart.
        const int top = k == 0 ? charts_[0]->y() : k * h + (k - 1);
        charts_[k]->setGeometry(chartsLeft_, top, chartWidth, h);
        nameLabels_[k]->move(nameLabels_[k]->x(), top);
        maxLabels_[k]->move(maxLabels_[k]->x(), top + 25);
    }
}

void FiveSchedulesTab::setChartsLeft(int left) {
    chartsLeft_ = left;
    layOut();
}

}  // namespace velkora::gui
