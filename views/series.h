// What a view draws into: one line of a chart. Views fill series through this interface only;
// the GUI implements it on the chart component and tests implement it with a recorder.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace velkora {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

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
    virtual std::size_t count() const = 0;
};

}  // namespace velkora
