#include "numerics/lsm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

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
// brings them within 1 of 0 without rounding the scaling: a constant offset (1e9 on a small
// signal) costs nothing, and neither data near the end of the double range nor subnormal data
// overflow or lose digits in the sums.
struct Normalisation {
    double centre = 0;
    double scale = 1;
    double unscale = 1;

    explicit Normalisation(const std::vector<double>& y) {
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

// Sums are taken per block of samples and the blocks added in their order with compensation,
// so the rounding of N = 10,000,000 samples stays that of a few thousand, and the result does
// not depend on how the blocks were shared among threads.
constexpr std::size_t blockSize = 4096;
constexpr std::size_t blocksPerPiece = 16;

// One pass per degree M, so that the recurrence stays in registers.
template <int M>
struct GramFit {
    using Sums = std::array<double, M + 1>;

    // <y, q_n> over samples first..last-1 of one block.
    static Sums projectBlock(const double* y, std::size_t first, std::size_t last,
                             const GramBasis& g, const Normalisation& z) {
        Sums sums{};
        for (std::size_t k = first; k < last; ++k) {
            const double v = (y[k] - z.centre) * z.scale;
            const double s = g.s(k);
            double previous = 1, current = s;
            sums[0] += v;
            sums[1] += v * current;
            for (int n = 1; n < M; ++n) {
                const double next = g.alpha[n] * s * current - g.beta[n] * previous;
                sums[n + 1] += v * next;
                previous = current;
                current = next;
            }
        }
        return sums;
    }

    static Sums coefficients(const std::vector<double>& y, const GramBasis& g,
                             const Normalisation& z) {
        const std::size_t count = y.size();
        const std::size_t blocks = (count + blockSize - 1) / blockSize;
        std::vector<Sums> blockSums(blocks);
        forEachPiece(blocks, blocksPerPiece, [&](std::size_t firstBlock, std::size_t lastBlock) {
            for (std::size_t b = firstBlock; b < lastBlock; ++b)
                blockSums[b] = projectBlock(y.data(), b * blockSize,
                                            std::min(count, (b + 1) * blockSize), g, z);
        });
        Sums c{};
        for (int n = 0; n <= M; ++n) {
            // Neumaier's compensated sum of the block sums.
            double sum = 0, compensation = 0;
            for (const Sums& s : blockSums) {
                const double x = s[n], t = sum + x;
                compensation += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
                sum = t;
            }
            c[n] = (sum + compensation) / g.squaredNorm[n];
        }
        return c;
    }

    // Value and slope of sum c_n q_n at samples first..last-1, back in the data's units.
    static void evaluate(const Sums& c, const GramBasis& g, const Normalisation& z,
                         std::size_t first, std::size_t last, LsmResult& out) {
        const double slopeUnit = g.sPerIndex * z.unscale;
        for (std::size_t k = first; k < last; ++k) {
            const double s = g.s(k);
            double previous = 1, current = s;    // q_{n-1}, q_n
            double dPrevious = 0, dCurrent = 1;  // their derivatives in s
            double value = c[0] + c[1] * s;
            double slope = c[1];
            for (int n = 1; n < M; ++n) {
                const double next = g.alpha[n] * s * current - g.beta[n] * previous;
                const double dNext = g.alpha[n] * (current + s * dCurrent) - g.beta[n] * dPrevious;
                value += c[n + 1] * next;
                slope += c[n + 1] * dNext;
                previous = current;
                current = next;
                dPrevious = dCurrent;
                dCurrent = dNext;
            }
            out.values[k] = saturated(z.centre + value * z.unscale);
            out.derivative[k] = saturated(slope * slopeUnit);
        }
    }

    static void fit(const std::vector<double>& y, LsmResult& out) {
        const GramBasis g(y.size());
        const Normalisation z(y);
        const Sums c = coefficients(y, g, z);
        forEachPiece(
            y.size(), blockSize * blocksPerPiece,
            [&](std::size_t first, std::size_t last) { evaluate(c, g, z, first, last, out); });
    }
};

template <int... M>
constexpr auto fitsByDegree(std::integer_sequence<int, M...>) {
    using Fit = void (*)(const std::vector<double>&, LsmResult&);
    return std::array<Fit, sizeof...(M)>{GramFit<M + 1>::fit...};
}

}  // namespace

LsmResult mnk(const std::vector<double>& columnData, int m) {
    if (m < 1 || m > maxDegree) throw std::invalid_argument("least-squares degree must be 1 to 10");
    const std::size_t count = columnData.size();
    LsmResult out;
    if (count == 0) return out;
    out.values.resize(count);
    out.derivative.resize(count);
    if (count == 1) {
        out.values[0] = columnData[0];
    } else {
        // N samples determine a polynomial of degree N - 1 at most.
        out.degree = static_cast<int>(std::min<std::size_t>(m, count - 1));
        static constexpr auto fits = fitsByDegree(std::make_integer_sequence<int, maxDegree>{});
        fits[static_cast<std::size_t>(out.degree - 1)](columnData, out);
    }
    out.absMax = vkd::maxAbs(out.values);
    out.derivAbsMax = vkd::maxAbs(out.derivative);
    dropRoundingNoise(out.derivative, out.derivAbsMax, out.absMax);
    return out;
}

}  // namespace velkora
