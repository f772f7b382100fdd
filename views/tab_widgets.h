// Making the tabs' designed controls: each under its designed name, with the designed
// geometry and initial state. The left-hand panels are laid out with fixed geometry, 137
// pixels wide; inside the button groups the lower rows (track bar, progress bar) lie below the
// group's height until "Animate" makes the group taller, and the group clips them meanwhile.
#pragma once

#include <QColor>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/schedule_curve.h"
#include "views/view_board.h"

class QAction;
class QCheckBox;
class QComboBox;
class QCustomPlot;
class QGroupBox;
class QFont;
class QLabel;
class QObject;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

namespace velkora {
class ClickLabel;
class UpDown;
class WindowBox;
}  // namespace velkora

namespace velkora::gui {

inline constexpr int kPanelWidth = 137;
inline constexpr int kGap = 4;
// The font height of the labels that clickLabel makes.
inline constexpr int kClickLabelPixels = 17;
// Rows of the button groups, in pixels from the group's top.
inline constexpr int kRow1 = 4, kRow2 = 29, kRow3 = 56, kRow4 = 76;
inline constexpr int kButtonHeight = 24;
inline constexpr int kLineHeight = 18;
// The "Animate" box has the fourth row to itself; the speed label stands right of the track bar,
// with room for "100 ms/p" clear of the group's frame in either language.
inline constexpr int kAnimateLeft = 4, kAnimateWidth = 129;
inline constexpr int kTrackBarLeft = 3, kTrackBarWidth = 71, kTrackBarHeight = 22;
inline constexpr int kSpeedLabelLeft = 77, kSpeedLabelWidth = 56;
// The track bar at the given top of its group and the speed label beside it.
inline QRect trackBarRect(int top) { return {kTrackBarLeft, top, kTrackBarWidth, kTrackBarHeight}; }
inline QRect speedLabelRect(int trackBarTop) {
    return {kSpeedLabelLeft, trackBarTop + 2, kSpeedLabelWidth, kLineHeight};
}
// The grey of a disabled degree's captions.
inline const QColor kDegreeGrey{0x80, 0x80, 0x80};

template <typename Object>
Object* named(Object* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
// A label whose click is reported (the 5 Schedules' name and maximum labels), 17 px high.
ClickLabel* clickLabel(QWidget* parent, const char* name, const QRect& geometry);
// A label drawn over a chart or beside it: 19 px high, transparent to the mouse so that the
// chart under it keeps its zoom and context menu.
QLabel* bigLabel(QWidget* parent, const char* name, const QRect& geometry,
                 const QColor& colour = QColor());
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    bool enabled = true);
// A button bound to an action: it shows the action's caption and enabled state, and a click
// triggers the action.
QPushButton* actionButton(QWidget* parent, const char* name, QAction* action,
                          const QRect& geometry);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QComboBox* comboBox(QWidget* parent, const char* name, int x, int y, int width);
// 1 to 100, at 50, without tick marks.
QSlider* trackBar(QWidget* parent, const char* name, const QRect& geometry);
QProgressBar* progressBar(QWidget* parent, const char* name, const QRect& geometry);
// The LSM degree: 1 to 10, at 7.
UpDown* upDown(QWidget* parent, const char* name, const QRect& geometry);
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title, const QRect& geometry);

// A "Smoothing" group at height y: its radio buttons one under the other, the `checked` one
// checked. The group is as high as its buttons need; returns the y below it.
struct Radio {
    QRadioButton** member;
    const char* name;
    const char* caption;
};
int smoothingGroup(QWidget* parent, QGroupBox*& group, const char* name, int y,
                   std::initializer_list<Radio> radios, int checked);

// The local smoothings' three buttons beside and under a smoothing group's designed ones, and
// the window box, which is enabled only while a local kind is checked.
struct LocalSmoothing {
    QRadioButton* savitzkyGolay = nullptr;  // "S-G"
    QRadioButton* mean = nullptr;           // "Mean"
    QRadioButton* smoothSpline = nullptr;   // "Smooth spline"
    WindowBox* window = nullptr;

    // The local kind checked, if one is.
    std::optional<Smoothing> checked() const;
    // Checks the kind's button (a local kind's).
    void check(Smoothing kind) const;
    std::array<QRadioButton*, 3> buttons() const { return {savitzkyGolay, mean, smoothSpline}; }
    // chosen(kind) runs when a local button becomes checked.
    template <class Chosen>
    void onChosen(QObject* context, Chosen chosen) const;
    // The window box as the checked kind has it: enabled for a local kind while the smoothing
    // can be chosen; its least window 1, shown "GCV", for the smoothing spline, else 3.
    void follow(Smoothing kind, bool choosable) const;
};
// A smoothing group with the designed buttons and the local ones (named after the group:
// GroupBox5SG, GroupBox5Mean, GroupBox5SmoothSpline, GroupBox5Window).
int smoothingGroup(QWidget* parent, QGroupBox*& group, const char* name, int y,
                   std::initializer_list<Radio> radios, int checked, LocalSmoothing& local);
// The texts of every local smoothing control under root, in English or in Russian.
void showLocalSmoothingTexts(QWidget* root, bool russian);

// A chart with its value axis fixed at -limit..limit; a portrait's key axis too, a time
// chart's at 0..1.
QCustomPlot* chart(QWidget* parent, const char* name, double limit, bool portrait = false);
// A precise timer, stopped.
QTimer* timer(QObject* parent, const char* name, int interval);

// The selector lists the column names, the first entry selected; emptyFirst puts an empty
// entry (no column) before them. Its handlers do not run. The entries of text columns
// (textColumns[c] true) are hidden and cannot be chosen: they hold no number to draw, and every
// other entry keeps the index of its column, as the project record counts them.
void showColumnNames(QComboBox* selector, const QStringList& names, bool emptyFirst = false,
                     const std::vector<bool>& textColumns = {});
// The button follows the view's Construct on the board.
void bindConstruct(QPushButton* construct, ViewBoard& board, View view);

// Sets the enabled state when the step decided one.
void applyEnabled(QWidget* widget, const std::optional<bool>& state);
void applyEnabled(QAction* action, const std::optional<bool>& state);
void setTextColour(QLabel* label, const QColor& colour);
// Sets a label's text in the given font, or in a smaller one where the text (a number of twenty
// digits) would be wider than the label or, wrapped, its lines taller: the label keeps its
// designed size and the text stays whole.
void setFittingText(QLabel* label, const QString& text, QFont font);
inline QString qText(const std::string& text) { return QString::fromStdString(text); }
// The speed label's text for the track bar's position: "50 ms/p", in the interface's language.
QString speedText(int position);

template <class Chosen>
void LocalSmoothing::onChosen(QObject* context, Chosen chosen) const {
    const std::pair<QRadioButton*, Smoothing> kinds[] = {{savitzkyGolay, Smoothing::SavitzkyGolay},
                                                         {mean, Smoothing::Mean},
                                                         {smoothSpline, Smoothing::SmoothSpline}};
    for (const auto& entry : kinds) {
        const Smoothing kind = entry.second;
        QObject::connect(entry.first, &QAbstractButton::toggled, context, [chosen, kind](bool on) {
            if (on) chosen(kind);
        });
    }
}

}  // namespace velkora::gui
