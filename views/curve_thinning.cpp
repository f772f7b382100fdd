#include "views/curve_thinning.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

#include "numerics/parallel.h"

namespace velkora {

Point gapBefore(const Point& resume) {
    return {resume.x, std::numeric_limits<double>::quiet_NaN()};
}

bool isGap(const Point& p) { return std::isnan(p.y); }

// --- LinePainting

namespace {

// Cuts the segment a-b down to the rectangle [left, right] x [top, bottom]; false when it
// misses the rectangle.
bool clipSegment(double& ax, double& ay, double& bx, double& by, double left, double top,
                 double right, double bottom) {
    const double dx = bx - ax, dy = by - ay;
    double from = 0, to = 1;
    const double edges[4][2] = {
        {-dx, ax - left}, {dx, right - ax}, {-dy, ay - top}, {dy, bottom - ay}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0) return false;
        } else if (p < 0) {
            from = std::max(from, q / p);
        } else {
            to = std::min(to, q / p);
        }
    }
    if (from > to) return false;
    bx = ax + to * dx;
    by = ay + to * dy;
    ax += from * dx;
    ay += from * dy;
    return true;
}

}  // namespace

void LinePainting::moveTo(double x, double y) {
    *this = LinePainting(left_, top_, right_, bottom_);
    x_ = x;
    y_ = y;
}

LinePainting::Step LinePainting::lineTo(double x, double y) {
    double ax = x_, ay = y_, bx = x, by = y;
    const auto within = [this](double px, double py) {
        return px >= left_ && px <= right_ && py >= top_ && py <= bottom_;
    };
    Step step;
    if ((within(ax, ay) && within(bx, by)) ||
        clipSegment(ax, ay, bx, by, left_, top_, right_, bottom_)) {
        step.run = segment(ax, ay, bx, by);
        step.moved = step.run || std::fabs(x - x_) + std::fabs(y - y_) >= 1;
    } else {
        step.moved = step.outside = true;
    }
    if (step.moved) {
        x_ = x;
        y_ = y;
    }
    return step;
}

std::optional<LinePainting::Run> LinePainting::segment(double ax, double ay, double bx, double by) {
    const auto fixed = [](double c) { return static_cast<std::int64_t>(c * 64); };
    const std::int64_t x1 = fixed(ax), y1 = fixed(ay), x2 = fixed(bx), y2 = fixed(by);
    const bool steep = std::llabs(x2 - x1) < std::llabs(y2 - y1);
    std::int64_t u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
    std::int64_t u2 = steep ? y2 : x2, v2 = steep ? x2 : y2;
    if (u1 == u2) return std::nullopt;
    const bool backwards = u1 > u2;
    if (backwards) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    const Direction direction = steep ? (backwards ? kUp : kDown) : (backwards ? kLeft : kRight);

    // Turning back along the same axis, the painter starts half a pixel early, unless that
    // would start it beside the pixel the line came from.
    const bool turnsBack = direction_ != kNone && direction_ != direction &&
                           (direction_ == kUp || direction_ == kDown) == steep;
    if (turnsBack && !backwards) u1 -= 32;
    if (turnsBack && backwards) u2 += 32;
    std::int64_t first = (u1 + 32) >> 6, end = (u2 + 32) >> 6;
    if (turnsBack && !backwards && hasLast_ && (steep ? lastY_ : lastX_) == first + 1) ++first;
    if (first == end) return std::nullopt;
    // The step across per pixel along, in 1/65536 pixel; a 32-bit division where it fits,
    // the same quotient sooner.
    const std::int64_t dv = v2 - v1, du = u2 - u1;
    const std::int64_t step =
        std::llabs(dv) <= 0x7fff && du <= 0x7fffffff
            ? static_cast<std::int32_t>(dv * 65536) / static_cast<std::int32_t>(du)
            : dv * 65536 / du;
    std::int64_t v = v1 * 1024 - (turnsBack && !backwards ? step >> 1 : 0);
    v += (first * 64 + (step > 0 ? 32 : 0) - u1) * step >> 6;

    // The first and last pixel in the order of painting.
    const auto pixelAt = [steep](std::int64_t u, std::int64_t vv) {
        return steep ? std::pair{vv >> 16, u} : std::pair{u, vv >> 16};
    };
    auto firstPixel = pixelAt(first, v);
    auto lastPixel = pixelAt(end - 1, v + (end - first - 1) * step);
    if (backwards) std::swap(firstPixel, lastPixel);
    const bool axisAligned = std::llabs(step) < (1 << 14);
    if (hasLast_) {
        const std::int64_t dx = lastX_ - firstPixel.first, dy = lastY_ - firstPixel.second;
        if (dx == 0 && dy == 0) {
            // The line's last pixel: not painted twice.
            if (backwards) {
                --end;
            } else {
                ++first;
                v += step;
            }
        } else if (direction_ != direction &&
                   ((axisAligned && axisAligned_ && dx != 0 && dy != 0) || std::llabs(dx) > 1 ||
                    std::llabs(dy) > 1)) {
            // A turn that would leave a hole: one pixel more at the start.
            if (backwards) {
                ++end;
            } else {
                --first;
                v -= step;
            }
        } else if (direction_ == direction && std::llabs(dx) <= 1 && std::llabs(dy) > 1) {
            v += step >> 1;
            lastPixel =
                backwards ? pixelAt(first, v) : pixelAt(end - 1, v + (end - first - 1) * step);
        }
    }
    direction_ = direction;
    axisAligned_ = axisAligned;
    hasLast_ = true;
    lastX_ = lastPixel.first;
    lastY_ = lastPixel.second;
    // One pixel at least, also where the rules above left none.
    return Run{steep, first, std::max(end, first + 1), v, step};
}

// --- CurveThinner

CurveThinner::CurveThinner(const PixelGrid& grid) : grid_(grid) {
    const std::size_t pixels = static_cast<std::size_t>(std::max(grid.width, 0)) *
                               static_cast<std::size_t>(std::max(grid.height, 0));
    painted_[0].assign(pixels / 64 + 1, 0);
    painted_[1].assign(pixels / 64 + 1, 0);
    const double margin = std::max(1.0, 0.75 * grid.lineWidth);
    whole_ = LinePainting(grid.left - margin, grid.top - margin, grid.left + grid.width + margin,
                          grid.top + grid.height + margin);
}

void CurveThinner::add(const Point& p, std::vector<Point>& out) {
    const double column = grid_.x.pixel(p.x), row = grid_.y.pixel(p.y);
    if (!std::isfinite(column) || !std::isfinite(row)) {
        started_ = false;
        return;
    }
    if (!started_) {
        if (anyOut_) out.push_back(gapBefore(p));
        out.push_back(p);
        anyOut_ = started_ = lineDown_ = inStep_ = true;
        whole_.moveTo(column, row);
        start_ = p;
        return;
    }
    const LinePainting::Step step = whole_.lineTo(column, row);
    if (step.run) {
        if (lineDown_ && inStep_) {
            // The thinned line is painted as the whole one: one walk over the pixels.
            if (paintNew(*step.run))
                out.push_back(p);
            else
                lineDown_ = false;
        } else if (paintsNewPixel(*step.run)) {
            if (!lineDown_) {
                out.push_back(gapBefore(start_));
                out.push_back(start_);
                thinned_ = whole_;
                thinned_.moveTo(grid_.x.pixel(start_.x), grid_.y.pixel(start_.y));
            }
            out.push_back(p);
            if (const auto drawn = thinned_.lineTo(column, row).run) paint(*drawn);
            inStep_ = thinned_ == whole_;
            lineDown_ = true;
        } else {
            lineDown_ = false;  // all painted already: left out
        }
    } else if (step.outside) {
        lineDown_ = false;  // out of sight: left out
    } else if (step.moved && lineDown_) {
        out.push_back(p);  // paints nothing but moves the line on
        if (!inStep_) {
            thinned_.lineTo(column, row);
            inStep_ = thinned_ == whole_;
        }
    }
    // A segment that neither paints nor moves the line on is passed over by the painter too.
    if (step.moved) start_ = p;
}

void CurveThinner::add(const Point* points, std::size_t n, std::vector<Point>& out) {
    // More parts than cores: a part's cost follows its pixels, not its points (the later
    // loops of a growing spiral are longer), and the threads take the parts as they get free.
    constexpr std::size_t kPart = 1 << 16, kLeadIn = 64, kMostParts = 48;
    const std::size_t parts = std::min(n / kPart, kMostParts);
    if (parts < 2) {
        for (std::size_t i = 0; i < n; ++i) add(points[i], out);
        return;
    }
    const auto bound = [&](std::size_t k) { return n * k / parts; };

    // First each part alone, the first part by this thinner. A later part first takes the
    // points just before it (painted by the part before), so that its painter starts as the
    // whole line's would. Each thread works on a thinner and an output of its own and puts
    // them here when done: what it writes at every point shares no cache line with another.
    std::vector<CurveThinner> alone(parts - 1, CurveThinner(PixelGrid{}));
    std::vector<std::vector<Point>> aloneOut(parts - 1);
    forEachPiece(parts, 1, [&](std::size_t k, std::size_t) {
        if (k == 0) {
            for (std::size_t i = 0; i < bound(1); ++i) add(points[i], out);
            return;
        }
        CurveThinner t(grid_);
        std::vector<Point> leadIn, thinned;
        for (std::size_t i = bound(k) - kLeadIn; i < bound(k); ++i) t.add(points[i], leadIn);
        t.lineDown_ = false;
        for (std::size_t i = bound(k); i < bound(k + 1); ++i) t.add(points[i], thinned);
        alone[k - 1] = std::move(t);
        aloneOut[k - 1] = std::move(thinned);
    });

    // Then each later part leaves out what the parts before it painted: its thinner starts
    // from their pixels, gathered in pieces of the pixel maps side by side.
    std::vector<CurveThinner> after(parts - 1, CurveThinner(PixelGrid{}));
    forEachPiece(parts - 1, 1, [&](std::size_t k, std::size_t) {
        after[k] = CurveThinner(grid_);
        after[k].anyOut_ = true;
    });
    constexpr std::size_t kWordsPerPiece = 4096;
    forEachPiece(painted_[0].size(), kWordsPerPiece, [&](std::size_t first, std::size_t last) {
        for (int m = 0; m < 2; ++m)
            for (std::size_t k = 0; k + 1 < parts; ++k)
                for (std::size_t w = first; w < last; ++w) {
                    after[k].painted_[m][w] = painted_[m][w];
                    painted_[m][w] |= alone[k].painted_[m][w];
                }
    });
    std::vector<std::vector<Point>> afterOut(parts - 1);
    forEachPiece(parts - 1, 1, [&](std::size_t k, std::size_t) {
        CurveThinner t = std::move(after[k]);
        std::vector<Point> thinned;
        for (const Point& p : aloneOut[k]) t.add(p, thinned);
        afterOut[k] = std::move(thinned);
    });
    std::size_t total = out.size();
    for (const std::vector<Point>& o : afterOut) total += o.size();
    out.reserve(total);
    for (const std::vector<Point>& o : afterOut) out.insert(out.end(), o.begin(), o.end());

    const CurveThinner& last = alone.back();
    whole_ = last.whole_;
    started_ = last.started_;
    start_ = last.start_;
    anyOut_ = true;
    lineDown_ = inStep_ = false;  // the thinned line goes on after a gap
}

template <class F>
void CurveThinner::forEachPixel(const LinePainting::Run& run, int spread, F f) const {
    const bool steep = run.steep;
    const std::int64_t uLow = steep ? grid_.top : grid_.left;
    const std::int64_t uCount = steep ? grid_.height : grid_.width;
    const std::int64_t vLow = steep ? grid_.left : grid_.top;
    const std::int64_t vCount = steep ? grid_.width : grid_.height;
    const std::int64_t width = grid_.lineWidth + 2 * spread;
    const std::int64_t from = std::max(run.from - spread, uLow);
    const std::int64_t to = std::min(run.to + spread, uLow + uCount);
    // A wider line covers lineWidth pixels across, centred on the one-pixel line.
    std::int64_t v = run.v0 + (from - run.from) * run.step + (1 - grid_.lineWidth) * 32768;
    for (std::int64_t u = from - uLow; u < to - uLow; ++u, v += run.step) {
        const std::int64_t v0 = (v >> 16) - vLow - spread;
        for (std::int64_t k = std::max<std::int64_t>(0, -v0); k < width && v0 + k < vCount; ++k)
            if (!f(static_cast<std::size_t>((v0 + k) * uCount + u),
                   static_cast<std::size_t>(u * vCount + v0 + k)))
                return;
    }
}

namespace {

bool isSet(const std::vector<std::uint64_t>& bits, std::size_t i) {
    return (bits[i >> 6] >> (i & 63)) & 1;
}

void set(std::vector<std::uint64_t>& bits, std::size_t i) {
    bits[i >> 6] |= std::uint64_t{1} << (i & 63);
}

}  // namespace

bool CurveThinner::paintsNewPixel(const LinePainting::Run& run) const {
    const std::vector<std::uint64_t>& along = painted_[run.steep];
    bool fresh = false;
    forEachPixel(run, wideSpread(), [&](std::size_t i, std::size_t) {
        fresh = !isSet(along, i);
        return !fresh;
    });
    return fresh;
}

void CurveThinner::paint(const LinePainting::Run& run) {
    std::vector<std::uint64_t>& along = painted_[run.steep];
    std::vector<std::uint64_t>& across = painted_[!run.steep];
    forEachPixel(run, 0, [&](std::size_t i, std::size_t j) {
        set(along, i);
        set(across, j);
        return true;
    });
}

bool CurveThinner::paintNew(const LinePainting::Run& run) {
    if (wideSpread() > 0) {
        if (!paintsNewPixel(run)) return false;
        paint(run);
        return true;
    }
    std::vector<std::uint64_t>& along = painted_[run.steep];
    std::vector<std::uint64_t>& across = painted_[!run.steep];
    bool fresh = false;
    forEachPixel(run, 0, [&](std::size_t i, std::size_t j) {
        if (!isSet(along, i)) {
            fresh = true;
            set(along, i);
            set(across, j);
        }
        return true;
    });
    return fresh;
}

}  // namespace velkora
