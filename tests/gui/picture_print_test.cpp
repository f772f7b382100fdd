// "Save to file" and "Print": the picture names of every tab, the formats, pictures that hold
// the chart alone, and printing to a PDF file through the code the default printer gets.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "output/chart_output.h"
#include "views/portrait_tab.h"
#include "views/qcustomplot_include.h"
#include "window_controls.h"

using velkora::test::answerFileDialog;
using velkora::test::MessageBoxWatcher;

namespace {

// A damped oscillation and its rate: a curve on the Schedule, a spiral on the portraits.
void writeOscillation(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QTextStream out(&file);
    const int rows = 200;
    out << "2\r\n" << rows + 1 << "\r\nangle\r\n";
    for (int i = 0; i < rows; ++i) out << std::exp(-0.01 * i) * std::cos(0.1 * i) << "\r\n";
    out << "speed\r\n";
    for (int i = 0; i < rows; ++i) out << std::exp(-0.01 * i) * std::sin(0.1 * i) << "\r\n";
}

// Pixels of exactly this colour.
int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
    return count;
}

// Pixels of the maroon trajectory, its smoothed edges included: dark red, no green or blue.
int trajectoryPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) >= 0x60 && qRed(p) <= 0xc0 && qGreen(p) < 0x50 && qBlue(p) < 0x50) ++count;
        }
    return count;
}

// The smallest rectangle holding every pixel that is not white.
QRect inkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 250) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The pixels of `expected` that `drawn`, where `expected` lies at `offset` in it, does not show:
// a pixel matches when the drawing has its shade, within `tolerance` of grey, within a pixel of
// the same place.
int unmatchedPixels(const QImage& expected, const QImage& drawn, QPoint offset, int tolerance) {
    auto matches = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p = offset + QPoint(x + dx, y + dy);
                if (drawn.rect().contains(p) &&
                    std::abs(qGray(expected.pixel(x, y)) - qGray(drawn.pixel(p))) <= tolerance)
                    return true;
            }
        return false;
    };
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (!matches(x, y)) ++differing;
    return differing;
}

// The first page of a PDF file as poppler renders it, independently of Qt, at the screen's
// 96 dpi; a null image when pdftoppm is missing or fails.
QImage renderedPdfPage(const QString& pdf, const QString& pngBase) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) return {};
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, pngBase});
    if (!render.waitForFinished(60000) || render.exitCode() != 0) return {};
    return QImage(pngBase + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QByteArray head(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(bytes);
}

}  // namespace

class PicturePrintTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() {
        form = std::make_unique<TForm1>();
        form->resize(1100, 760);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(files.isValid());
        QDir(files.path()).removeRecursively();
        QVERIFY(QDir().mkpath(files.path()));
        const QString data = files.filePath(QStringLiteral("oscillation.vsdb"));
        writeOscillation(data);
        form->openDataBase(data, 2);
        const velkora::test::WindowControls ui(*form);
        ui.ComboBox4->setCurrentIndex(1);  // the Pseudo-phase portrait: speed against angle
        for (QPushButton* construct : {ui.consGraph, ui.Button5, ui.Button6}) construct->click();
    }
    void cleanup() { form.reset(); }

    void namesAndFormatsOfEveryTab_data();
    void namesAndFormatsOfEveryTab();
    void saveToFileIsDisabledOnTheDataBaseTab();
    void theFiveSchedulesMakeOnePicture_data();
    void theFiveSchedulesMakeOnePicture();
    void anExistingBmpGetsASecondExtension();
    void thePictureHoldsTheChartAlone();
    void aPictureThatCannotBeWrittenSaysWhichAndWhy();
    void anSvgDrawingIsTheChartAsTheScreenShowsIt();
    void aPdfDocumentIsTheChartAtTheBmpsPhysicalSize();
    void printingPutsTheChartOnALandscapePageInsideItsMargins_data();
    void printingPutsTheChartOnALandscapePageInsideItsMargins();
    void printingOnTabsWithoutAChartDoesNothing();
    void withoutAPrinterPrintSaysSoAndDoesNothingElse();

  private:
    QString saveThroughTheDialog(int tab, const QString& chosen, int filter) {
        form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
        answerFileDialog(files.filePath(chosen), filter);
        form->findChild<QAction*>(QStringLiteral("SaveToBitmapAction"))->trigger();
        QStringList written = QDir(files.path()).entryList(QDir::Files);
        written.removeAll(QStringLiteral("oscillation.vsdb"));
        return written.join(QLatin1Char('|'));
    }

    QTemporaryDir files;
    std::unique_ptr<TForm1> form;
};

void PicturePrintTest::namesAndFormatsOfEveryTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("filter");  // from 1: bmp, png, svg, pdf
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("Schedule") << 1 << 1 << "run1.bmp" << QByteArray("BM");
    QTest::newRow("Phase portrait") << 2 << 1 << "run1-Phase portait.bmp" << QByteArray("BM");
    QTest::newRow("Pseudo-phase portait")
        << 3 << 1 << "run1-Pseudo-phase portait.bmp" << QByteArray("BM");
    QTest::newRow("5 Schedules") << 4 << 1 << "run1-5 Schedules.bmp" << QByteArray("BM");
    QTest::newRow("PNG") << 1 << 2 << "run1.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG") << 2 << 3 << "run1-Phase portait.svg" << QByteArray("<?xml");
    QTest::newRow("PDF") << 3 << 4 << "run1-Pseudo-phase portait.pdf" << QByteArray("%PDF");
}

void PicturePrintTest::namesAndFormatsOfEveryTab() {
    QFETCH(int, tab);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, signature);
    QCOMPARE(saveThroughTheDialog(tab, QStringLiteral("run1"), filter), written);
    if (written.isEmpty()) return;
    const QString path = files.filePath(written);
    QCOMPARE(head(path, signature.size()), signature);
    if (filter <= 2 && tab < 4) {  // raster pictures have the chart's size on the screen
        const QCustomPlot* chart =
            form->findChild<QCustomPlot*>(QStringLiteral("Chart%1").arg(tab));
        QCOMPARE(QImage(path).size(), chart->size());
    }
}

// The "Data Base" tab has no picture: "Save to file" is disabled there, and only there.
void PicturePrintTest::saveToFileIsDisabledOnTheDataBaseTab() {
    auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* save = form->findChild<QAction*>(QStringLiteral("SaveToBitmapAction"));
    for (int tab : {0, 1, 2, 3, 4, 0}) {
        pages->setCurrentIndex(tab);
        QCOMPARE(save->isEnabled(), tab != 0);
    }
}

void PicturePrintTest::theFiveSchedulesMakeOnePicture_data() {
    QTest::addColumn<int>("filter");  // from 1: bmp, png, svg, pdf
    QTest::addColumn<QString>("written");
    QTest::newRow("BMP") << 1 << "five-5 Schedules.bmp";
    QTest::newRow("PNG") << 2 << "five-5 Schedules.png";
    QTest::newRow("SVG") << 3 << "five-5 Schedules.svg";
    QTest::newRow("PDF") << 4 << "five-5 Schedules.pdf";
}

// The five stacked charts with the labels beside them, as the tab shows them, in one picture
// of every format.
void PicturePrintTest::theFiveSchedulesMakeOnePicture() {
    QFETCH(int, filter);
    QFETCH(QString, written);
    const velkora::test::WindowControls ui(*form);
    ui.PageControl1->setCurrentIndex(4);
    ui.TrackBar4->setValue(1);
    ui.ComboBox5->setCurrentIndex(1);
    ui.ComboBox6->setCurrentIndex(2);
    ui.Button9->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form->fiveSchedules().animating(), 10000);
    QTest::qWait(50);  // the charts repaint at screen rate
    QCOMPARE(saveThroughTheDialog(4, QStringLiteral("five"), filter), written);
    const QString path = files.filePath(written);
    QImage picture;
    if (filter <= 2) {
        picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    } else if (filter == 3) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        picture = QImage(svg.viewBox().size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    } else {
        picture = renderedPdfPage(path, files.filePath(QStringLiteral("page")));
        if (picture.isNull()) QSKIP("pdftoppm (poppler-utils) is not installed");
    }
    // From the labels' left edge to the tab's right, the five charts' height.
    const QRect area = QRect(ui.Label6->geometry().topLeft(), ui.Chart8->geometry().bottomRight()) &
                       ui.TabSheet5->rect();
    QVERIFY2(std::abs(picture.width() - area.width()) <= 1 &&
                 std::abs(picture.height() - area.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height())));
    const QImage screen = ui.TabSheet5->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(pixelsOf(screen, qRgb(255, 0, 0)) > 50);  // the first chart's red curve
    // Vector lines and text are smoothed their own way (a line of one pixel drawn over two).
    const int differing = unmatchedPixels(screen, picture, QPoint(0, 0), 150);
    QVERIFY2(differing < area.width() * area.height() / 5000,
             qPrintable(QString::number(differing)));
}

void PicturePrintTest::anExistingBmpGetsASecondExtension() {
    QFile existing(files.filePath(QStringLiteral("run1.bmp")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    QCOMPARE(saveThroughTheDialog(1, QStringLiteral("run1.bmp"), 1),
             QStringLiteral("run1.bmp|run1.bmp.bmp"));
    QCOMPARE(head(existing.fileName(), 10), QByteArray("old"));
    QCOMPARE(head(files.filePath(QStringLiteral("run1.bmp.bmp")), 2), QByteArray("BM"));
}

// With "Show 2 schedules" on, the Phase portrait's picture is Chart2 as it stands on the
// screen, without the axis captions laid over it and without the companion chart below.
void PicturePrintTest::thePictureHoldsTheChartAlone() {
    const velkora::test::WindowControls ui(*form);
    ui.TabSheet3->setCompanionShown(true);
    ui.Button5->click();
    ui.PageControl1->setCurrentIndex(2);
    QVERIFY(QTest::qWaitForWindowExposed(ui.Chart2));
    QTest::qWait(50);  // the charts repaint at screen rate
    QVERIFY(ui.Chart9->isVisible());
    QVERIFY(!ui.Label1->text().isEmpty());
    QVERIFY(pixelsOf(ui.Chart9->grab().toImage(), qRgb(255, 0, 0)) > 0);

    QCOMPARE(saveThroughTheDialog(2, QStringLiteral("run1"), 1),
             QStringLiteral("run1-Phase portait.bmp"));
    const QImage picture = QImage(files.filePath(QStringLiteral("run1-Phase portait.bmp")))
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), ui.Chart2->size());
    QCOMPARE(pixelsOf(picture, qRgb(255, 0, 0)), 0);  // the red companion curve
    QCOMPARE(pixelsOf(picture, qRgb(0, 0, 255)), 0);  // the blue one
    QVERIFY(trajectoryPixels(picture) > 100);

    // The chart as the screen shows it, its captions hidden, is the picture.
    ui.Label1->hide();
    ui.Label2->hide();
    const QImage screen = ui.Chart2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), screen.size());
    // The screen draws from its buffer, which smooths a line's edge a shade differently.
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y), b = screen.pixel(x, y);
            const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            if (most > 0) ++differing;
            QVERIFY2(most < 128, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    QVERIFY(differing < picture.width() * picture.height() / 500);
}

void PicturePrintTest::aPictureThatCannotBeWrittenSaysWhichAndWhy() {
    const velkora::test::WindowControls ui(*form);
    const QString path = files.filePath(QStringLiteral("no such folder/run1.bmp"));
    for (const velkora::gui::PictureFilter& f : velkora::gui::pictureFilters()) {
        try {
            velkora::gui::saveChartPicture(*ui.Chart1, path, f.format);
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(path) && message.contains(QStringLiteral("folder")),
                     qPrintable(message));
        }
    }
}

// The SVG drawing, drawn at its size, shows what the BMP picture shows: its text in the sizes
// the screen gives it, the axes where they stand on the screen; and it has the BMP's size.
void PicturePrintTest::anSvgDrawingIsTheChartAsTheScreenShowsIt() {
    // Text sized in points, as the desktop's font is (the offscreen platform's is in pixels).
    QCustomPlot& chart = *form->findChild<QCustomPlot*>(QStringLiteral("Chart1"));
    QFont points = chart.font();
    points.setPointSize(9);
    chart.yAxis->setTickLabelFont(points);
    chart.legend->setFont(points);
    chart.replot();
    QCOMPARE(saveThroughTheDialog(1, QStringLiteral("run1"), 1), QStringLiteral("run1.bmp"));
    QCOMPARE(saveThroughTheDialog(1, QStringLiteral("run1"), 3),
             QStringLiteral("run1.bmp|run1.svg"));
    const QImage bitmap =
        QImage(files.filePath(QStringLiteral("run1.bmp"))).convertToFormat(QImage::Format_RGB32);
    QSvgRenderer svg(files.filePath(QStringLiteral("run1.svg")));
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBox().size(), bitmap.size());
    QImage drawn(bitmap.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(bitmap.size())));
    }
    // Vector lines and text are smoothed their own way (a black line of one pixel drawn smoothed
    // over two is grey), but text of another size or an axis moved by it does not match.
    const int differing = unmatchedPixels(bitmap, drawn, QPoint(0, 0), 150);
    QVERIFY2(differing < bitmap.width() * bitmap.height() / 20000,
             qPrintable(QString::number(differing)));
    // Its physical size is the BMP's: the chart's pixels at the screen's 96 dpi.
    QFile file(files.filePath(QStringLiteral("run1.svg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const qsizetype at = text.indexOf("width=\"");
    QVERIFY(at >= 0);
    const QByteArray width = text.mid(at + 7, text.indexOf("mm", at) - at - 7);
    QVERIFY2(std::abs(width.toDouble() - bitmap.width() * 25.4 / 96) < 0.1, width.constData());
}

// The PDF document has the BMP picture's physical size, as the SVG drawing has: rendered at
// 96 dpi its page is the chart's pixels, showing what the BMP shows.
void PicturePrintTest::aPdfDocumentIsTheChartAtTheBmpsPhysicalSize() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QCOMPARE(saveThroughTheDialog(1, QStringLiteral("run1"), 1), QStringLiteral("run1.bmp"));
    QCOMPARE(saveThroughTheDialog(1, QStringLiteral("run1"), 4),
             QStringLiteral("run1.bmp|run1.pdf"));
    const QImage bitmap =
        QImage(files.filePath(QStringLiteral("run1.bmp"))).convertToFormat(QImage::Format_RGB32);
    const QImage page = renderedPdfPage(files.filePath(QStringLiteral("run1.pdf")),
                                        files.filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());
    QVERIFY2(std::abs(page.width() - bitmap.width()) <= 1 &&
                 std::abs(page.height() - bitmap.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(page.width()).arg(page.height())));
    const int differing = unmatchedPixels(bitmap, page, QPoint(0, 0), 100);
    QVERIFY2(differing < bitmap.width() * bitmap.height() / 5000,
             qPrintable(QString::number(differing)));
}

void PicturePrintTest::printingPutsTheChartOnALandscapePageInsideItsMargins_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<double>("margin");  // of the page's width and height, each side
    QTest::newRow("Schedule") << 1 << 0.05;
    QTest::newRow("Phase portrait") << 2 << 0.0;
    QTest::newRow("Pseudo-phase portait") << 3 << 0.0;
}

// The PDF page is rendered by poppler, independently of Qt: the page is landscape, nothing is
// drawn in the margins, and the chart is stretched over the area inside them.
void PicturePrintTest::printingPutsTheChartOnALandscapePageInsideItsMargins() {
    QFETCH(int, tab);
    QFETCH(double, margin);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(files.filePath(QStringLiteral("print.pdf")));
    form->printActiveChart(printer);

    // At screen resolution a page pixel is a chart pixel.
    const QImage page =
        renderedPdfPage(printer.outputFileName(), files.filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());
    QVERIFY2(page.width() > page.height(), "the page is not landscape");
    const QRect ink = inkBounds(page);
    const QRect area(qRound(page.width() * margin), qRound(page.height() * margin),
                     qRound(page.width() * (1 - 2 * margin)),
                     qRound(page.height() * (1 - 2 * margin)));
    // Inside the margins (a pixel of rounding), and filling the area but the chart's own
    // few pixels of border.
    QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                       .arg(ink.x())
                                                                       .arg(ink.y())
                                                                       .arg(ink.width())
                                                                       .arg(ink.height())));
    QVERIFY(ink.width() > area.width() * 0.9);
    QVERIFY(ink.height() > area.height() * 0.9);

    // The page shows the chart as its picture of the area's size does: the same text and lines
    // in the same places, whatever the printer's resolution (poppler smooths edges its own way).
    const QString picture = files.filePath(QStringLiteral("chart.png"));
    velkora::gui::saveChartPicture(
        *form->findChild<QCustomPlot*>(QStringLiteral("Chart%1").arg(tab)), picture,
        velkora::PictureFormat::Png, area.size());
    const QImage chart(picture);
    // The page's millimetres round to pixels their own way.
    const int differing = unmatchedPixels(chart, page, area.topLeft(), 100);
    QVERIFY2(differing < area.width() * area.height() / 5000,
             qPrintable(QString::number(differing)));
}

void PicturePrintTest::printingOnTabsWithoutAChartDoesNothing() {
    for (int tab : {0, 4}) {
        form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(tab);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(files.filePath(QStringLiteral("print.pdf")));
        form->printActiveChart(printer);
        QVERIFY(!QFile::exists(printer.outputFileName()));
        MessageBoxWatcher watcher;
        QTest::mouseClick(form->toolBar()->widgetForAction(
                              form->findChild<QAction*>(QStringLiteral("PrintAction"))),
                          Qt::LeftButton);
        QTest::qWait(30);
        QVERIFY(watcher.texts.isEmpty());
    }
}

void PicturePrintTest::withoutAPrinterPrintSaysSoAndDoesNothingElse() {
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer: printing would reach it");
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    MessageBoxWatcher watcher;
    // A click on the tool bar button, as a user gives it: the error reaches the general report.
    QWidget* button =
        form->toolBar()->widgetForAction(form->findChild<QAction*>(QStringLiteral("PrintAction")));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts.first().startsWith(QStringLiteral("There is no printer")),
             qPrintable(watcher.texts.first()));
    QCOMPARE(watcher.icons.first(), QMessageBox::Critical);
}

VELKORA_GUI_TEST_MAIN(PicturePrintTest)
#include "picture_print_test.moc"
