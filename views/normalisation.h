// How a view maps a curve's values onto its chart: divided by their largest magnitude (the
// designed drawing), mapped from their own minimum..maximum onto -1..1, or left as measured on
// one shared axis in the column's units.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "views/series.h"

namespace velkora {

enum class Normalisation : unsigned char { Magnitude, Range, Measured };

// A view's axis numbers ("Scales"), its normalisation and (the portraits) equal units on
// both axes ("1:1").
struct ViewScales {
    bool scales = false;
    Normalisation normalisation = Normalisation::Magnitude;
    bool equalUnits = false;
    friend bool operator==(const ViewScales&, const ViewScales&) = default;
};

// A tab whose chart shows them.
class ScaledTab {
  public:
    virtual void setViewScales(const ViewScales& scales) = 0;
    virtual ViewScales viewScales() const = 0;

  protected:
    ~ScaledTab() = default;
};

// The name a settings file and a project keep a normalisation under, and back.
std::string_view normalisationName(Normalisation n);
std::optional<Normalisation> normalisationNamed(std::string_view name);

// The scaling of one curve's values: what is drawn for a value and what a drawn value stands
// for. Made from the curve's own extremes, so that every point of it maps the same way.
struct ValueScaling {
    Normalisation kind = Normalisation::Magnitude;
    double absMax = 0, max = 0, min = 0;

    // The drawn y of a value; 0 where the designed normalisations give 0 (a curve of zeros, a
    // constant curve mapped from its range).
    double drawn(double value) const;
    // The readout's units of the drawn values.
    SeriesUnits units() const;
};

// The scaling of values with the given largest magnitude and extremes.
ValueScaling valueScaling(Normalisation kind, double absMax, double max, double min);
// The same for the values themselves.
ValueScaling valueScaling(Normalisation kind, std::span<const double> values);

// The value range a chart of measured values shows for curves spanning [min, max]: half a
// percent of the span each side, as the designed -1.01..1.01 leaves around -1..1; a single
// value gets a range around it.
struct ValueRange {
    double lower = -1, upper = 1;
    friend bool operator==(const ValueRange&, const ValueRange&) = default;
};
ValueRange measuredRange(double min, double max);

// The ranges that show x and y in equal units on both axes ("1:1") in a plot area of the given
// pixels: each stays centred on its own middle, and the one that would be drawn denser widens.
std::pair<ValueRange, ValueRange> equalUnitRanges(ValueRange x, ValueRange y, double width,
                                                  double height);

// The unit of a curve of a column in `unit`: the unit itself, or for a derivative the unit per
// second (a time base) or per sample. Empty when the column has none.
std::string curveUnit(const std::string& unit, bool derivative, KeyKind key);

}  // namespace velkora
