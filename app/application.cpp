#include "app/application.h"

#include <malloc.h>

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <new>
#include <utility>

namespace velkora {

// No application display name: the platform would append it to every window title.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Curves of millions of points are large arrays that come and go with every construction;
    // served by mmap they go back to the system when freed instead of staying in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ReadCancelled&) {
        return true;  // the user stopped a reading: the handler ends, and there is nothing to say
    } catch (...) {
        showErrorReport(errorMessage(std::current_exception()));
    }
    return false;
}

namespace {

// Waits for the window's first exposure, then lets it paint before the report opens over it.
class ReportWhenExposed : public QObject {
  public:
    ReportWhenExposed(QWidget* window, QString message)
        : QObject(window), window_(window), message_(std::move(message)) {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, window_, [window = window_, message = message_] {
                showErrorReport(message, window);
            });
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* window_;
    QString message_;
};

}  // namespace

void showErrorReportWhenShown(QWidget* window, const QString& message) {
    const QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed()) return showErrorReport(message, window);
    new ReportWhenExposed(window, message);
}

QString programTitle() { return QCoreApplication::translate("velkora", "VELKORA system"); }

QFont designedFont(QFont font) {
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    font.setPointSize(8);
    return font;
}

QString errorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There is not enough memory to carry out the operation.");
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("An unexpected error occurred.") : text;
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void showErrorReport(const QString& message, QWidget* parent) {
    static bool showing = false;
    if (showing) {
        qWarning("%s", qUtf8Printable(message));
        return;
    }
    showing = true;
    QPointer<QWidget> over = parent ? parent : QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    // On the heap and watched: the parent may go away while the box is open.
    QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, programTitle(), message, QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("ErrorReport"));
    box->setTextFormat(Qt::PlainText);  // messages quote files' cells, names and paths
    box->exec();
    delete box.data();
    showing = false;
}

}  // namespace velkora
