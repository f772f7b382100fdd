// The signals of the smoothers' fixtures, made as scripts/make_smoothing_fixtures.py makes them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace smoothing_signals {

inline constexpr double kOffset = 1e9;

inline std::vector<double> noise(std::size_t n) {
    std::vector<double> r(n);
    std::uint64_t seed = 42;
    for (std::size_t k = 0; k < n; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        r[k] = static_cast<double>(seed >> 11) * 0x1p-52 - 1.0;
    }
    return r;
}

// The signal itself ("offset": the small signal on 1e9).
inline std::vector<double> signal(const std::string& name, std::size_t n) {
    std::vector<double> y(n);
    const std::vector<double> r =
        name == "noise" || name == "noisy" || name == "offset" ? noise(n) : std::vector<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<double>(i);
        if (name == "line")
            y[i] = 0.5 + 0.25 * k;
        else if (name == "sine")
            y[i] = 3.0 * std::sin(0.05 * k);
        else if (name == "noise")
            y[i] = r[i];
        else if (name == "step")
            y[i] = i < n / 2 ? 0.0 : 1.0;
        else if (name == "noisy")
            y[i] = 3.0 * std::sin(0.05 * k) + 0.3 * r[i];
        else if (name == "offset")
            y[i] = kOffset + (100.0 * std::sin(0.01 * k) + r[i]);
        else
            throw std::invalid_argument("no signal " + name);
    }
    return y;
}

}  // namespace smoothing_signals
