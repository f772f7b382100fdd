// Pictures and prints of a chart: a picture file in one of the formats, or one landscape page on
// a printer (the default printer, or a PDF file for "print to file").
#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <memory>

#include "output/picture_output.h"

class QCustomPlot;
class QPrinter;
class QWidget;

namespace velkora::gui {

// The save dialog's filters, BMP first (the default), each with its format.
struct PictureFilter {
    QString filter;
    PictureFormat format;
};
QList<PictureFilter> pictureFilters();

// Writes the chart alone (no widget laid over it, no other chart) to path, at the given size in
// pixels or, when size is empty, at its size on the screen. An existing file is replaced.
// Throws std::runtime_error naming the file when it cannot be written.
void saveChartPicture(QCustomPlot& chart, const QString& path, PictureFormat format,
                      QSize size = {});

// Writes widgets of one parent as one picture of the part of the parent they cover, drawn as
// the screen shows them in their stacking order over the parent's background: charts as
// saveChartPicture draws them (vector in SVG and PDF), other widgets as they paint themselves.
// Throws as saveChartPicture does.
void saveWidgetsPicture(const QList<QWidget*>& widgets, const QString& path, PictureFormat format);

// The two halves of a BMP or PNG picture: the chart drawn (on the GUI thread) at the size
// saveChartPicture takes, with the screen's resolution recorded, and that image written in the
// format (on any thread; throws as saveChartPicture does).
QImage chartImage(QCustomPlot& chart, QSize size = {});
void writeChartImage(const QImage& image, const QString& path, PictureFormat format);
bool isRaster(PictureFormat format);

// Prints the chart as one landscape page, stretched over the page inside the margins, without a
// dialog: it is laid out for the print area at screen resolution, so that its text and lines
// keep their screen sizes. Throws std::runtime_error when the printer cannot start the job.
void printChart(QCustomPlot& chart, const PrintMargins& margins, QPrinter& printer);

// The system's default printer. Throws std::runtime_error with a message that says what to do
// when there is none.
std::unique_ptr<QPrinter> defaultPrinter();

}  // namespace velkora::gui
