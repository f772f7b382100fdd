// The application object and the general error report.
//
// Every event goes through Application::notify. An exception that escapes a handler (a slot
// run by a click, an action, a timer tick, a paint) ends that handler there; notify catches it
// and shows its message in one modal message box, and the program goes on with the state
// reached so far. Code that runs outside an event (main's start-up load) uses
// runReportingErrors for the same report.
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <exception>
#include <utility>

#include "data/read_progress.h"

namespace velkora {

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The title of the program's message boxes.
QString programTitle();

// The windows' designed font, Tahoma 8 pt (a close sans-serif where Tahoma is missing), on
// the base of `font`.
QFont designedFont(QFont font);

// Shows message in the general error report: a modal critical message box with one OK button,
// over parent (by default the active window). While one report is open, further reports go to
// the log only.
void showErrorReport(const QString& message, QWidget* parent = nullptr);

// The general error report over window once window is on the screen, so that the box never
// stands before an empty screen; at once when it is already there.
void showErrorReportWhenShown(QWidget* window, const QString& message);

// The message of an exception for the report: what() of a std::exception, a fixed text for
// anything else.
QString errorMessage(const std::exception_ptr& error);

// Runs body; an exception that escapes it is shown by the general error report, but for a
// reading the user cancelled. Returns false when body failed or was cancelled.
template <typename Body>
bool runReportingErrors(Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const ReadCancelled&) {
        return false;  // stopped by the user: no error
    } catch (...) {
        showErrorReport(errorMessage(std::current_exception()));
        return false;
    }
}

}  // namespace velkora
