#include "numerics/spline.h"

#include <algorithm>
#include <limits>

#include "numerics/vkd.h"

namespace velkora {
namespace detail {

void System_3D(const std::vector<double>& a, std::vector<double>& b, const std::vector<double>& c,
               std::vector<double>& rhs) {
    if (rhs.size() < 3) return;  // no interior row: nothing to solve
    const std::size_t n = rhs.size() - 1;
    for (std::size_t i = 2; i <= n - 1; ++i) {
        b[i] = b[i] - c[i - 1] * a[i] / b[i - 1];
        rhs[i] = rhs[i] - rhs[i - 1] * a[i] / b[i - 1];
    }
    rhs[n - 1] = rhs[n - 1] / b[n - 1];
    for (std::size_t i = n - 1; i-- > 1;) rhs[i] = (rhs[i] - rhs[i + 1] * c[i]) / b[i];
}

// The natural-spline equations c[j-1] + 4 c[j] + c[j+1] = 3 (y[j+1] - 2 y[j] + y[j-1]) at the
// interior knots, divided by 3, give the second-order terms; the first- and third-order terms
// of each interval follow from them. Each formula is evaluated in extended precision and
// stored as a double.
SplineCoefficients SetSystem3D(const std::vector<double>& y) {
    const std::size_t count = y.size();
    std::vector<double> sub(count, 0.0), diag(count, 0.0), super(count, 0.0), rhs(count, 0.0);
    for (std::size_t j = 1; j + 1 < count; ++j) {
        sub[j] = static_cast<double>(1.0L / 3.0L);
        diag[j] = static_cast<double>(4.0L / 3.0L);
        super[j] = static_cast<double>(1.0L / 3.0L);
        rhs[j] = static_cast<double>((static_cast<long double>(y[j + 1]) - y[j]) +
                                     (static_cast<long double>(y[j - 1]) - y[j]));
    }
    System_3D(sub, diag, super, rhs);

    SplineCoefficients s{std::vector<double>(count, 0.0), std::vector<double>(count, 0.0),
                         std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)};
    for (std::size_t j = 1; j + 1 < count; ++j) s.c[j] = rhs[j];
    s.c[count - 1] = 0.0;

    const long double c1 = s.c[1];
    s.a[1] = y[1];
    s.b[1] = static_cast<double>((static_cast<long double>(y[1]) - y[0]) + 2.0L * c1 / 3.0L);
    s.d[1] = static_cast<double>(c1 / 3.0L);
    for (std::size_t l = 2; l < count; ++l) {
        const long double cl = s.c[l], cPrev = s.c[l - 1];
        s.a[l] = y[l];
        s.d[l] = static_cast<double>((cl - cPrev) / 3.0L);
        s.b[l] = static_cast<double>((static_cast<long double>(y[l]) - y[l - 1]) + cPrev / 3.0L +
                                     2.0L * cl / 3.0L);
    }
    return s;
}

double F3(const SplineCoefficients& s, std::size_t i, double u) {
    const long double t = static_cast<long double>(u) - static_cast<long double>(i);
    const long double t2 = t * t;
    const long double t3 = t2 * t;
    return static_cast<double>(t3 * s.d[i] + t2 * s.c[i] + t * s.b[i] + s.a[i]);
}

double F3p(const SplineCoefficients& s, std::size_t i, double u) {
    const long double t = static_cast<long double>(u) - static_cast<long double>(i);
    return static_cast<double>(t * t * (3.0L * s.d[i]) + (2.0L * s.c[i]) * t + s.b[i]);
}

}  // namespace detail

namespace {

// Data this close to the end of the double range would overflow in the second differences
// (up to four times the largest value). The spline is linear in the data and scaling by a power
// of two is exact, so such data is smoothed scaled down and the results are scaled back,
// saturating at the largest double where the true value lies beyond it.
constexpr double overflowRisk = 0x1p1000;
constexpr double safetyScale = 0x1p16;

std::vector<double> scaled(std::vector<double> v, double factor) {
    for (double& x : v) x *= factor;
    return v;
}

void scaleBackSaturating(std::vector<double>& v) {
    constexpr double largest = std::numeric_limits<double>::max();
    for (double& x : v) x = std::clamp(x * safetyScale, -largest, largest);
}

// Fills the outputs at the sub-points u = (i - 1) + 0.02 k, k = 1..50, of every interval i:
// each interval's right knot is a sub-point, its left one is not.
void evaluateSubPoints(const detail::SplineCoefficients& s, SplineResult& out) {
    constexpr std::size_t subPointsPerInterval = 50;
    const std::size_t knots = s.a.size();
    out.pointCount = subPointsPerInterval * (knots - 1);
    out.values = std::vector<double>(out.pointCount);
    out.derivative = std::vector<double>(out.pointCount);
    std::size_t j = 0;
    for (std::size_t i = 1; i < knots; ++i) {
        for (std::size_t k = 1; k <= subPointsPerInterval; ++k, ++j) {
            const double u = static_cast<double>(0.02L * k + static_cast<long double>(i - 1));
            out.values[j] = detail::F3(s, i, u);
            out.derivative[j] = detail::F3p(s, i, u);
        }
    }
}

}  // namespace

SplineResult spline(const std::vector<double>& columnData) {
    SplineResult out;
    if (columnData.size() < 2) return out;  // no interval, no sub-point

    const bool scaleDown = vkd::maxAbs(columnData) > overflowRisk;
    evaluateSubPoints(scaleDown ? detail::SetSystem3D(scaled(columnData, 1.0 / safetyScale))
                                : detail::SetSystem3D(columnData),
                      out);
    if (scaleDown) {
        scaleBackSaturating(out.values);
        scaleBackSaturating(out.derivative);
    }
    out.absMax = vkd::maxAbs(out.values);
    out.derivAbsMax = vkd::maxAbs(out.derivative);
    return out;
}

}  // namespace velkora
