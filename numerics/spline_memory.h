// Whether a spline fits in memory, worked out before any of it is taken: a column of a million
// values gives fifty million points, and a project builds several such curves at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace velkora {

// What one spline point costs: its value and its derivative, and the curve and chart points
// made of them.
inline constexpr std::uint64_t kSplineBytesPerPoint = 32;

// A spline larger than the memory left. The message says how many points it would take.
class SplineTooLarge : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The memory this process may still take: what the system reports available, within the
// process's address-space limit when it has one.
std::uint64_t availableMemoryBytes();

// Throws SplineTooLarge when the spline of `values` values needs more than availableBytes.
void checkSplineMemory(std::size_t values, std::uint64_t availableBytes);

// What a spline kept as its model costs a value: its four coefficients.
inline constexpr std::uint64_t kSplineModelBytesPerValue = 32;
// Throws SplineTooLarge when the model of the spline of `values` values needs more than
// availableBytes.
void checkSplineModelMemory(std::size_t values, std::uint64_t availableBytes);

}  // namespace velkora
