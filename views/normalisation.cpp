#include "views/normalisation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/vkd.h"

namespace velkora {

namespace {

constexpr std::array<std::string_view, 3> kNames = {"Magnitude", "Range", "Measured"};

}  // namespace

std::string_view normalisationName(Normalisation n) { return kNames[static_cast<std::size_t>(n)]; }

std::optional<Normalisation> normalisationNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Normalisation>(i);
    return std::nullopt;
}

double ValueScaling::drawn(double value) const {
    switch (kind) {
        case Normalisation::Magnitude:
            return Normir(&value, 0, absMax);
        case Normalisation::Range:
            return NormirMM(&value, 0, max, min);
        case Normalisation::Measured:
            break;
    }
    return value;
}

SeriesUnits ValueScaling::units() const {
    switch (kind) {
        case Normalisation::Magnitude:
            return magnitudeUnits(absMax);
        case Normalisation::Range:
            return rangeUnits(max, min);
        case Normalisation::Measured:
            break;
    }
    return SeriesUnits{};
}

ValueScaling valueScaling(Normalisation kind, double absMax, double max, double min) {
    return {kind, absMax, max, min};
}

ValueScaling valueScaling(Normalisation kind, std::span<const double> values) {
    if (values.empty()) return {kind, 0, 0, 0};
    return {kind, vkd::maxAbs(values), vkd::max(values), vkd::min(values)};
}

ValueRange measuredRange(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || min > max) return {};
    if (min == max) {
        const double half = min == 0 ? 1.0 : std::abs(min) * 0.01;
        return {min - half, max + half};
    }
    const double margin = (max - min) * 0.005;
    return {min - margin, max + margin};
}

std::pair<ValueRange, ValueRange> equalUnitRanges(ValueRange x, ValueRange y, double width,
                                                  double height) {
    if (!(width > 0) || !(height > 0)) return {x, y};
    const double perPixel = std::max((x.upper - x.lower) / width, (y.upper - y.lower) / height);
    auto around = [perPixel](const ValueRange& r, double pixels) {
        const double middle = (r.lower + r.upper) / 2, half = perPixel * pixels / 2;
        return ValueRange{middle - half, middle + half};
    };
    return {around(x, width), around(y, height)};
}

std::string curveUnit(const std::string& unit, bool derivative, KeyKind key) {
    if (unit.empty() || !derivative) return unit;
    return unit + (key == KeyKind::Sample ? "/sample" : "/s");
}

}  // namespace velkora
