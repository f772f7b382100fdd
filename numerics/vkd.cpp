#define VKD_BUILDING
#include "numerics/vkd.h"

#include <cmath>

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

extern "C" {

double Maxa(const double* values, std::uint32_t n) {
    double best = 0.0;
    for (std::uint32_t i = 0; i < n; ++i) best = std::fmax(best, std::fabs(values[i]));
    return best;
}

double Maxm(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    double best = values[0];
    for (std::uint32_t i = 1; i < n; ++i) best = std::fmax(best, values[i]);
    return best;
}

double Mina(const double* values, std::uint32_t n) {
    if (n == 0) return 0.0;
    double best = values[0];
    for (std::uint32_t i = 1; i < n; ++i) best = std::fmin(best, values[i]);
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
