// Curves that a chart draws by asking for their points where it shows them, instead of holding
// every point: a layer keeps its model (the column itself, a smoothing's values at the samples,
// a spline's coefficients) and the chart evaluates it for the pixels in view.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "views/curve_thinning.h"
#include "views/series.h"

namespace velkora {

class CurveModel {
  public:
    virtual ~CurveModel() = default;
    virtual std::size_t size() const = 0;
    virtual Point point(std::size_t k) const = 0;
    // The points of the lowest and the highest y among first..end-1 (first < end).
    virtual std::pair<std::size_t, std::size_t> extremes(std::size_t first, std::size_t end) const;
    // Whether x rises from each point to the next, as on a time chart.
    virtual bool risesInX() const { return true; }
    // False when a point may have a y that is not a number, where the line lifts.
    virtual bool unbroken() const { return true; }
    // Writes points first..first+n-1 to out, a long stretch in pieces side by side.
    void fill(std::size_t first, std::size_t n, Point* out) const;
};

// What a series holds of a curve: stretches of its points, one after another (an animation
// adds a stretch a tick), drawn as one line.
class CurveStretches {
  public:
    bool empty() const { return stretches_.empty(); }
    std::size_t size() const { return size_; }
    const CurveModel* model() const { return model_.get(); }
    // False when the stretch is of another curve than those before, which a series then holds
    // as points instead.
    bool append(const std::shared_ptr<const CurveModel>& model, std::size_t first, std::size_t end);
    void clear();

    // Point i of those held.
    Point operator[](std::size_t i) const;
    // Writes points i..i+n-1 of those held to out.
    void fill(std::size_t i, std::size_t n, Point* out) const;
    // The first point held whose x is at least x; the points rise in x.
    std::size_t firstFrom(double x) const;
    // The points of the lowest and the highest y among i..end-1 of those held (i < end).
    std::pair<std::size_t, std::size_t> extremes(std::size_t i, std::size_t end) const;

  private:
    struct Stretch {
        std::size_t first, end;  // the curve's points first..end-1
        std::size_t before;      // the points held before the stretch
    };
    // The stretch that holds point i.
    const Stretch& stretchOf(std::size_t i) const;

    std::shared_ptr<const CurveModel> model_;
    std::vector<Stretch> stretches_;
    std::size_t size_ = 0;
};

// Up to this many points every point is thinned.
inline constexpr std::size_t kThinEveryPointUpTo = std::size_t{1} << 24;

// Thins points first..end-1 of a curve for the thinner's pixels, appending to out what the
// chart needs. Up to everyPointUpTo points (and for a curve that does not rise in x, or may
// lift its line) every point is evaluated and thinned, a piece at a time, which paints what the
// whole curve paints to the pixel. Beyond, where many points fall on each pixel column, only a
// few points of each column are: its first, lowest, highest and last and their neighbours,
// which paint the stretch of rows the column's points cover; the time this takes follows the
// pixels, not the points.
void thinStretches(const CurveStretches& points, std::size_t first, std::size_t end, bool risesInX,
                   CurveThinner& thinner, std::vector<Point>& out,
                   std::size_t everyPointUpTo = kThinEveryPointUpTo);

}  // namespace velkora
