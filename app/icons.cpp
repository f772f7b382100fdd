#include "app/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace velkora {
namespace {

const QColor kInk(0x2d, 0x37, 0x48);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperEdge(0x8a, 0x94, 0xa6);
const QColor kFolder(0xf0, 0xb4, 0x3c);
const QColor kFolderDark(0xc4, 0x86, 0x1c);
const QColor kBlue(0x2b, 0x6c, 0xb0);
const QColor kBlueDark(0x1e, 0x4e, 0x8c);
const QColor kRed(0xc5, 0x30, 0x30);
const QColor kGreen(0x2f, 0x85, 0x5a);
const QColor kGrey(0x71, 0x80, 0x96);
const QColor kLightGrey(0xcb, 0xd5, 0xe0);

QPen pen(const QColor& color, double width) {
    QPen p(color, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A damped oscillation from (x0, y) over width w with amplitude a.
QPainterPath dampedCurve(double x0, double y, double w, double a) {
    QPainterPath path;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF point(x0 + t * w, y - a * std::exp(-2.2 * t) * std::cos(t * 4.0 * M_PI));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

void openFolderBack(QPainter& p) {
    QPainterPath back;
    back.moveTo(3, 9);
    back.lineTo(11, 9);
    back.lineTo(13.5, 11.5);
    back.lineTo(26, 11.5);
    back.lineTo(26, 27);
    back.lineTo(3, 27);
    back.closeSubpath();
    p.setPen(pen(kFolderDark, 1));
    p.setBrush(kFolderDark.lighter(115));
    p.drawPath(back);
}

void openFolderFront(QPainter& p) {
    QPainterPath front;
    front.moveTo(3, 27);
    front.lineTo(7.5, 16);
    front.lineTo(30, 16);
    front.lineTo(25.5, 27);
    front.closeSubpath();
    QLinearGradient fill(0, 16, 0, 27);
    fill.setColorAt(0, kFolder.lighter(112));
    fill.setColorAt(1, kFolder);
    p.setPen(pen(kFolderDark, 1));
    p.setBrush(fill);
    p.drawPath(front);
}

void sheet(QPainter& p, const QRectF& r) {
    p.setPen(pen(kPaperEdge, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

void drawOpenDataBase(QPainter& p) {
    openFolderBack(p);
    const QRectF page(8, 3, 17, 17);
    sheet(p, page);
    p.setPen(pen(kBlue, 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(page.left() + 2, page.top() + 4 * i),
                   QPointF(page.right() - 2, page.top() + 4 * i));
    p.drawLine(QPointF(page.left() + 7, page.top() + 2),
               QPointF(page.left() + 7, page.bottom() - 2));
    p.setPen(pen(kBlueDark, 2));
    p.drawLine(QPointF(page.left() + 2, page.top() + 2.5),
               QPointF(page.right() - 2, page.top() + 2.5));
    openFolderFront(p);
}

void drawOpenProject(QPainter& p) {
    openFolderBack(p);
    const QRectF page(8, 3, 17, 17);
    sheet(p, page);
    p.setPen(pen(kLightGrey, 1));
    p.drawLine(QPointF(page.left() + 2, page.center().y() - 2),
               QPointF(page.right() - 2, page.center().y() - 2));
    p.setPen(pen(kRed, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dampedCurve(page.left() + 2, page.center().y() - 2, page.width() - 4, 5));
    openFolderFront(p);
}

void floppy(QPainter& p, const QRectF& r) {
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - 4, r.top());
    body.lineTo(r.right(), r.top() + 4);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, kBlue.lighter(120));
    fill.setColorAt(1, kBlue);
    p.setPen(pen(kBlueDark, 1));
    p.setBrush(fill);
    p.drawPath(body);
    // The metal shutter and the label.
    const double w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(kLightGrey);
    p.drawRect(QRectF(r.left() + w * 0.25, r.top() + 0.5, w * 0.45, r.height() * 0.3));
    p.setBrush(kBlueDark);
    p.drawRect(QRectF(r.left() + w * 0.52, r.top() + 2, w * 0.1, r.height() * 0.22));
    p.setBrush(kPaper);
    const QRectF label(r.left() + 3, r.top() + r.height() * 0.45, w - 6, r.height() * 0.5);
    p.drawRect(label);
    p.setPen(pen(kRed, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dampedCurve(label.left() + 1.5, label.center().y(), label.width() - 3,
                           label.height() * 0.35));
}

void drawSaveProject(QPainter& p) { floppy(p, QRectF(4, 4, 24, 24)); }

void drawSaveProjectAs(QPainter& p) {
    floppy(p, QRectF(2, 2, 22, 22));
    // A pencil across the lower right corner.
    p.save();
    p.translate(22, 22);
    p.rotate(-45);
    p.setPen(pen(kInk, 1));
    p.setBrush(kFolder);
    p.drawRect(QRectF(-2.5, -9, 5, 13));
    p.setBrush(kPaper);
    QPainterPath tip;
    tip.moveTo(-2.5, 4);
    tip.lineTo(2.5, 4);
    tip.lineTo(0, 9);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void drawSavePicture(QPainter& p) {
    const QRectF frame(3, 5, 26, 20);
    p.setPen(pen(kInk, 1));
    p.setBrush(QColor(0xe6, 0xf0, 0xfa));
    p.drawRoundedRect(frame, 2, 2);
    // Sun and hills.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xc3, 0x3b));
    p.drawEllipse(QPointF(22.5, 10.5), 2.6, 2.6);
    QPainterPath hills;
    hills.moveTo(frame.left() + 0.5, frame.bottom() - 0.5);
    hills.lineTo(10, 14);
    hills.lineTo(15, 19);
    hills.lineTo(20, 15);
    hills.lineTo(frame.right() - 0.5, frame.bottom() - 4);
    hills.lineTo(frame.right() - 0.5, frame.bottom() - 0.5);
    hills.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(hills);
    // The arrow into the file.
    p.setPen(pen(kBlueDark, 1));
    p.setBrush(kBlue);
    QPainterPath arrow;
    arrow.moveTo(13, 19);
    arrow.lineTo(19, 19);
    arrow.lineTo(19, 24);
    arrow.lineTo(22.5, 24);
    arrow.lineTo(16, 30.5);
    arrow.lineTo(9.5, 24);
    arrow.lineTo(13, 24);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void drawPrint(QPainter& p) {
    sheet(p, QRectF(9, 3, 14, 10));
    p.setPen(pen(kInk, 1));
    QLinearGradient body(0, 12, 0, 24);
    body.setColorAt(0, QColor(0xe2, 0xe8, 0xf0));
    body.setColorAt(1, QColor(0xa0, 0xae, 0xc0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(25, 15.5), 1.2, 1.2);
    // The printed page with its curve.
    const QRectF page(8, 19, 16, 10);
    sheet(p, page);
    p.setPen(pen(kRed, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dampedCurve(page.left() + 1.5, page.center().y(), page.width() - 3, 3.5));
}

void drawExit(QPainter& p) {
    p.setPen(pen(kInk, 1));
    p.setBrush(QColor(0x9c, 0x6b, 0x3f));
    p.drawRect(QRectF(5, 4, 14, 24));
    p.setBrush(QColor(0xf7, 0xe1, 0xb5));
    p.drawEllipse(QPointF(16, 16), 1.2, 1.2);
    p.setPen(pen(kRed, 3));
    p.drawLine(QPointF(14, 16), QPointF(27, 16));
    p.drawLine(QPointF(22.5, 11.5), QPointF(27, 16));
    p.drawLine(QPointF(22.5, 20.5), QPointF(27, 16));
}

void drawTurnArrow(QPainter& p, bool mirrored) {
    p.save();
    if (mirrored) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(kBlue, 3.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(9, 12);
    arc.cubicTo(18, 5, 30, 10, 26, 22);
    arc.lineTo(24, 26);
    p.drawPath(arc);
    p.setPen(pen(kBlueDark, 1));
    p.setBrush(kBlue);
    QPainterPath head;
    head.moveTo(3, 12);
    head.lineTo(12, 5.5);
    head.lineTo(12.5, 17);
    head.closeSubpath();
    p.drawPath(head);
    p.restore();
}

void drawOptions(QPainter& p) {
    const QPointF c(16, 16);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const double r = i % 2 == 0 ? 13.0 : 10.0;
        const QPointF p0(c.x() + r * std::cos(a0), c.y() + r * std::sin(a0));
        const QPointF p1(c.x() + r * std::cos(a1), c.y() + r * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 4.2, 4.2);
    gear.setFillRule(Qt::OddEvenFill);
    QRadialGradient fill(c, 14);
    fill.setColorAt(0, kGrey.lighter(140));
    fill.setColorAt(1, kGrey);
    p.setPen(pen(kInk, 1));
    p.setBrush(fill);
    p.drawPath(gear);
}

void drawManagementWindow(QPainter& p) {
    const QRectF window(3, 4, 26, 24);
    p.setPen(pen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRoundedRect(window, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(window.left() + 0.5, window.top() + 0.5, window.width() - 1, 4.5));
    // A column of buttons beside a small chart.
    p.setBrush(kLightGrey);
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(6, 11 + i * 4, 8, 3), 1, 1);
    p.setPen(pen(kRed, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(dampedCurve(16, 18.5, 11, 5));
}

void drawRoundSign(QPainter& p, const QString& glyph) {
    QRadialGradient fill(QPointF(13, 11), 16);
    fill.setColorAt(0, kBlue.lighter(135));
    fill.setColorAt(1, kBlueDark);
    p.setPen(pen(kBlueDark, 1));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(19);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, glyph);
}

// Two axes with their ticks and numbers' marks, and a curve between them.
void drawScales(QPainter& p) {
    p.setPen(pen(kBlueDark, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 4), QPointF(8, 25));
    p.drawLine(QPointF(8, 25), QPointF(29, 25));
    p.setPen(pen(kBlueDark, 1.2));
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(5, 7 + i * 5.5), QPointF(8, 7 + i * 5.5));
        p.drawLine(QPointF(12 + i * 5.5, 25), QPointF(12 + i * 5.5, 28));
    }
    p.setPen(pen(kRed, 1.6));
    p.drawPath(dampedCurve(10, 15, 18, 7));
}

QPixmap render(ToolIcon which, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 32.0, size / 32.0);
    switch (which) {
        case ToolIcon::OpenDataBase:
            drawOpenDataBase(p);
            break;
        case ToolIcon::OpenProject:
            drawOpenProject(p);
            break;
        case ToolIcon::SaveProject:
            drawSaveProject(p);
            break;
        case ToolIcon::SaveProjectAs:
            drawSaveProjectAs(p);
            break;
        case ToolIcon::SavePicture:
            drawSavePicture(p);
            break;
        case ToolIcon::Print:
            drawPrint(p);
            break;
        case ToolIcon::Exit:
            drawExit(p);
            break;
        case ToolIcon::Undo:
            drawTurnArrow(p, false);
            break;
        case ToolIcon::Redo:
            drawTurnArrow(p, true);
            break;
        case ToolIcon::Options:
            drawOptions(p);
            break;
        case ToolIcon::ManagementWindow:
            drawManagementWindow(p);
            break;
        case ToolIcon::Help:
            drawRoundSign(p, QStringLiteral("?"));
            break;
        case ToolIcon::About:
            drawRoundSign(p, QStringLiteral("i"));
            break;
        case ToolIcon::Scales:
            drawScales(p);
            break;
    }
    return pixmap;
}

}  // namespace

QIcon toolIcon(ToolIcon which) {
    QIcon icon;
    for (const int size : {16, 32, 64}) icon.addPixmap(render(which, size));
    return icon;
}

}  // namespace velkora
