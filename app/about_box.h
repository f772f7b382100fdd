// TAboutBox: a borderless picture of 800 x 270 centred on the desktop, its rounded corners
// cut out of the window; a click on the picture closes it.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QRegion>

namespace velkora {
class ClickLabel;
}

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The system's name and version over a phase portrait and its time curves, on a card
    // whose blue edge fills the picture up to its corners; its words in English or Russian.
    static QPixmap picture(qreal devicePixelRatio = 1.0, bool russian = false);
    // Shows the picture with its words in the interface's language.
    void setRussian(bool russian);
    // The rounded outline of the window: the part of the picture that is shown.
    static QRegion windowMask();

    velkora::ClickLabel* Image1;

  private:
    void Image1Click();
};
