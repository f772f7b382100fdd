#include "views/curve_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/parallel.h"
#include "views/column_summary.h"

namespace velkora {

namespace {

// Points evaluated side by side in one piece.
constexpr std::size_t kFillPiece = std::size_t{1} << 16;
// Points evaluated and thinned at a time where every point is thinned.
constexpr std::size_t kThinPiece = std::size_t{1} << 22;

}  // namespace

// --- CurveModel

std::pair<std::size_t, std::size_t> CurveModel::extremes(std::size_t first, std::size_t end) const {
    std::size_t low = first, high = first;
    double lowY = point(first).y, highY = lowY;
    for (std::size_t k = first + 1; k < end; ++k) {
        const double y = point(k).y;
        if (y < lowY) lowY = y, low = k;
        if (y > highY) highY = y, high = k;
    }
    return {low, high};
}

void CurveModel::fill(std::size_t first, std::size_t n, Point* out) const {
    forEachPiece(n, kFillPiece, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) out[i] = point(first + i);
    });
}

// --- Series

void Series::addCurve(const std::shared_ptr<const CurveModel>& curve, std::size_t first,
                      std::size_t end) {
    if (end > first) addPoints(end - first, [&](std::size_t i) { return curve->point(first + i); });
}

// --- CurveStretches

bool CurveStretches::append(const std::shared_ptr<const CurveModel>& model, std::size_t first,
                            std::size_t end) {
    if (model_ && model_ != model) return false;
    model_ = model;
    if (end <= first) return true;
    if (!stretches_.empty() && stretches_.back().end == first)
        stretches_.back().end = end;
    else
        stretches_.push_back({first, end, size_});
    size_ += end - first;
    return true;
}

void CurveStretches::clear() { *this = CurveStretches(); }

const CurveStretches::Stretch& CurveStretches::stretchOf(std::size_t i) const {
    const auto after =
        std::upper_bound(stretches_.begin(), stretches_.end(), i,
                         [](std::size_t at, const Stretch& s) { return at < s.before; });
    return *std::prev(after);
}

Point CurveStretches::operator[](std::size_t i) const {
    const Stretch& s = stretchOf(i);
    return model_->point(s.first + (i - s.before));
}

void CurveStretches::fill(std::size_t i, std::size_t n, Point* out) const {
    while (n > 0) {
        const Stretch& s = stretchOf(i);
        const std::size_t from = s.first + (i - s.before);
        const std::size_t m = std::min(n, s.end - from);
        model_->fill(from, m, out);
        i += m;
        out += m;
        n -= m;
    }
}

std::size_t CurveStretches::firstFrom(double x) const {
    std::size_t lo = 0, hi = size_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if ((*this)[mid].x < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::pair<std::size_t, std::size_t> CurveStretches::extremes(std::size_t i, std::size_t end) const {
    std::size_t low = i, high = i;
    double lowY = HUGE_VAL, highY = -HUGE_VAL;
    while (i < end) {
        const Stretch& s = stretchOf(i);
        const std::size_t from = s.first + (i - s.before);
        const std::size_t to = std::min(s.end, from + (end - i));
        const auto [l, h] = model_->extremes(from, to);
        const double ly = model_->point(l).y, hy = model_->point(h).y;
        if (ly < lowY) lowY = ly, low = s.before + (l - s.first);
        if (hy > highY) highY = hy, high = s.before + (h - s.first);
        i += to - from;
    }
    return {low, high};
}

// --- Thinning from the model

namespace {

void thinEveryPoint(const CurveStretches& points, std::size_t first, std::size_t end,
                    CurveThinner& thinner, std::vector<Point>& out) {
    std::vector<Point> piece;
    for (std::size_t i = first; i < end; i += kThinPiece) {
        const std::size_t n = std::min(kThinPiece, end - i);
        piece.resize(n);
        points.fill(i, n, piece.data());
        thinner.add(piece.data(), n, out);
    }
}

// The points a pixel column keeps, as the column summary of points held (ColumnSummary)
// keeps them, so that a curve drawn from its model paints what the same points held do: a
// column of few points keeps them all; a longer one its first and last point, its lowest and
// highest and the points on either side of those two (ties keep the earlier point).
constexpr std::size_t kPicks = 8;

void thinByColumns(const CurveStretches& points, std::size_t first, std::size_t end,
                   double firstColumn, std::size_t columns, CurveThinner& thinner,
                   std::vector<Point>& out) {
    const PixelAxis& axis = thinner.grid().x;
    // starts[c]: the first point of column c (or of a later one where c holds none).
    std::vector<std::size_t> starts(columns + 1, end);
    starts[0] = first;
    forEachPiece(columns - 1, 64, [&](std::size_t from, std::size_t to) {
        for (std::size_t c = from + 1; c < to + 1; ++c) {
            const double column = firstColumn + static_cast<double>(c);
            std::size_t lo = first, hi = end;
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (std::floor(axis.pixel(points[mid].x)) < column)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            starts[c] = lo;
        }
    });
    std::vector<std::vector<Point>> kept(columns);
    forEachPiece(columns, 16, [&](std::size_t from, std::size_t to) {
        for (std::size_t c = from; c < to; ++c) {
            const std::size_t a = starts[c], b = starts[c + 1];
            if (a >= b) continue;
            if (b - a <= ColumnSummary::kKeepAll) {
                kept[c].resize(b - a);
                points.fill(a, b - a, kept[c].data());
                continue;
            }
            const auto [low, high] = points.extremes(a, b);
            const auto before = [a](std::size_t i) { return i > a ? i - 1 : a; };
            std::array<std::size_t, kPicks> p{a,    before(low),  low,      low + 1,
                                              high, before(high), high + 1, b - 1};
            for (std::size_t& i : p) i = std::min(i, b - 1);
            std::sort(p.begin(), p.end());
            const auto last = std::unique(p.begin(), p.end());
            for (auto i = p.begin(); i != last; ++i) kept[c].push_back(points[*i]);
        }
    });
    std::vector<Point> summary;
    summary.reserve(kPicks * columns);
    for (const std::vector<Point>& k : kept) summary.insert(summary.end(), k.begin(), k.end());
    thinner.add(summary.data(), summary.size(), out);
}

}  // namespace

void thinStretches(const CurveStretches& points, std::size_t first, std::size_t end, bool risesInX,
                   CurveThinner& thinner, std::vector<Point>& out, std::size_t everyPointUpTo) {
    if (end <= first) return;
    const PixelAxis& axis = thinner.grid().x;
    if (end - first > everyPointUpTo && risesInX && axis.scale > 0 && points.model()->unbroken()) {
        const double firstColumn = std::floor(axis.pixel(points[first].x));
        const double lastColumn = std::floor(axis.pixel(points[end - 1].x));
        const double columns = lastColumn - firstColumn + 1;
        if (std::isfinite(columns) && columns <= static_cast<double>(end - first))
            return thinByColumns(points, first, end, firstColumn, static_cast<std::size_t>(columns),
                                 thinner, out);
    }
    thinEveryPoint(points, first, end, thinner, out);
}

}  // namespace velkora
