// Draws the program's icon from its SVG at the hicolor theme's bitmap sizes:
//   render_icon ICON.svg OUTDIR SIZE...
// writes OUTDIR/SIZExSIZE/apps/velkora.png for each SIZE.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("Usage: render_icon ICON.svg OUTDIR SIZE...\n", stderr);
        return 2;
    }
    // Set before the application object is built, since Qt chooses its platform plugin there; with
    // this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icon: %s is not a picture it can read.\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // Text that is not a number gives 0, which makes a null image; saving it fails and the
        // program ends with 1.
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // The second arg() fills both places marked %2, so size 48 gives OUTDIR/48x48/apps.
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(folder);
        if (!image.save(folder + QStringLiteral("/velkora.png"))) {
            std::fprintf(stderr, "render_icon: cannot write %s.\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
