#define VKD_BUILDING
#include "numerics/vkd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

extern "C" {

// The searches are vector max and min instructions over the whole array (the series are
// finite, so the order in which the lanes are compared does not matter).
double Maxa(const double* values, std::uint32_t n) {
    double best = 0.0;
#pragma omp simd reduction(max : best)
    for (std::size_t i = 0; i < n; ++i) best = std::max(best, std::fabs(values[i]));
    return best;
}

double Maxm(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    double best = values[0];
#pragma omp simd reduction(max : best)
    for (std::size_t i = 1; i < n; ++i) best = std::max(best, values[i]);
    return best;
}

double Mina(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    double best = values[0];
#pragma omp simd reduction(min : best)
    for (std::size_t i = 1; i < n; ++i) best = std::min(best, values[i]);
    return best;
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
