// A series that only records what it is given, so that tests can check a view's drawing
// point by point without a window.
#pragma once

#include <vector>

#include "views/series.h"

namespace velkora {

class RecordingSeries final : public Series {
  public:
    void clear() override {
        points.clear();
        ++clearCount;
    }
    void setTitle(const std::string& t) override { title_ = t; }
    std::string title() const override { return title_; }
    void add(double x, double y) override { points.push_back({x, y}); }
    void setLineWidth(int width) override { lineWidth = width; }
    void setUnits(const SeriesUnits& u) override { units = u; }
    std::size_t count() const override { return points.size(); }

    std::vector<Point> points;
    int lineWidth = 1;
    SeriesUnits units;
    int clearCount = 0;

  private:
    std::string title_ = " ";
};

}  // namespace velkora
