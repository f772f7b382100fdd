// The frame the companion programs' windows share: rows of a caption and a control (a file or
// folder with its "Browse..." button, or any control), the button that starts the work with a
// progress bar beside it, a status line, and the results below it. The work runs beside the
// window: meanwhile the bar shows it busy; at the end the status says what came of it and an
// error also opens a message box.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velkora {

// A window can be shown: there is a display to show it on, or a platform is named for Qt.
bool displayAvailable();

// Keeps the toolkit's own notes about its environment (a missing runtime folder, what a
// platform cannot do) off standard error, so that the companions' users, and the windows that
// show their standard error, see only the programs' own messages. Critical errors still show.
void keepToolkitQuiet();

class CompanionForm : public QWidget {
    Q_OBJECT
  protected:
    CompanionForm(const char* name, const QString& title, QWidget* parent);

    // A row of a path: its box (named name) and a "Browse..." button (named browseName).
    QLineEdit* addPathRow(const QString& caption, const char* name, const QString& placeholder,
                          const char* browseName, std::function<void()> browse);
    void addRow(const QString& caption, QWidget* control);
    void addRow(const QString& caption, QLayout* control);
    // The button that starts the work, with the progress bar beside it, the status line and
    // then `results` (hidden until there are some) below.
    QPushButton* addStartRow(const QString& caption, const char* name, QWidget* results);

    void showBusy(const QString& status);
    // The end of the work: done (the bar full) when error is empty, else the error shown.
    void showEnd(const QString& status, const QString& error);

  private:
    QGridLayout* grid_;
    int rows_ = 0;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace velkora
