#include "app/splash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kWidth = 831;
constexpr int kHeight = 263;

// The damped oscillation drawn across the picture, and its rate of change.
double angle(double t) { return std::exp(-0.22 * t) * std::cos(2.0 * t); }
double speed(double t) {
    return std::exp(-0.22 * t) * (-0.22 * std::cos(2.0 * t) - 2.0 * std::sin(2.0 * t));
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("VELKORA system"));
    setFixedSize(kWidth, kHeight);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    const qreal ratio = devicePixelRatioF();
    Image1->setPixmap(picture(size(), ratio));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

QPixmap TForm2::picture(QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(static_cast<double>(size.width()) / kWidth,
            static_cast<double>(size.height()) / kHeight);

    // Background: night blue to a deep teal.
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, QColor(0x0c, 0x1a, 0x33));
    sky.setColorAt(0.6, QColor(0x12, 0x33, 0x5c));
    sky.setColorAt(1, QColor(0x0f, 0x4c, 0x5c));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);

    // Chart paper on the right.
    const QRectF plot(392, 30, 410, 203);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    for (int i = 0; i <= 10; ++i) {
        const double x = plot.left() + plot.width() * i / 10.0;
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.top() + plot.height() * i / 4.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));

    // The time curve and its derivative.
    const double span = 14.0;
    QPainterPath value, rate;
    for (int i = 0; i <= 600; ++i) {
        const double t = span * i / 600.0;
        const double x = plot.left() + plot.width() * i / 600.0;
        const QPointF a(x, plot.center().y() - angle(t) * plot.height() * 0.45);
        const QPointF b(x, plot.center().y() - speed(t) / 2.1 * plot.height() * 0.45);
        if (i == 0) {
            value.moveTo(a);
            rate.moveTo(b);
        } else {
            value.lineTo(a);
            rate.lineTo(b);
        }
    }
    QPen ratePen(QColor(0x63, 0xc5, 0xda, 150), 1.5);
    ratePen.setStyle(Qt::DashLine);
    p.setPen(ratePen);
    p.drawPath(rate);
    p.setPen(QPen(QColor(0xff, 0x8a, 0x3d, 70), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(value);
    p.setPen(QPen(QColor(0xff, 0xa0, 0x52), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(value);

    // A small phase portrait of the same motion: the spiral of value against rate.
    const QPointF centre(300, 196);
    const double radius = 38;
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(centre - QPointF(radius + 6, 0), centre + QPointF(radius + 6, 0));
    p.drawLine(centre - QPointF(0, radius + 6), centre + QPointF(0, radius + 6));
    QPainterPath spiral;
    for (int i = 0; i <= 500; ++i) {
        const double t = span * i / 500.0;
        const QPointF q(centre.x() + angle(t) * radius, centre.y() - speed(t) / 2.1 * radius);
        if (i == 0)
            spiral.moveTo(q);
        else
            spiral.lineTo(q);
    }
    p.setPen(QPen(QColor(0x9a, 0xe6, 0xb4, 200), 1.6));
    p.drawPath(spiral);

    // The name.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    title.setPixelSize(58);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(34, 95), QStringLiteral("VELKORA"));
    p.setPen(Qt::white);
    p.drawText(QPointF(32, 92), QStringLiteral("VELKORA"));

    QFont subtitle = title;
    subtitle.setPixelSize(26);
    subtitle.setBold(false);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    p.setFont(subtitle);
    p.setPen(QColor(0xff, 0xa0, 0x52));
    p.drawText(QPointF(36, 128), QStringLiteral("system"));

    QFont small = title;
    small.setPixelSize(13);
    small.setBold(false);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(QPointF(36, 160), QStringLiteral("Measured time series:"));
    p.drawText(QPointF(36, 178), QStringLiteral("schedules and phase portraits"));

    // A thin frame.
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    return pixmap;
}

namespace velkora {

void showSplash(int milliseconds) {
    if (qEnvironmentVariable("VELKORA_NO_SPLASH") == QLatin1String("1")) return;
    auto* splash = new TForm2;
    splash->show();
    splash->repaint();
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    splash->hide();
    delete splash;
}

}  // namespace velkora
