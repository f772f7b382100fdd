#include "numerics/lsm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "numerics/derivative_noise.h"
#include "numerics/parallel.h"
#include "numerics/vkd.h"

namespace velkora {
namespace {

// The fit is made in the basis of the discrete orthogonal polynomials of the N equally spaced
// samples. In the variable s = (2k - (N-1)) / (N-1), which runs from -1 to 1,
//
//   q_0 = 1,  q_1 = s,  q_{n+1} = alpha_n s q_n - beta_n q_{n-1},
//   alpha_n = (2n+1) / (n+1),  beta_n = n / (n+1) * (N^2 - n^2) / (N-1)^2,
//
// and sum over the samples of q_n q_l is 0 for n != l and, for n = l,
//   N / (2n+1) * product over j = 1..n of (N^2 - j^2) / (N-1)^2.
// The least-squares coefficient of q_n is then a plain projection, <y, q_n> / <q_n, q_n>: no
// system is solved, the recurrence is stable, every |q_n| stays within 1 on the samples, and
// the work is O(N m). Powers of the raw index (sums up to x^20) never appear.
constexpr int maxDegree = 10;

struct GramBasis {
    double lastIndex;         // N - 1
    double inverseLastIndex;  // 1 / (N - 1)
    double sPerIndex;         // 2 / (N - 1): ds per sample step
    std::array<double, maxDegree + 1> alpha{}, beta{}, squaredNorm{};

    explicit GramBasis(std::size_t count) {
        const double n = static_cast<double>(count);
        lastIndex = n - 1;
        inverseLastIndex = 1 / lastIndex;
        sPerIndex = 2 * inverseLastIndex;
        double product = 1;
        for (int j = 0; j <= maxDegree; ++j) {
            const double jd = j;
            if (j > 0) product *= (n * n - jd * jd) / (lastIndex * lastIndex);
            squaredNorm[j] = n / (2 * jd + 1) * product;
            alpha[j] = (2 * jd + 1) / (jd + 1);
            beta[j] = jd / (jd + 1) * (n * n - jd * jd) / (lastIndex * lastIndex);
        }
    }

    // Exactly antisymmetric about the middle sample, so symmetric data stays symmetric.
    double s(std::size_t k) const {
        return (2 * static_cast<double>(k) - lastIndex) * inverseLastIndex;
    }
};

// The samples are fitted centred and scaled by a power of two, (y - centre) * scale, which
// brings them within 2 of 0 without rounding in the scaling: a constant offset (1e9 on a small
// signal) costs nothing, and neither data near the end of the double range nor subnormal data
// overflow or lose digits in the sums.
struct Normalisation {
    double centre = 0;
    double scale = 1;
    double unscale = 1;

    explicit Normalisation(std::span<const double> y) {
        const auto [lowest, highest] = std::minmax_element(y.begin(), y.end());
        const double lo = *lowest, hi = *highest;
        // Data of both signs gains nothing by centring, and hi - lo could overflow.
        if (lo > 0 || hi < 0) centre = lo + (hi - lo) / 2;
        const double spread = std::max(hi - centre, centre - lo);
        const int exponent = spread > 0 ? std::clamp(std::ilogb(spread), -1000, 1000) : 0;
        scale = std::ldexp(1.0, -exponent);
        unscale = std::ldexp(1.0, exponent);
    }
};

double saturated(double x) {
    constexpr double largest = std::numeric_limits<double>::max();
    return std::clamp(x, -largest, largest);
}

// Samples are worked on eight at a time, side by side, each in its own lane of every sum, so
// that each step is one or two vector instructions. The kernels are compiled also for
// processors with wider vectors; the operations and their order, hence the bits, are the same.
constexpr std::size_t lanes = 8;
using Lanes = std::array<double, lanes>;
using Coefficients = std::array<double, maxDegree + 1>;

// The recurrence for a group of samples: q_{n+1} from q_n and q_{n-1}.
struct GroupRecurrence {
    Lanes s, previous, current;

    GroupRecurrence(const GramBasis& g, std::size_t first) {
        for (std::size_t l = 0; l < lanes; ++l) {
            s[l] = g.s(first + l);
            previous[l] = 1;
            current[l] = s[l];
        }
    }
    void step(double alpha, double beta) {
        for (std::size_t l = 0; l < lanes; ++l) {
            const double next = alpha * s[l] * current[l] - beta * previous[l];
            previous[l] = current[l];
            current[l] = next;
        }
    }
};

// <y, q_n> for n = 0..degree over samples first..last-1 of one block.
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"))) Coefficients
projectBlock(const double* y, std::size_t first, std::size_t last, int degree, const GramBasis& g,
             const Normalisation& z) {
    std::array<Lanes, maxDegree + 1> sums{};
    for (std::size_t k = first; k < last; k += lanes) {
        Lanes padded;  // the last group, filled up with samples that add nothing
        const double* samples = y + k;
        if (k + lanes > last) {
            for (std::size_t l = 0; l < lanes; ++l) padded[l] = k + l < last ? y[k + l] : z.centre;
            samples = padded.data();
        }
        Lanes v;
        for (std::size_t l = 0; l < lanes; ++l) v[l] = (samples[l] - z.centre) * z.scale;
        GroupRecurrence q(g, k);
        for (std::size_t l = 0; l < lanes; ++l) {
            sums[0][l] += v[l];
            sums[1][l] += v[l] * q.current[l];
        }
        for (int n = 1; n < degree; ++n) {
            q.step(g.alpha[n], g.beta[n]);
            for (std::size_t l = 0; l < lanes; ++l) sums[n + 1][l] += v[l] * q.current[l];
        }
    }
    Coefficients total{};
    for (int n = 0; n <= degree; ++n)
        for (double lane : sums[n]) total[n] += lane;
    return total;
}

// The coefficients of q_0..q_degree: the projections, summed per block and the blocks added in
// their order with compensation, so that the rounding of 10,000,000 samples stays that of a
// few thousand and does not depend on how the blocks were shared among threads.
Coefficients project(std::span<const double> y, int degree, const GramBasis& g,
                     const Normalisation& z) {
    constexpr std::size_t blockSize = 4096, blocksPerPiece = 16;
    const std::size_t count = y.size();
    std::vector<Coefficients> blockSums((count + blockSize - 1) / blockSize);
    forEachPiece(blockSums.size(), blocksPerPiece, [&](std::size_t first, std::size_t last) {
        for (std::size_t b = first; b < last; ++b)
            blockSums[b] = projectBlock(y.data(), b * blockSize,
                                        std::min(count, (b + 1) * blockSize), degree, g, z);
    });
    Coefficients c{};
    for (int n = 0; n <= degree; ++n) {
        double sum = 0, compensation = 0;  // Neumaier's compensated sum
        for (const Coefficients& block : blockSums) {
            const double x = block[n], t = sum + x;
            compensation += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
            sum = t;
        }
        c[n] = (sum + compensation) / g.squaredNorm[n];
    }
    return c;
}

// Value and slope of sum c_n q_n at samples first..last-1, back in the data's units.
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"))) void evaluate(
    const Coefficients& c, int degree, const GramBasis& g, const Normalisation& z,
    std::size_t first, std::size_t last, double* values, double* slopes) {
    const double slopeUnit = g.sPerIndex * z.unscale;
    for (std::size_t k = first; k < last; k += lanes) {
        GroupRecurrence q(g, k);
        Lanes dPrevious{}, dCurrent, value, slope;  // dq/ds of q_{n-1} and q_n
        for (std::size_t l = 0; l < lanes; ++l) {
            dCurrent[l] = 1;
            value[l] = c[0] + c[1] * q.s[l];
            slope[l] = c[1];
        }
        for (int n = 1; n < degree; ++n) {
            const double alpha = g.alpha[n], beta = g.beta[n];
            for (std::size_t l = 0; l < lanes; ++l) {
                const double dNext =
                    alpha * (q.current[l] + q.s[l] * dCurrent[l]) - beta * dPrevious[l];
                dPrevious[l] = dCurrent[l];
                dCurrent[l] = dNext;
                slope[l] += c[n + 1] * dNext;
            }
            q.step(alpha, beta);
            for (std::size_t l = 0; l < lanes; ++l) value[l] += c[n + 1] * q.current[l];
        }
        const std::size_t width = std::min(lanes, last - k);
        for (std::size_t l = 0; l < width; ++l) {
            values[k + l] = saturated(z.centre + value[l] * z.unscale);
            slopes[k + l] = saturated(slope[l] * slopeUnit);
        }
    }
}

void fit(std::span<const double> y, int degree, LsmResult& out) {
    const GramBasis g(y.size());
    const Normalisation z(y);
    const Coefficients c = project(y, degree, g, z);
    // Left unset until each piece's thread writes its part (and takes its page faults).
    out.values.resize(y.size());
    out.derivative.resize(y.size());
    constexpr std::size_t samplesPerPiece = 65536;
    forEachPiece(y.size(), samplesPerPiece, [&](std::size_t first, std::size_t last) {
        evaluate(c, degree, g, z, first, last, out.values.data(), out.derivative.data());
    });
}

// The least-squares polynomial through points at any places s in [-1, 1], in the basis of the
// polynomials orthogonal over those very points (Stieltjes' recurrence
// q_{n+1} = (s - a_n) q_n - b_n q_{n-1}); each coefficient is taken from what the lower ones
// left of the values, so that no system is solved and no power of s appears.
struct PointBasis {
    std::array<double, maxDegree + 1> a{}, b{}, c{};
    int degree = 0;

    PointBasis(const std::vector<double>& s, std::vector<double> residual, int wanted) {
        const std::size_t n = s.size();
        std::vector<double> previous(n, 0.0), current(n, 1.0), next(n);
        double previousNorm = 1, firstNorm = 0;
        for (int k = 0; k <= wanted; ++k) {
            double norm = 0, projection = 0, moment = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double q2 = current[i] * current[i];
                norm += q2;
                projection += residual[i] * current[i];
                moment += s[i] * q2;
            }
            if (k == 0) firstNorm = norm;
            // Fewer distinct places than the degree wants: the polynomial stops there.
            if (norm <= firstNorm * 1e-24) break;
            degree = k;
            c[k] = projection / norm;
            a[k] = moment / norm;
            b[k] = k == 0 ? 0 : norm / previousNorm;
            for (std::size_t i = 0; i < n; ++i) residual[i] -= c[k] * current[i];
            if (k == wanted) break;
            for (std::size_t i = 0; i < n; ++i)
                next[i] = (s[i] - a[k]) * current[i] - b[k] * previous[i];
            previous.swap(current);
            current.swap(next);
            previousNorm = norm;
        }
    }

    // The polynomial and its slope d/ds at s.
    std::pair<double, double> at(double s) const {
        double qPrevious = 0, q = 1, dPrevious = 0, d = 0;
        double value = c[0], slope = 0;
        for (int k = 0; k < degree; ++k) {
            const double qNext = (s - a[k]) * q - b[k] * qPrevious;
            const double dNext = q + (s - a[k]) * d - b[k] * dPrevious;
            qPrevious = q;
            q = qNext;
            dPrevious = d;
            d = dNext;
            value += c[k + 1] * q;
            slope += c[k + 1] * d;
        }
        return {value, slope};
    }
};

}  // namespace

LsmResult mnk(std::span<const double> y, int m, std::span<const double> times) {
    const bool gaps = std::any_of(y.begin(), y.end(), [](double v) { return std::isnan(v); });
    if (times.empty() && !gaps) return mnk(y, m);
    if (m < 1 || m > maxDegree) throw std::invalid_argument("least-squares degree must be 1 to 10");
    if (!times.empty() && times.size() != y.size())
        throw std::invalid_argument("the times must be one per value");
    const auto timeOf = [&](std::size_t k) {
        return times.empty() ? static_cast<double>(k) : times[k];
    };
    const auto present = [&](std::size_t k) {
        return std::isfinite(y[k]) && std::isfinite(timeOf(k));
    };
    std::vector<double> values, places;
    for (std::size_t k = 0; k < y.size(); ++k) {
        if (!present(k)) continue;
        values.push_back(y[k]);
        places.push_back(timeOf(k));
    }
    LsmResult out;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    out.values.assign(y.size(), nan);
    out.derivative.assign(y.size(), nan);
    if (values.empty()) return out;
    const auto [earliest, latest] = std::minmax_element(places.begin(), places.end());
    const double first = *earliest, width = *latest - *earliest;
    // s = 2 (t - first) / width - 1 runs over [-1, 1]; times taken from the first keep their
    // digits.
    const auto sOf = [&](double t) { return width > 0 ? 2 * (t - first) / width - 1 : 0.0; };
    std::vector<double> s(places.size());
    std::transform(places.begin(), places.end(), s.begin(), sOf);
    const Normalisation z(values);
    for (double& v : values) v = (v - z.centre) * z.scale;
    const int wanted =
        width > 0 ? static_cast<int>(std::min<std::size_t>(m, values.size() - 1)) : 0;
    const PointBasis basis(s, std::move(values), wanted);
    out.degree = basis.degree;
    const double perTime = width > 0 ? 2 / width : 0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        if (!present(k)) continue;
        const auto [value, slope] = basis.at(sOf(timeOf(k)));
        out.values[k] = saturated(z.centre + value * z.unscale);
        out.derivative[k] = saturated(slope * z.unscale * perTime);
        out.absMax = std::max(out.absMax, std::fabs(out.values[k]));
        out.derivAbsMax = std::max(out.derivAbsMax, std::fabs(out.derivative[k]));
    }
    // Rounding noise of a flat fit is judged per mean step, as for evenly spaced samples.
    const double steps = static_cast<double>(places.size() - 1);
    double perStep = steps > 0 ? out.derivAbsMax * width / steps : 0;
    std::vector<double> probe{perStep};
    dropRoundingNoise(probe, perStep, out.absMax, steps);
    if (perStep == 0) {
        for (double& d : out.derivative)
            if (!std::isnan(d)) d = 0;
        out.derivAbsMax = 0;
    }
    return out;
}

LsmResult mnk(std::span<const double> columnData, int m) {
    if (m < 1 || m > maxDegree) throw std::invalid_argument("least-squares degree must be 1 to 10");
    const std::size_t count = columnData.size();
    LsmResult out;
    if (count == 0) return out;
    if (count == 1) {
        out.values.assign(columnData.begin(), columnData.end());
        out.derivative = {0.0};
    } else {
        // N samples determine a polynomial of degree N - 1 at most.
        out.degree = static_cast<int>(std::min<std::size_t>(m, count - 1));
        fit(columnData, out.degree, out);
    }
    out.absMax = vkd::maxAbs(out.values);
    out.derivAbsMax = vkd::maxAbs(out.derivative);
    dropRoundingNoise(out.derivative, out.derivAbsMax, out.absMax, static_cast<double>(count - 1));
    return out;
}

}  // namespace velkora
