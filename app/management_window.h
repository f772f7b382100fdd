// TForm5, the Management window: a start page that leads to opening a data base or to one of
// the five tabs. Its "Open every time" box mirrors the Options window's "Management window"
// setting: the main window sets the box from the setting before showing it, and FormClose
// writes the box back, whatever closed the window.
#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

class TForm5 : public QDialog {
    Q_OBJECT
  public:
    // What the window acts on in the main window.
    struct Links {
        QAction* openDataBase;                 // Form1's OpenAction
        QAction* help;                         // Form1's HelpAction
        QTabWidget* pages;                     // Form1's PageControl1
        std::function<void(bool)> saveOption;  // writes the "Management window" setting
    };

    TForm5(Links links, QWidget* parent);

    QLabel* Image1;
    QPushButton* Button1;  // "Open data base"
    QPushButton* Button7;  // "VELKORA system help"
    QPushButton* Button5;  // "Exit"
    QPushButton* Button6;  // "Data base"
    QPushButton* Button2;  // "Schedule"
    QPushButton* Button4;  // "Phase portrait"
    QPushButton* Button3;  // "Pseudo-phase portait"
    QPushButton* Button8;  // "5 Schedules"
    QCheckBox* CheckBox1;  // "Open every time"

  protected:
    // Every way of closing (a button, the close box, Escape) ends here.
    void done(int result) override;
    void changeEvent(QEvent* event) override;

  private:
    void showTranslatedTexts();
    void Button1Click();
    void Button5Click();
    // Button6Click, Button2Click, Button4Click, Button3Click, Button8Click.
    void showPage(int index);
    void FormClose();

    Links links_;
};
