// The readout of a chart under the mouse: a thin crosshair and, in a box beside the cursor
// and on one line in the main window's status bar, the time there and each curve's value in
// its column's units; and the measuring
// cursors A and B with the figures between them. It draws on a layer of its own above the
// chart, so the designed drawing stays as it is.
#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "views/series.h"

class QCustomPlot;
class QCPItemStraightLine;
class QCPItemRect;
class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class QMouseEvent;

namespace velkora::gui {

class Chart;
class ChartSeries;

// A time as the readout writes it: a date and time as the time column writes them, seconds,
// or the sample number, as the units' key kind says. It is the one place that turns a time of
// the readout into text.
QString readoutTime(double time, const SeriesUnits& units);
// The time between two cursors: seconds with a time base, samples without.
QString readoutDuration(double duration, const SeriesUnits& units);
// A value in the column's units as the readout writes it.
QString readoutValue(double value);

// One line of the readout and its colour.
struct ReadoutLine {
    QString text;
    QColor colour;
};

class ChartReadout : public QObject {
  public:
    // A time chart reads values at the time under the cursor; a portrait the point of its
    // trajectory nearest to the cursor.
    enum class Kind { Time, Portrait };
    ChartReadout(Chart& chart, Kind kind);

    // Readouts that share their cursors (the five stacked charts): setting or removing a
    // cursor on one sets or removes it on all.
    static void link(const std::vector<ChartReadout*>& readouts);

    // What moving the mouse to the pixel shows; a pixel outside the plot area hides it.
    void hoverAt(const QPoint& pixel);
    void hide();
    // Cursor A (first) or B at the pixel, as a click or a Shift+click sets it.
    void setCursorAt(const QPoint& pixel, bool second);
    void removeCursors();

    // The lines the box shows now, empty while hidden.
    const std::vector<ReadoutLine>& lines() const { return lines_; }
    // The same as one text, a line each.
    QString text() const;
    // The same on one line, as the status bar shows it.
    QString statusText() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Channel;
    std::vector<Channel> channels() const;
    // Where the pixel lies as the cursors keep it: the drawn key on a time chart, the sample
    // of the nearest trajectory point on a portrait.
    std::optional<double> positionAt(const QPoint& pixel) const;
    // The key of the top curve's point nearest to the key, so that the readout and the
    // cursors stand on samples.
    double nearestKey(double key) const;
    void setCursor(int which, std::optional<double> at);
    void updateCursorLines();
    void updateBox();
    void showLines(const QPoint& pixel);
    QString joinedLines(const QString& separator) const;
    // Shows the readout in the main window's status bar, or takes it away from there.
    void updateStatusBar();
    QCPItemStraightLine* verticalLine(const QColor& colour);

    Chart& chart_;
    QCustomPlot* plot_;
    Kind kind_;
    QCPLayer* layer_;
    QCPItemStraightLine* crossX_;
    QCPItemStraightLine* crossY_;
    QCPItemRect* frame_;  // behind the box's lines
    QCPItemTracer* nearest_;
    std::array<QCPItemStraightLine*, 2> cursorLines_{};
    std::array<QCPItemTracer*, 2> cursorDots_{};
    std::vector<QCPItemText*> box_;
    std::optional<double> hover_;
    std::array<std::optional<double>, 2> cursors_;
    std::optional<QPoint> lastPixel_;
    QPoint pressedAt_;
    std::vector<ChartReadout*> linked_;
    std::vector<ReadoutLine> lines_;
    QString shownInStatus_;  // what this readout put in the status bar
};

}  // namespace velkora::gui
