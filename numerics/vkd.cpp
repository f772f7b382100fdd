#define VKD_BUILDING
#include "numerics/vkd.h"

#include <cmath>

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// Folds values[0..n-1] into start with pick(best, value), over four interleaved lanes so that a
// plain comparison becomes vector max or min instructions (std::fmax is a call per element).
// Like fmax and fmin, a comparison with NaN keeps what was picked before.
template <class Pick>
double fold(const double* values, std::uint32_t n, double start, Pick pick) {
    double lane[4] = {start, start, start, start};
    std::uint32_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int l = 0; l < 4; ++l) lane[l] = pick(lane[l], values[i + l]);
    for (; i < n; ++i) lane[0] = pick(lane[0], values[i]);
    return pick(pick(lane[0], lane[1]), pick(lane[2], lane[3]));
}

}  // namespace

extern "C" {

double Maxa(const double* values, std::uint32_t n) {
    return fold(values, n, 0.0, [](double best, double v) {
        v = std::fabs(v);
        return v > best ? v : best;
    });
}

double Maxm(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    return fold(values, n, values[0], [](double best, double v) { return v > best ? v : best; });
}

double Mina(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    return fold(values, n, values[0], [](double best, double v) { return v < best ? v : best; });
}

double Normir(const double* values, std::uint32_t i, double scale) {
    if (scale == 0.0) return 0.0;
    return finiteOrZero(values[i] / scale);
}

double NormirMM(const double* values, std::uint32_t i, double max, double min) {
    if (max == min) return 0.0;
    return finiteOrZero(2.0 * (values[i] - min) / (max - min) - 1.0);
}

std::size_t ProbelDel(const char* text, char* out) {
    std::size_t n = 0;
    for (; *text; ++text)
        if (*text != ' ') out[n++] = *text;
    out[n] = '\0';
    return n;
}

std::size_t TchkVZpt(const char* text, char decimalSeparator, char* out) {
    std::size_t n = 0;
    for (; *text; ++text) out[n++] = *text == '.' ? decimalSeparator : *text;
    out[n] = '\0';
    return n;
}
}
