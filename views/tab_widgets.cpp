#include "views/tab_widgets.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include "views/controls.h"
#include "views/local_smoothing.h"
#include "views/qcustomplot_include.h"

namespace velkora::gui {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);  // labels show column names and values from files
    l->setGeometry(geometry);
    return l;
}

ClickLabel* clickLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = named(new ClickLabel(parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    QFont font = l->font();
    font.setPixelSize(kClickLabelPixels);
    l->setFont(font);
    return l;
}

QLabel* bigLabel(QWidget* parent, const char* name, const QRect& geometry, const QColor& colour) {
    QLabel* l = label(parent, name, QString(), geometry);
    QFont font = l->font();
    font.setPixelSize(19);
    l->setFont(font);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (colour.isValid()) setTextColour(l, colour);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    bool enabled) {
    auto* b = named(new QPushButton(text, parent), name);
    b->setGeometry(geometry);
    b->setEnabled(enabled);
    b->setAutoDefault(false);
    return b;
}

QPushButton* actionButton(QWidget* parent, const char* name, QAction* action,
                          const QRect& geometry) {
    QPushButton* b = button(parent, name, action->text(), geometry, action->isEnabled());
    // The button shows the action's hint (made plain where it is set); an action without one
    // gives no tool tip, rather than Qt's copy of its caption, which may look like markup.
    auto sync = [b, action] {
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
        b->setToolTip(action->statusTip().isEmpty() ? QString() : action->toolTip());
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

UpDown* upDown(QWidget* parent, const char* name, const QRect& geometry) {
    auto* u = named(new UpDown(parent), name);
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

namespace {

constexpr const char* kLocalProperty = "localSmoothing";

// A local control, marked so that the language switch finds it, with its English text.
template <class Widget>
Widget* localControl(Widget* widget, const QString& name, const char* what) {
    widget->setObjectName(name);
    widget->setProperty(kLocalProperty, QString::fromLatin1(what));
    return widget;
}

}  // namespace

// The designed buttons keep their column on the left; S-G, Mean and the window box take the
// right-hand column beside them, and "Smooth spline", too long for a column, the row below.
int smoothingGroup(QWidget* parent, QGroupBox*& group, const char* name, int y,
                   std::initializer_list<Radio> radios, int checked, LocalSmoothing& local) {
    group = named(new QGroupBox(QStringLiteral("Smoothing"), parent), name);
    auto* layout = new QGridLayout(group);
    // One row more than the designed group, and two columns: as low and as narrow as can be.
    layout->setContentsMargins(6, 0, 2, 1);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(0);
    int row = 0;
    for (const Radio& radio : radios) {
        *radio.member =
            named(new QRadioButton(QString::fromUtf8(radio.caption), group), radio.name);
        (*radio.member)->setChecked(row == checked);
        layout->addWidget(*radio.member, row++, 0);
    }
    const QString base = QString::fromLatin1(name);
    local.savitzkyGolay = localControl(new QRadioButton(QStringLiteral("S-G"), group),
                                       base + QStringLiteral("SG"), "sg");
    local.mean = localControl(new QRadioButton(QStringLiteral("Mean"), group),
                              base + QStringLiteral("Mean"), "mean");
    local.smoothSpline = localControl(new QRadioButton(QStringLiteral("Smooth spline"), group),
                                      base + QStringLiteral("SmoothSpline"), "spline");
    local.window = localControl(new WindowBox(group), base + QStringLiteral("Window"), "window");
    local.window->setRange(kMinSmoothingWindow, kMaxSmoothingWindow);
    local.window->setSingleStep(2);
    local.window->setValue(kDefaultSmoothingWindow);
    local.window->setEnabled(false);
    local.window->setToolTip(
        QStringLiteral("Window, samples (odd); GCV: by generalised "
                       "cross-validation"));
    layout->addWidget(local.savitzkyGolay, 0, 1);
    layout->addWidget(local.mean, 1, 1);
    layout->addWidget(local.window, 2, 1);
    layout->addWidget(local.smoothSpline, std::max(row, 3), 0, 1, 2);
    // The captions keep their whole width, in either language; the window box takes what is
    // left beside them.
    local.window->setMinimumWidth(0);
    local.window->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    local.window->setFixedHeight(local.mean->sizeHint().height());  // a row as high as a button's
    const int height = group->sizeHint().height();
    group->setGeometry(0, y, kPanelWidth, height);
    return y + height + kGap;
}

std::optional<Smoothing> LocalSmoothing::checked() const {
    if (savitzkyGolay->isChecked()) return Smoothing::SavitzkyGolay;
    if (mean->isChecked()) return Smoothing::Mean;
    if (smoothSpline->isChecked()) return Smoothing::SmoothSpline;
    return std::nullopt;
}

void LocalSmoothing::check(Smoothing kind) const {
    if (kind == Smoothing::SavitzkyGolay) savitzkyGolay->setChecked(true);
    if (kind == Smoothing::Mean) mean->setChecked(true);
    if (kind == Smoothing::SmoothSpline) smoothSpline->setChecked(true);
}

void LocalSmoothing::follow(Smoothing kind, bool choosable) const {
    const bool spline = kind == Smoothing::SmoothSpline;
    window->setMinimum(spline ? kCrossValidatedWindow : kMinSmoothingWindow);
    const QString gcv = window->property("gcvText").toString();
    window->setSpecialValueText(spline ? (gcv.isEmpty() ? QStringLiteral("GCV") : gcv) : QString());
    window->setEnabled(choosable && isLocal(kind));
}

void showLocalSmoothingTexts(QWidget* root, bool russian) {
    struct Texts {
        const char* what;
        QString english, russian;
    };
    const Texts texts[] = {
        {"sg", QStringLiteral("S-G"), QStringLiteral("С-Г")},
        {"mean", QStringLiteral("Mean"), QStringLiteral("Сред.")},
        {"spline", QStringLiteral("Smooth spline"), QStringLiteral("Сгл. сплайн")},
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString what = w->property(kLocalProperty).toString();
        if (what.isEmpty()) continue;
        for (const Texts& t : texts) {
            if (what != QLatin1String(t.what)) continue;
            const QString& text = russian ? t.russian : t.english;
            if (auto* button = qobject_cast<QRadioButton*>(w)) button->setText(text);
        }
        if (auto* box = qobject_cast<WindowBox*>(w)) {
            const QString gcv = russian ? QStringLiteral("ОПК") : QStringLiteral("GCV");
            box->setProperty("gcvText", gcv);
            if (!box->specialValueText().isEmpty()) box->setSpecialValueText(gcv);
            box->setToolTip(russian ? QStringLiteral("Окно, отсчётов (нечётное); ОПК: по "
                                                     "обобщённой перекрёстной проверке")
                                    : QStringLiteral("Window, samples (odd); GCV: by generalised "
                                                     "cross-validation"));
        }
    }
}

QCustomPlot* chart(QWidget* parent, const char* name, double limit, bool portrait) {
    auto* c = named(new QCustomPlot(parent), name);
    c->yAxis->setRange(-limit, limit);
    if (portrait)
        c->xAxis->setRange(-limit, limit);
    else
        c->xAxis->setRange(0, 1);
    c->setGeometry(portrait ? 139 : 138, 0, 400, 300);
    return c;
}

QTimer* timer(QObject* parent, const char* name, int interval) {
    auto* t = named(new QTimer(parent), name);
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(interval);
    return t;
}

void showColumnNames(QComboBox* selector, const QStringList& names, bool emptyFirst,
                     const std::vector<bool>& textColumns) {
    const QSignalBlocker blocker(selector);
    selector->clear();
    if (emptyFirst) selector->addItem(QString());
    selector->addItems(names);
    const int first = emptyFirst ? 1 : 0;
    auto* list = qobject_cast<QListView*>(selector->view());
    auto* model = qobject_cast<QStandardItemModel*>(selector->model());
    int shown = -1;
    for (int c = 0; c < static_cast<int>(names.size()); ++c) {
        const bool text = static_cast<std::size_t>(c) < textColumns.size() &&
                          textColumns[static_cast<std::size_t>(c)];
        if (!text && shown < 0) shown = c;
        if (!text || !list || !model) continue;
        // Hidden from the list, and passed over by the keys and the wheel.
        list->setRowHidden(first + c, true);
        model->item(first + c)->setEnabled(false);
    }
    selector->setCurrentIndex(emptyFirst ? 0 : std::max(shown, 0));
}

void bindConstruct(QPushButton* construct, ViewBoard& board, View view) {
    construct->setEnabled(board.constructEnabled(view));
    board.subscribe(
        [construct, &board, view] { construct->setEnabled(board.constructEnabled(view)); });
}

void applyEnabled(QWidget* widget, const std::optional<bool>& state) {
    if (state) widget->setEnabled(*state);
}

void applyEnabled(QAction* action, const std::optional<bool>& state) {
    if (state) action->setEnabled(*state);
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QString speedText(int position) {
    return QCoreApplication::translate("Animation", "%1 ms/p").arg(position);
}

void setFittingText(QLabel* label, const QString& text, QFont font) {
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    auto fits = [&] {
        const QRect needed = QFontMetrics(font).boundingRect(room, flags, text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    // One step smaller, down to a size still read: pixel sizes for the large labels, points
    // for the others.
    auto shrink = [&] {
        if (font.pixelSize() > 0) {
            if (font.pixelSize() <= 8) return false;
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            if (font.pointSizeF() <= 6) return false;
            font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        return true;
    };
    while (!fits() && shrink()) {
    }
    label->setFont(font);
    label->setText(text);
}

}  // namespace velkora::gui
