#include "views/column_summary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/parallel.h"

namespace velkora {

void ColumnSummary::clear() {
    levels_.clear();
    count_ = 0;
}

ColumnSummary::Extremes ColumnSummary::ofPoint(const Point* points, std::size_t i) {
    if (std::isfinite(points[i].x) && std::isfinite(points[i].y)) return {i, i, false};
    return {kNone, kNone, true};
}

// Ties keep the earlier point: the parts are taken in the order of their points.
void ColumnSummary::take(const Point* points, Extremes& into, const Extremes& part) {
    into.broken = into.broken || part.broken;
    if (part.low != kNone && (into.low == kNone || points[part.low].y < points[into.low].y))
        into.low = part.low;
    if (part.high != kNone && (into.high == kNone || points[part.high].y > points[into.high].y))
        into.high = part.high;
}

void ColumnSummary::extend(const Point* points, std::size_t n) {
    if (n < count_) clear();
    count_ = n;
    std::size_t below = n;  // the entries of the level below: at first the points themselves
    for (std::size_t k = 0; below >= kBlock; ++k) {
        const std::size_t blocks = below / kBlock;
        if (levels_.size() <= k) levels_.emplace_back();
        const std::size_t from = levels_[k].size();
        levels_[k].resize(blocks);
        const auto fill = [&](std::size_t first, std::size_t last) {
            for (std::size_t b = from + first; b < from + last; ++b) {
                Extremes e;
                for (std::size_t i = b * kBlock; i < (b + 1) * kBlock; ++i)
                    take(points, e, k == 0 ? ofPoint(points, i) : levels_[k - 1][i]);
                levels_[k][b] = e;
            }
        };
        constexpr std::size_t kBlocksPerPiece = 4096;
        forEachPiece(blocks - from, kBlocksPerPiece, fill);
        below = blocks;
    }
}

// Whole blocks where they fit, single points or smaller blocks at either end.
ColumnSummary::Extremes ColumnSummary::extremes(const Point* points, std::size_t first,
                                                std::size_t end) const {
    Extremes r;
    std::size_t lo = first, hi = end, size = 1;  // lo and hi are multiples of size
    for (std::size_t level = 0; lo < hi; ++level, size *= kBlock) {
        // level 0 reads the points, level k + 1 the blocks of levels_[k]
        const auto take = [&](std::size_t i) {
            ColumnSummary::take(points, r, level == 0 ? ofPoint(points, i) : levels_[level - 1][i]);
        };
        const std::size_t up = size * kBlock;
        const bool upper = level < levels_.size();
        while (lo < hi && (!upper || lo % up != 0 || lo + up > hi)) {
            take(lo / size);
            lo += size;
        }
        while (hi > lo && (hi % up != 0 || hi - up < lo)) {
            take(hi / size - 1);
            hi -= size;
        }
    }
    return r;
}

void ColumnSummary::reduce(const Point* points, std::size_t first, std::size_t end,
                           const PixelAxis& x, std::vector<Point>& out) const {
    if (!(x.scale > 0) || !std::isfinite(x.scale)) {
        out.insert(out.end(), points + first, points + end);
        return;
    }
    const auto column = [&](std::size_t i) { return std::floor(x.pixel(points[i].x)); };
    const auto keepAll = [&](std::size_t from, std::size_t to) {
        out.insert(out.end(), points + from, points + to);
    };
    for (std::size_t i = first; i < end;) {
        // The column's end: found by doubling steps, then halving, as its points are sorted.
        const double c = column(i);
        std::size_t lo = i + 1, hi = i + 1;
        if (!std::isnan(c)) {
            for (std::size_t step = 1; hi < end && column(hi) == c; step *= 2) {
                lo = hi + 1;
                hi = std::min(end, i + 2 * step);
            }
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (column(mid) == c)
                    lo = mid + 1;
                else
                    hi = mid;
            }
        }
        const std::size_t j = lo;
        const bool few = j - i <= kKeepAll;
        const Extremes e = few ? Extremes{} : extremes(points, i, j);
        if (few || e.broken) {
            keepAll(i, j);
        } else {
            // A neighbour beyond the column is clamped to its first or last point, kept anyway.
            std::array<std::size_t, 8> kept = {i,      e.low - 1,  e.low,      e.low + 1,
                                               e.high, e.high - 1, e.high + 1, j - 1};
            for (std::size_t& k : kept) k = std::clamp(k, i, j - 1);
            std::sort(kept.begin(), kept.end());
            const auto last = std::unique(kept.begin(), kept.end());
            for (auto k = kept.begin(); k != last; ++k) out.push_back(points[*k]);
        }
        i = j;
    }
}

}  // namespace velkora
