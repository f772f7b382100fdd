// Two small controls of the designed windows that Qt has no direct counterpart for.
#pragma once

#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

namespace velkora {

// An up-down control: a narrow pair of arrow buttons holding a position within a range. It
// shows no number itself; a label beside it does (UpDown2 with Label11 and so on).
//
// A press of the left button on the upper arrow raises the position by one, on the lower arrow
// lowers it, within the range; holding the button repeats. mouseDown is emitted once per
// press of any mouse button, after the press has moved the position (the designed MouseDown
// event: the handler reads the new position). positionChanged follows every change, also one
// made by setPosition or by the repeat.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setRange(int minimum, int maximum);
    void setPosition(int position);

    QSize sizeHint() const override;

  Q_SIGNALS:
    void positionChanged(int position);
    void mouseDown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    enum class Part { None, Up, Down };
    Part partAt(const QPoint& point) const;
    void step();

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    Part pressed_ = Part::None;
    QTimer repeat_;
};

// A label that reports a click of the left button (the designed Click event of a label). A text
// wider than the label is drawn cut short with "…", so that a name or a number cut off is not
// taken for the whole; text() stays whole, for the message its click shows.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    // The text as the label draws it.
    QString shownText() const;

  Q_SIGNALS:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool pressed_ = false;
};

// The window of a local smoothing: odd numbers only, stepping by two. An even number typed is
// not taken (the box keeps the last odd one); the minimum may show a special text ("GCV").
class WindowBox : public QSpinBox {
    Q_OBJECT
  public:
    using QSpinBox::QSpinBox;

  protected:
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
};

}  // namespace velkora
