// The ends of a portrait's trajectory: a small circle at its first point and a filled square
// at its last drawn point, so that the way a spiral turns can be read. They are drawn from the
// series' points whenever the chart paints, so they follow an animation, a zoom and a picture
// of another size, and leave the trajectory's own drawing as it is.
#pragma once

#include <QColor>

#include "views/qcustomplot_include.h"

namespace velkora::gui {

class ChartSeries;

class TrajectoryEnds : public QCPLayerable {
  public:
    static constexpr int kStartRadius = 4;  // pixels
    static constexpr int kEndSide = 7;      // pixels
    static inline const QColor kStartColour{0x00, 0x90, 0x00};
    static inline const QColor kEndColour{0x00, 0x00, 0x00};

    TrajectoryEnds(QCustomPlot* plot, const ChartSeries& trajectory);

  protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

  private:
    const ChartSeries& trajectory_;
};

}  // namespace velkora::gui
