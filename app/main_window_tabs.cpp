// The five tabs of PageControl1 and their controls, under their designed names and in their
// designed initial states.
//
// The left-hand control panels are laid out with fixed geometry, as designed: the panels are
// 137 pixels wide, the charts start at 138 (Chart1), 139 (Chart2, Chart3) and FiveChartsLeft
// (Chart4 to Chart8), and FormResize sizes the charts. Inside the button groups the lower rows
// (track bar, progress bar) lie below the group's height until "Animate" makes the group
// taller (the views do that); the group clips them meanwhile.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <initializer_list>
#include "views/qcustomplot_include.h"

#include "app/controls.h"
#include "app/main_window.h"
#include "data/grid_model.h"

namespace {

constexpr int kPanelWidth = 137;
constexpr int kGap = 4;

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = named(new QLabel(text, parent), name);
    l->setGeometry(geometry);
    return l;
}

velkora::ClickLabel* clickLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = named(new velkora::ClickLabel(parent), name);
    l->setGeometry(geometry);
    QFont font = l->font();
    font.setPixelSize(17);
    l->setFont(font);
    return l;
}

// A label drawn over a chart or beside it: Tahoma 19 px, transparent to the mouse so that the
// chart under it keeps its zoom and context menu.
QLabel* bigLabel(QWidget* parent, const char* name, const QRect& geometry,
                 const QColor& color = QColor()) {
    QLabel* l = label(parent, name, QString(), geometry);
    QFont font = l->font();
    font.setPixelSize(19);
    l->setFont(font);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (color.isValid()) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, color);
        l->setPalette(palette);
    }
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    bool enabled = true) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setGeometry(geometry);
    b->setEnabled(enabled);
    b->setAutoDefault(false);
    return b;
}

// A button bound to an action, as the designed buttons BClear, BStartStop and Button1 are: it
// shows the action's caption and enabled state and a click triggers the action.
QPushButton* actionButton(QWidget* parent, const char* name, QAction* action,
                          const QRect& geometry) {
    QPushButton* b = button(parent, name, action->text(), geometry, action->isEnabled());
    auto sync = [b, action] {
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
        b->setToolTip(action->toolTip());
    };
    sync();
    QObject::connect(action, &QAction::changed, b, sync);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* c = named(new QCheckBox(text, parent), name);
    c->setGeometry(geometry);
    return c;
}

QComboBox* comboBox(QWidget* parent, const char* name, int x, int y, int width) {
    auto* c = named(new QComboBox(parent), name);
    c->setGeometry(x, y, width, c->sizeHint().height());
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QSlider* trackBar(QWidget* parent, const char* name, const QRect& geometry) {
    auto* t = named(new QSlider(Qt::Horizontal, parent), name);
    t->setRange(1, 100);
    t->setValue(50);
    t->setPageStep(10);
    t->setTickPosition(QSlider::NoTicks);
    t->setGeometry(geometry);
    return t;
}

QProgressBar* progressBar(QWidget* parent, const char* name, const QRect& geometry) {
    auto* p = named(new QProgressBar(parent), name);
    p->setRange(0, 100);
    p->setValue(0);
    p->setTextVisible(false);
    p->setGeometry(geometry);
    return p;
}

velkora::UpDown* upDown(QWidget* parent, const char* name, const QRect& geometry) {
    auto* u = named(new velkora::UpDown(parent), name);
    u->setRange(1, 10);
    u->setPosition(7);
    u->setGeometry(geometry);
    u->setToolTip(QStringLiteral("LSM degree"));
    return u;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title,
                    const QRect& geometry) {
    auto* g = named(new QGroupBox(title, parent), name);
    g->setGeometry(geometry);
    return g;
}

// A "Smoothing" group: its radio buttons one under the other, the `checked` one checked. The
// group is as high as its buttons need; returns the y below it.
struct Radio {
    QRadioButton** member;
    const char* name;
    const char* caption;
};
int smoothingGroup(QWidget* parent, QGroupBox*& group, const char* name, int y,
                   std::initializer_list<Radio> radios, int checked) {
    group = named(new QGroupBox(QStringLiteral("Smoothing"), parent), name);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 2, 6, 4);
    layout->setSpacing(0);
    int i = 0;
    for (const Radio& radio : radios) {
        *radio.member =
            named(new QRadioButton(QString::fromUtf8(radio.caption), group), radio.name);
        (*radio.member)->setChecked(i++ == checked);
        layout->addWidget(*radio.member);
    }
    const int height = group->sizeHint().height();
    group->setGeometry(0, y, kPanelWidth, height);
    return y + height + kGap;
}

// A chart of the component with its value axis fixed at -limit..limit.
QCustomPlot* chart(QWidget* parent, const char* name, double limit, bool portrait = false) {
    auto* c = named(new QCustomPlot(parent), name);
    c->yAxis->setRange(-limit, limit);
    if (portrait)
        c->xAxis->setRange(-limit, limit);
    else
        c->xAxis->setRange(0, 1);
    c->setGeometry(portrait ? 139 : 138, 0, 400, 300);
    return c;
}

// Rows of the button groups, in pixels from the group's top.
constexpr int kRow1 = 4, kRow2 = 29, kRow3 = 56, kRow4 = 76;
constexpr int kButtonHeight = 24;
constexpr int kLineHeight = 18;

}  // namespace

void TForm1::createDataBaseTab() {
    TabSheet1 = named(new QWidget, "TabSheet1");
    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = named(new QTableView(TabSheet1), "StringGrid1");
    gridModel = named(new velkora::GridModel(StringGrid1), "StringGrid1Model");
    StringGrid1->setModel(gridModel);
    // No fixed rows or columns: the header row scrolls with the data.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setWordWrap(false);
    // Fixed sizes keep a table of millions of rows quick to lay out and to scroll.
    const int rowHeight = StringGrid1->fontMetrics().height() + 6;
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(96);
    layout->addWidget(StringGrid1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Data Base"));
}

void TForm1::createScheduleTab() {
    TabSheet2 = named(new QWidget, "TabSheet2");
    QWidget* tab = TabSheet2;
    PageControl1->addTab(tab, QStringLiteral("Schedule"));

    // Created first, so that it lies under the panel's controls where they meet.
    Chart1 = chart(tab, "Chart1", 1.01);
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);

    ComboBox1 = comboBox(tab, "ComboBox1", 0, 0, kPanelWidth);
    int y = ComboBox1->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(tab, GroupBox5, "GroupBox5", y,
                       {{&RadioButton3, "RadioButton3", "No"},
                        {&RadioButton1, "RadioButton1", "LSM"},
                        {&RadioButton2, "RadioButton2", "Spline"}},
                       1);

    GroupBox2 = groupBox(tab, "GroupBox2", QString(), QRect(0, y, kPanelWidth, 102));
    QWidget* g = GroupBox2;
    consGraph = button(g, "consGraph", QStringLiteral("Construct"),
                       QRect(4, kRow1 + 2, 66, kButtonHeight), false);
    BClear = actionButton(g, "BClear", ClearAction, QRect(72, kRow1 + 2, 61, kButtonHeight));
    BStartStop = actionButton(g, "BStartStop", SSAction, QRect(4, kRow2 + 2, 66, kButtonHeight));
    Button1 = actionButton(g, "Button1", AbortAction, QRect(72, kRow2 + 2, 61, kButtonHeight));
    CheckBox5 = checkBox(g, "CheckBox5", QStringLiteral("Derivative"),
                         QRect(6, kRow3 + 3, 88, kLineHeight));
    UpDown2 = upDown(g, "UpDown2", QRect(96, kRow3 + 2, 17, 21));
    Label11 = label(g, "Label11", QStringLiteral("7"), QRect(117, kRow3 + 3, 16, kLineHeight));
    Label11->setToolTip(QStringLiteral("LSM degree"));
    CheckBox1 =
        checkBox(g, "CheckBox1", QStringLiteral("Animate:"), QRect(6, kRow4 + 5, 76, kLineHeight));
    Label12 = label(g, "Label12", QStringLiteral("50 ms/p"), QRect(84, kRow4 + 5, 50, kLineHeight));
    // Below the group's height of 102 until "Animate:" makes it 149 high.
    TrackBar1 = trackBar(g, "TrackBar1", QRect(3, 104, 131, 22));
    ProgressBar1 = progressBar(g, "ProgressBar1", QRect(6, 129, 125, 14));
    y += 102 + kGap;

    GroupBox3 =
        groupBox(tab, "GroupBox3", QStringLiteral("Schedule info"), QRect(0, y, kPanelWidth, 72));
    Label4 = label(GroupBox3, "Label4", QString(), QRect(6, 18, 127, 32));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5 = label(GroupBox3, "Label5", QString(), QRect(6, 50, 127, kLineHeight));

    Button2 = button(tab, "Button2", QStringLiteral("Button2"), QRect(0, y + 76, 75, 25));
    Button2->hide();
}

void TForm1::createPhaseTab() {
    TabSheet3 = named(new QWidget, "TabSheet3");
    QWidget* tab = TabSheet3;
    PageControl1->addTab(tab, QStringLiteral("Phase portrait"));

    // The legends beside the chart lie under it until the companion chart is shown and the
    // chart narrows (FormResize step 3b).
    Label32 = bigLabel(tab, "Label32", QRect(640, 8, 400, 26), Qt::red);
    Label33 = bigLabel(tab, "Label33", QRect(640, 40, 400, 26), Qt::blue);
    GroupBox10 = groupBox(tab, "GroupBox10", QStringLiteral("Properties"), QRect(630, 76, 150, 84));
    CheckBox4 = checkBox(GroupBox10, "CheckBox4", QStringLiteral("Fat portait"),
                         QRect(8, 18, 136, kLineHeight));
    CheckBox6 = checkBox(GroupBox10, "CheckBox6", QStringLiteral("Fat red schedule"),
                         QRect(8, 38, 136, kLineHeight));
    CheckBox7 = checkBox(GroupBox10, "CheckBox7", QStringLiteral("Fat blue schedule"),
                         QRect(8, 58, 136, kLineHeight));
    GroupBox10->hide();

    Chart2 = chart(tab, "Chart2", 1.01, true);
    Label1 = bigLabel(Chart2, "Label1", QRect(220, 8, 400, 26));
    Label2 = bigLabel(Chart2, "Label2", QRect(10, 120, 400, 26));
    Chart9 = chart(tab, "Chart9", 1.01);
    Chart9->hide();

    ComboBox2 = comboBox(tab, "ComboBox2", 0, 0, kPanelWidth);
    int y = ComboBox2->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(
        tab, GroupBox6, "GroupBox6", y,
        {{&RadioButton4, "RadioButton4", "LSM"}, {&RadioButton5, "RadioButton5", "Spline"}}, 0);

    GroupBox1 = groupBox(tab, "GroupBox1", QString(), QRect(0, y, kPanelWidth, 94));
    QWidget* g = GroupBox1;
    Button5 = button(g, "Button5", QStringLiteral("Construct"), QRect(4, kRow1, 129, kButtonHeight),
                     false);
    Button3 =
        button(g, "Button3", QStringLiteral("Stop"), QRect(4, kRow2, 66, kButtonHeight), false);
    Button4 =
        button(g, "Button4", QStringLiteral("Abort"), QRect(72, kRow2, 61, kButtonHeight), false);
    Label3 = label(g, "Label3", QStringLiteral("LSM degree"), QRect(6, kRow3, 88, kLineHeight));
    UpDown3 = upDown(g, "UpDown3", QRect(96, kRow3 - 1, 17, 21));
    Label13 = label(g, "Label13", QStringLiteral("7"), QRect(117, kRow3, 16, kLineHeight));
    CheckBox2 =
        checkBox(g, "CheckBox2", QStringLiteral("Animate:"), QRect(6, kRow4, 76, kLineHeight));
    Label14 = label(g, "Label14", QStringLiteral("50 ms/p"), QRect(84, kRow4, 50, kLineHeight));
    // Below the group's height of 94 until "Animate:" makes it 142 high.
    TrackBar2 = trackBar(g, "TrackBar2", QRect(3, 97, 131, 22));
    ProgressBar2 = progressBar(g, "ProgressBar2", QRect(6, 122, 125, 14));
}

void TForm1::createPseudoPhaseTab() {
    TabSheet4 = named(new QWidget, "TabSheet4");
    QWidget* tab = TabSheet4;
    PageControl1->addTab(tab, QStringLiteral("Pseudo-phase portait"));

    Label34 = bigLabel(tab, "Label34", QRect(640, 8, 400, 26), Qt::red);
    Label35 = bigLabel(tab, "Label35", QRect(640, 40, 400, 26), Qt::blue);
    GroupBox11 = groupBox(tab, "GroupBox11", QStringLiteral("Properties"), QRect(630, 76, 150, 84));
    CheckBox8 = checkBox(GroupBox11, "CheckBox8", QStringLiteral("Fat portait"),
                         QRect(8, 18, 136, kLineHeight));
    CheckBox9 = checkBox(GroupBox11, "CheckBox9", QStringLiteral("Fat red schedule"),
                         QRect(8, 38, 136, kLineHeight));
    CheckBox10 = checkBox(GroupBox11, "CheckBox10", QStringLiteral("Fat blue schedule"),
                          QRect(8, 58, 136, kLineHeight));
    GroupBox11->hide();

    Chart3 = chart(tab, "Chart3", 1.01, true);
    Label22 = bigLabel(Chart3, "Label22", QRect(220, 8, 400, 26));
    Label23 = bigLabel(Chart3, "Label23", QRect(10, 120, 400, 26));
    Chart10 = chart(tab, "Chart10", 1.01);
    Chart10->hide();

    ComboBox3 = comboBox(tab, "ComboBox3", 28, 0, kPanelWidth - 28);
    const int comboHeight = ComboBox3->height();
    Label9 = label(tab, "Label9", QStringLiteral("X - "), QRect(2, 0, 26, comboHeight));
    ComboBox4 = comboBox(tab, "ComboBox4", 28, comboHeight + kGap, kPanelWidth - 28);
    Label10 = label(tab, "Label10", QStringLiteral("Y - "),
                    QRect(2, comboHeight + kGap, 26, comboHeight));
    int y = ComboBox4->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(
        tab, GroupBox7, "GroupBox7", y,
        {{&RadioButton6, "RadioButton6", "LSM"}, {&RadioButton7, "RadioButton7", "Spline"}}, 0);

    GroupBox4 = groupBox(tab, "GroupBox4", QString(), QRect(0, y, kPanelWidth, 93));
    QWidget* g = GroupBox4;
    Button6 = button(g, "Button6", QStringLiteral("Construct"), QRect(4, kRow1, 129, kButtonHeight),
                     false);
    Button8 =
        button(g, "Button8", QStringLiteral("Stop"), QRect(4, kRow2, 66, kButtonHeight), false);
    Button7 =
        button(g, "Button7", QStringLiteral("Abort"), QRect(72, kRow2, 61, kButtonHeight), false);
    Label8 = label(g, "Label8", QStringLiteral("LSM degree"), QRect(6, kRow3, 88, kLineHeight));
    UpDown1 = upDown(g, "UpDown1", QRect(96, kRow3 - 1, 17, 21));
    Label15 = label(g, "Label15", QStringLiteral("7"), QRect(117, kRow3, 16, kLineHeight));
    CheckBox3 =
        checkBox(g, "CheckBox3", QStringLiteral("Animate"), QRect(6, kRow4, 76, kLineHeight));
    Label16 = label(g, "Label16", QStringLiteral("50 ms/p"), QRect(84, kRow4, 50, kLineHeight));
    // Below the group's height of 93 until "Animate" makes it 138 high.
    TrackBar3 = trackBar(g, "TrackBar3", QRect(3, 97, 131, 22));
    ProgressBar3 = progressBar(g, "ProgressBar3", QRect(6, 122, 125, 14));
}

void TForm1::createFiveSchedulesTab() {
    TabSheet5 = named(new QWidget, "TabSheet5");
    QWidget* tab = TabSheet5;
    PageControl1->addTab(tab, QStringLiteral("5 Schedules"));

    // The name and maximum labels lie between the panel and the charts (from 141 to 204);
    // with FiveChartsLeft at 139 the charts cover them.
    velkora::ClickLabel** pairs[5][2] = {{&Label6, &Label7},
                                         {&Label24, &Label25},
                                         {&Label26, &Label27},
                                         {&Label28, &Label29},
                                         {&Label30, &Label31}};
    const char* pairNames[5][2] = {{"Label6", "Label7"},
                                   {"Label24", "Label25"},
                                   {"Label26", "Label27"},
                                   {"Label28", "Label29"},
                                   {"Label30", "Label31"}};
    for (int k = 0; k < 5; ++k) {
        *pairs[k][0] = clickLabel(tab, pairNames[k][0], QRect(141, k * 60, 62, 22));
        *pairs[k][1] = clickLabel(tab, pairNames[k][1], QRect(141, k * 60 + 25, 62, 22));
    }
    QCustomPlot** charts[5] = {&Chart4, &Chart5, &Chart6, &Chart7, &Chart8};
    const char* chartNames[5] = {"Chart4", "Chart5", "Chart6", "Chart7", "Chart8"};
    for (int k = 0; k < 5; ++k) {
        *charts[k] = chart(tab, chartNames[k], 1.02);
        (*charts[k])->move(session.fiveChartsLeft, k == 0 ? -1 : k * 60);
    }

    QComboBox** combos[5] = {&ComboBox5, &ComboBox6, &ComboBox7, &ComboBox8, &ComboBox9};
    const char* comboNames[5] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9"};
    for (int k = 0; k < 5; ++k) *combos[k] = comboBox(tab, comboNames[k], 0, 27 * k, kPanelWidth);
    int y = ComboBox9->geometry().bottom() + 1 + kGap;
    y = smoothingGroup(tab, GroupBox8, "GroupBox8", y,
                       {{&RadioButton8, "RadioButton8", "No"},
                        {&RadioButton9, "RadioButton9", "LSM"},
                        {&RadioButton10, "RadioButton10", "Spline"}},
                       1);

    GroupBox9 = groupBox(tab, "GroupBox9", QString(), QRect(0, y, kPanelWidth, 140));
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

    Label20 = label(tab, "Label20", QStringLiteral("T= 0 s."), QRect(2, y, kPanelWidth - 2, 26));
    QFont font = Label20->font();
    font.setPixelSize(19);
    Label20->setFont(font);
}
