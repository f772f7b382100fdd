// TForm2, the splash window shown for 3000 ms at start-up: no border, a client
// area of 831 x 263 centred on the screen, one picture filling it.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    // The picture: the system's name over a damped oscillation and its phase portrait, drawn
    // for the splash's size and stretched to `size` (the Management window shows it too).
    static QPixmap picture(QSize size = QSize(831, 263), qreal devicePixelRatio = 1.0);

    QLabel* Image1 = nullptr;
};

namespace velkora {

// Shows the splash, waits `milliseconds` while processing paint events (user input is held
// back), then hides and frees it. With the environment variable VELKORA_NO_SPLASH=1 nothing
// is shown and there is no wait.
void showSplash(int milliseconds = 3000);

}  // namespace velkora
