#include "output/chart_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgGenerator>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "views/qcustomplot_include.h"

namespace velkora::gui {

namespace {

// Screen pixels per inch: the resolution the charts are laid out for.
constexpr double kScreenDpi = 96.0;

[[noreturn]] void cannotWrite(const QString& path) {
    const QFileInfo file(path);
    QString reason = QStringLiteral("check that the folder may be written to");
    if (!file.absoluteDir().exists()) reason = QStringLiteral("its folder does not exist");
    throw std::runtime_error(QStringLiteral("The picture \"%1\" could not be written: %2.")
                                 .arg(path, reason)
                                 .toStdString());
}

// What a picture shows, drawn with the painter from the picture's top left corner.
using Drawing = std::function<void(QCPPainter&)>;

bool saveSvg(const QString& path, QSize size, const Drawing& draw) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // At the screen's resolution the chart's text takes the pixels it takes on the screen (at
    // the generator's 72 dpi a 9 pt label would shrink to 9 px), and the drawing has the
    // physical size the BMP picture records.
    svg.setResolution(static_cast<int>(kScreenDpi));
    svg.setTitle(QStringLiteral("VELKORA system"));
    QCPPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.setMode(QCPPainter::pmVectorized);
    draw(painter);
    return painter.end();
}

// A page of the picture's size at the screen's resolution, so that the drawing has the
// physical size the BMP picture records, as the SVG drawing has.
bool savePdf(const QString& path, QSize size, const Drawing& draw) {
    QPdfWriter pdf(path);
    pdf.setResolution(static_cast<int>(kScreenDpi));
    pdf.setCreator(QStringLiteral("VELKORA system"));
    pdf.setTitle(QStringLiteral("VELKORA system"));
    const QSizeF points = QSizeF(size) * (72.0 / kScreenDpi);
    const QPageLayout page(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    if (!pdf.setPageLayout(page)) return false;
    QCPPainter painter;
    if (!painter.begin(&pdf)) return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    draw(painter);
    return painter.end();
}

void recordScreenResolution(QImage& image) {
    const int dotsPerMeter = static_cast<int>(kScreenDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

void savePicture(const QString& path, PictureFormat format, QSize size, const Drawing& draw) {
    bool written = false;
    switch (format) {
        case PictureFormat::Bmp:
        case PictureFormat::Png: {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QCPPainter painter(&image);
            draw(painter);
            painter.end();
            recordScreenResolution(image);
            writeChartImage(image, path, format);
            return;
        }
        case PictureFormat::Svg:
            written = saveSvg(path, size, draw);
            break;
        case PictureFormat::Pdf:
            written = savePdf(path, size, draw);
            break;
    }
    if (!written) cannotWrite(path);
}

void drawChart(QCPPainter& painter, QCustomPlot& chart, QSize size) {
    chart.toPainter(&painter, size.width(), size.height());
}

}  // namespace

QList<PictureFilter> pictureFilters() {
    return {{QStringLiteral("bitmap file(*.bmp)"), PictureFormat::Bmp},
            {QStringLiteral("PNG picture(*.png)"), PictureFormat::Png},
            {QStringLiteral("SVG drawing(*.svg)"), PictureFormat::Svg},
            {QStringLiteral("PDF document(*.pdf)"), PictureFormat::Pdf}};
}

bool isRaster(PictureFormat format) {
    return format == PictureFormat::Bmp || format == PictureFormat::Png;
}

QImage chartImage(QCustomPlot& chart, QSize size) {
    if (size.isEmpty()) size = chart.size();
    QImage image = chart.toPixmap(size.width(), size.height()).toImage();
    recordScreenResolution(image);
    return image;
}

void writeChartImage(const QImage& image, const QString& path, PictureFormat format) {
    if (!image.save(path, format == PictureFormat::Png ? "PNG" : "BMP")) cannotWrite(path);
}

void saveChartPicture(QCustomPlot& chart, const QString& path, PictureFormat format, QSize size) {
    if (isRaster(format)) {
        writeChartImage(chartImage(chart, size), path, format);
        return;
    }
    if (size.isEmpty()) size = chart.size();
    savePicture(path, format, size,
                [&chart, size](QCPPainter& painter) { drawChart(painter, chart, size); });
}

void saveWidgetsPicture(const QList<QWidget*>& widgets, const QString& path, PictureFormat format) {
    if (widgets.isEmpty()) return;
    QWidget* parent = widgets.first()->parentWidget();
    QRect area;
    for (const QWidget* w : widgets)
        if (w->isVisibleTo(parent)) area |= w->geometry();
    area &= parent->rect();
    if (area.isEmpty()) return;
    savePicture(path, format, area.size(), [&](QCPPainter& painter) {
        painter.fillRect(QRect(QPoint(0, 0), area.size()), parent->palette().window());
        // The parent's children are in their stacking order, the topmost last.
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || !widgets.contains(w) || !w->isVisibleTo(parent)) continue;
            const QPoint at = w->pos() - area.topLeft();
            if (auto* chart = qobject_cast<QCustomPlot*>(w)) {
                painter.save();
                painter.translate(at);
                drawChart(painter, *chart, chart->size());
                painter.restore();
            } else {
                w->render(&painter, at, QRegion(), QWidget::DrawChildren);
            }
        }
    });
}

void printChart(QCustomPlot& chart, const PrintMargins& margins, QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setFullPage(true);  // the margins are the chart's own, counted from the paper's edge
    // The page in screen pixels: the chart is laid out for the print area as it would be on a
    // screen of that size, its text in the sizes it has there. The output stays vector.
    printer.setResolution(static_cast<int>(kScreenDpi));
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        const QString name =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw std::runtime_error(QStringLiteral("The print job could not be started on \"%1\".")
                                     .arg(name)
                                     .toStdString());
    }
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    const PageArea area = printArea(page.width(), page.height(), margins);
    painter.translate(area.left, area.top);
    painter.setMode(QCPPainter::pmVectorized);
    chart.toPainter(&painter, std::max(1, area.width), std::max(1, area.height));
    painter.end();
}

std::unique_ptr<QPrinter> defaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw std::runtime_error(
            "There is no printer to print on: no default printer is set up. Set up a printer "
            "and make it the default in the system's printer settings, then print again.");
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

}  // namespace velkora::gui
