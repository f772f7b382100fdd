#include "views/controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace velkora {

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repeat_.setInterval(60);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(60);
        step();
    });
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    setPosition(position_);
}

void UpDown::setPosition(int position) {
    const int bounded = std::clamp(position, minimum_, maximum_);
    if (bounded == position_) return;
    position_ = bounded;
    update();
    Q_EMIT positionChanged(position_);
}

QSize UpDown::sizeHint() const { return {17, 25}; }

UpDown::Part UpDown::partAt(const QPoint& point) const {
    if (!rect().contains(point)) return Part::None;
    return point.y() < height() / 2 ? Part::Up : Part::Down;
}

void UpDown::step() {
    if (pressed_ == Part::Up) setPosition(position_ + 1);
    if (pressed_ == Part::Down) setPosition(position_ - 1);
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = partAt(event->position().toPoint());
        step();
        repeat_.start(400);
        update();
    }
    Q_EMIT mouseDown();
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = Part::None;
    repeat_.stop();
    update();
}

void UpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        pressed_ = Part::None;
        repeat_.stop();
    }
    QWidget::changeEvent(event);
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    const QRect parts[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const Part part = i == 0 ? Part::Up : Part::Down;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = parts[i];
        button.state |= pressed_ == part ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = parts[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) Q_EMIT clicked();
}

QString ClickLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    // Only a text is cut short; a picture is drawn as any label draws it.
    if (!pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), option.palette, isEnabled(),
                          shownText(), foregroundRole());
}

QValidator::State WindowBox::validate(QString& text, int& position) const {
    const QValidator::State state = QSpinBox::validate(text, position);
    if (state != QValidator::Acceptable || text == specialValueText()) return state;
    return valueFromText(text) % 2 == 0 ? QValidator::Intermediate : state;
}

void WindowBox::fixup(QString& text) const { text = textFromValue(value()); }

}  // namespace velkora
