#include "app/about_box.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>
#include <QScreen>
#include <cmath>

#include "views/controls.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 270;

// A van der Pol oscillator's limit cycle, the portrait across the right half: x and its rate.
struct State {
    double x, v;
};
State vanDerPolStep(State s, double mu, double dt) {
    auto rate = [mu](State q) { return State{q.v, mu * (1 - q.x * q.x) * q.v - q.x}; };
    const State k1 = rate(s);
    const State k2 = rate({s.x + dt / 2 * k1.x, s.v + dt / 2 * k1.v});
    const State k3 = rate({s.x + dt / 2 * k2.x, s.v + dt / 2 * k2.v});
    const State k4 = rate({s.x + dt * k3.x, s.v + dt * k3.v});
    return {s.x + dt / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x),
            s.v + dt / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v)};
}

const QColor kEdgeColour(0x2b, 0x6c, 0xb0);
constexpr int kEdge = 2;  // the card's blue edge, inside the window's outline
constexpr double kRadius = 22;

// The window's rounded outline: the card with its edge.
QPainterPath windowOutline() {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kWidth, kHeight), kRadius, kRadius);
    return outline;
}

// The paper inside the edge.
QPainterPath paperOutline() {
    QPainterPath paper;
    paper.addRoundedRect(QRectF(kEdge, kEdge, kWidth - 2 * kEdge, kHeight - 2 * kEdge),
                         kRadius - kEdge, kRadius - kEdge);
    return paper;
}

QFont pictureFont(int pixelSize, bool bold, double spacing = 0) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(kWidth, kHeight);
    Image1 = new velkora::ClickLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setPixmap(picture(devicePixelRatioF()));
    // The corners outside the card are cut out of the window: no compositing desktop needed.
    setMask(windowMask());
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &velkora::ClickLabel::clicked, this, &TAboutBox::Image1Click);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAboutBox::Image1Click() { accept(); }

void TAboutBox::setRussian(bool russian) {
    Image1->setPixmap(picture(devicePixelRatioF(), russian));
}

QRegion TAboutBox::windowMask() { return QRegion(windowOutline().toFillPolygon().toPolygon()); }

QPixmap TAboutBox::picture(qreal devicePixelRatio, bool russian) {
    QPixmap pixmap(QSize(kWidth, kHeight) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A rounded card of light paper with a blue edge. The edge covers every pixel the window's
    // mask keeps, so that the cut corners show no smoothed, half-transparent pixels: the mask
    // cuts whole pixels, and the edge's smoothing is towards the paper only.
    p.fillRect(QRect(0, 0, kWidth, kHeight), kEdgeColour);
    const QPainterPath card = paperOutline();
    QLinearGradient paper(0, 0, 0, kHeight);
    paper.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    paper.setColorAt(1, QColor(0xe6, 0xee, 0xf7));
    p.fillPath(card, paper);
    p.setClipPath(card);

    // The portrait's paper on the right: axes through its centre and a light grid.
    const QRectF plot(470, 22, 300, 226);
    const QPointF centre = plot.center();
    p.setPen(QPen(QColor(0x2b, 0x6c, 0xb0, 28), 1));
    for (int i = 1; i < 8; ++i) {
        const double x = plot.left() + plot.width() * i / 8.0;
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (int i = 1; i < 6; ++i) {
        const double y = plot.top() + plot.height() * i / 6.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(QPen(QColor(0x2d, 0x37, 0x48, 120), 1.2));
    p.drawLine(QPointF(plot.left(), centre.y()), QPointF(plot.right(), centre.y()));
    p.drawLine(QPointF(centre.x(), plot.top()), QPointF(centre.x(), plot.bottom()));

    // The trajectory from a small start spiralling out onto the limit cycle.
    const double mu = 1.2;
    const double xScale = plot.width() / 2 / 2.3;
    const double vScale = plot.height() / 2 / 3.4;
    QPainterPath trajectory, timeCurve;
    State s{0.05, 0.0};
    const int steps = 1500;
    for (int i = 0; i <= steps; ++i) {
        const QPointF q(centre.x() + s.x * xScale, centre.y() - s.v * vScale);
        const QPointF t(34 + 400.0 * i / steps, 214 - s.x * 14);
        if (i == 0) {
            trajectory.moveTo(q);
            timeCurve.moveTo(t);
        } else {
            trajectory.lineTo(q);
            timeCurve.lineTo(t);
        }
        s = vanDerPolStep(s, mu, 0.02);
    }
    p.setPen(QPen(QColor(0x80, 0x00, 0x00, 60), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trajectory);
    p.setPen(QPen(QColor(0x80, 0x00, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trajectory);
    QRadialGradient glow(QPointF(centre.x() + s.x * xScale, centre.y() - s.v * vScale), 9);
    glow.setColorAt(0, QColor(0xff, 0x8a, 0x3d));
    glow.setColorAt(1, QColor(0xff, 0x8a, 0x3d, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(centre.x() + s.x * xScale, centre.y() - s.v * vScale), 9, 9);

    // The same motion against time, under the name.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2f, 0x85, 0x5a), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(timeCurve);

    // The name, what the system is for, and how to close the box.
    p.setFont(pictureFont(54, true, 4));
    p.setPen(QColor(0x1e, 0x4e, 0x8c));
    p.drawText(QPointF(32, 84), QStringLiteral("VELKORA"));
    p.setFont(pictureFont(24, false, 9));
    p.setPen(QColor(0xc4, 0x86, 0x1c));
    p.drawText(QPointF(36, 118), QStringLiteral("system"));
    p.setFont(pictureFont(14, false));
    p.setPen(QColor(0x2d, 0x37, 0x48));
    p.drawText(QPointF(36, 152), russian ? QStringLiteral("Графики, фазовые и псевдофазовые")
                                         : QStringLiteral("Schedules, phase and pseudo-phase"));
    p.drawText(QPointF(36, 172), russian ? QStringLiteral("портреты измеренных временных рядов")
                                         : QStringLiteral("portraits of measured time series"));
    p.setFont(pictureFont(12, false));
    p.setPen(QColor(0x71, 0x80, 0x96));
    p.drawText(QPointF(36, 252), russian
                                     ? QStringLiteral("Версия 1.0  \u00b7  щёлкните, чтобы закрыть")
                                     : QStringLiteral("Version 1.0  \u00b7  click to close"));
    return pixmap;
}
