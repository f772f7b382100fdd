// The VKD library: extremes of a series, normalisation into -1..1 for plotting, and the two
// clean-ups that cell text goes through before it is converted to a number.
//
// The functions are exported with C linkage under exactly these names. Arrays are plain
// double arrays; counts and indices are 32-bit so that long series do not wrap.
//
// Degenerate inputs never produce NaN or infinity (the charts must not receive them):
//   - Maxa, Maxm, Mina of an empty series (n = 0) give 0;
//   - Normir with a scale of 0 (a series of zeros) gives 0;
//   - NormirMM with max = min (a constant series) gives 0, the middle of -1..1;
//   - any other non-finite result (a scale that is not the series' own) gives 0.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(VKD_BUILDING)
#define VKD_EXPORT __attribute__((visibility("default")))
#else
#define VKD_EXPORT
#endif

extern "C" {

// Largest absolute value among values[0..n-1].
VKD_EXPORT double Maxa(const double* values, std::uint32_t n);
// Largest value among values[0..n-1].
VKD_EXPORT double Maxm(const double* values, std::uint32_t n);
// Smallest value among values[0..n-1].
VKD_EXPORT double Mina(const double* values, std::uint32_t n);
// values[i] / scale.
VKD_EXPORT double Normir(const double* values, std::uint32_t i, double scale);
// values[i] mapped linearly from [min, max] onto [-1, 1].
VKD_EXPORT double NormirMM(const double* values, std::uint32_t i, double max, double min);
// Copies text without its space characters into out (room for strlen(text) + 1 bytes) and
// returns the length written.
VKD_EXPORT std::size_t ProbelDel(const char* text, char* out);
// Copies text into out (room for strlen(text) + 1 bytes) with every decimal point turned into
// decimalSeparator, and returns the length written. Text without a point is copied unchanged.
VKD_EXPORT std::size_t TchkVZpt(const char* text, char decimalSeparator, char* out);
}

// C++ conveniences over the exported functions.
#include <span>
#include <string>
#include <string_view>

namespace vkd {

inline double maxAbs(std::span<const double> v) {
    return Maxa(v.data(), static_cast<std::uint32_t>(v.size()));
}
inline double max(std::span<const double> v) {
    return Maxm(v.data(), static_cast<std::uint32_t>(v.size()));
}
inline double min(std::span<const double> v) {
    return Mina(v.data(), static_cast<std::uint32_t>(v.size()));
}
std::string removeSpaces(std::string_view text);
std::string pointToSeparator(std::string_view text, char decimalSeparator);

}  // namespace vkd
