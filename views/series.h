// What a view draws into: one line of a chart. Views fill series through this interface only;
// the GUI implements it on the chart component and tests implement it with a recorder.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velkora {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// What a time chart's key stands for: the sample number (no time base), seconds from the start
// (a sampling interval, or a time column of plain seconds), or seconds since 1970-01-01 00:00
// UTC (a time column of dates).
enum class KeyKind : unsigned char { Sample, Seconds, Date };

// How a series' drawn coordinates read in the units of the column behind it: a drawn value y
// stands for y * valueFactor + valueOffset and a drawn time x for sample x * keyFactor +
// keyOffset. A portrait's x is no time: its point i lies at sample firstPointSample + i *
// samplesPerPoint.
struct SeriesUnits {
    double keyFactor = 1, keyOffset = 0;
    double valueFactor = 1, valueOffset = 0;
    double samplesPerPoint = 1, firstPointSample = 0;
    KeyKind keyKind = KeyKind::Sample;
    int keyFractionDigits = 0;  // the fraction digits of seconds the time column writes
    std::string name;     // what a readout calls the curve (a portrait's y); its title when empty
    std::string keyName;  // what a readout calls a portrait's x
    // A portrait's point times, where its points have times of their own (keyKind tells
    // which): point i is at pointTimes[i] instead of its sample.
    std::shared_ptr<const std::vector<double>> pointTimes;

    // What a value is measured in ("°C", "kPa/s"), and a portrait's x; empty when unknown.
    std::string valueUnit;
    std::string keyUnit;

    double key(double x) const { return x * keyFactor + keyOffset; }
    double value(double y) const { return y * valueFactor + valueOffset; }
};

// The units of values drawn divided by their largest magnitude.
inline SeriesUnits magnitudeUnits(double scale) {
    SeriesUnits u;
    u.valueFactor = scale;
    return u;
}
// The units of values drawn mapped from [min, max] onto [-1, 1].
inline SeriesUnits rangeUnits(double max, double min) {
    SeriesUnits u;
    u.valueFactor = (max - min) / 2;
    u.valueOffset = (max + min) / 2;
    return u;
}

class CurveModel;

class Series {
  public:
    virtual ~Series() = default;

    // Removes every point.
    virtual void clear() = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;
    // Appends one point; points stay in the order they are added.
    virtual void add(double x, double y) = 0;
    // Appends count points, point i being pointAt(i). Drawing a whole curve at once goes
    // through here so that an implementation can store the points in one step. pointAt may
    // be called for several points at once from several threads: it only reads.
    virtual void addPoints(std::size_t count, const std::function<Point(std::size_t)>& pointAt) {
        for (std::size_t i = 0; i < count; ++i) {
            const Point p = pointAt(i);
            add(p.x, p.y);
        }
    }
    // Appends points first..end-1 of the curve. A chart keeps the curve and asks it for the
    // points it shows; this one appends them as points.
    virtual void addCurve(const std::shared_ptr<const CurveModel>& curve, std::size_t first,
                          std::size_t end);
    // Appends y at x = the number of points the series holds.
    void addY(double y) { add(static_cast<double>(count()), y); }
    // Appends count values, value i being yAt(i), each at x = the number of points the series
    // holds when it is added.
    void addYs(std::size_t count, const std::function<double(std::size_t)>& yAt) {
        const auto first = static_cast<double>(this->count());
        addPoints(count, [&](std::size_t i) {
            return Point{first + static_cast<double>(i), yAt(i)};
        });
    }
    virtual void setLineWidth(int width) = 0;
    // What the drawn points stand for, for a readout; a drawing takes no notice of it.
    virtual void setUnits(const SeriesUnits& /*units*/) {}
    virtual std::size_t count() const = 0;
};

}  // namespace velkora
