#include "app/reading_beside.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <exception>

namespace velkora::gui {

namespace {

// Holds back the input of one window while it waits for a reading, but for the Cancel button.
class InputHold : public QObject {
  public:
    InputHold(QMainWindow& window, QWidget& open) : window_(window), open_(open) {
        qApp->installEventFilter(this);
    }
    ~InputHold() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::Close:
                break;
            default:
                return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // Shortcuts go to their actions, which belong to the window.
        const bool ofWindow = widget ? widget->window() == &window_ : watched->parent() != nullptr;
        if (!ofWindow || (widget && (widget == &open_ || open_.isAncestorOf(widget)))) return false;
        event->ignore();  // a close waits, as the rest does
        return true;
    }

  private:
    QMainWindow& window_;
    QWidget& open_;
};

// The progress bar and its Cancel button in the status bar, shown after the delay.
class ProgressShow : public QWidget {
  public:
    ProgressShow(QMainWindow& window, const QString& cancelText, ReadProgress& progress)
        : progress_(progress), status_(*window.statusBar()), statusShown_(status_.isVisible()) {
        setObjectName(QStringLiteral("ReadingProgress"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ReadingProgressBar"));
        bar_->setRange(0, 1000);
        bar_->setTextVisible(true);
        bar_->setFormat(QStringLiteral("%p%"));
        bar_->setFixedWidth(200);
        auto* cancel = new QPushButton(cancelText, this);
        cancel->setObjectName(QStringLiteral("ReadingCancelButton"));
        connect(cancel, &QPushButton::clicked, this, [this, cancel] {
            progress_.cancel();
            cancel->setEnabled(false);
        });
        layout->addWidget(bar_);
        layout->addWidget(cancel);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        hide();
        status_.addPermanentWidget(this);
        connect(&timer_, &QTimer::timeout, this, &ProgressShow::showProgress);
        timer_.setInterval(100);
        // A timer of this object's own, which ends with it: a single shot would still fire
        // after a quick reading, as work for the window after the click that follows.
        delay_.setSingleShot(true);
        connect(&delay_, &QTimer::timeout, this, [this] {
            timer_.start();
            showProgress();
        });
        delay_.start(kProgressDelayMs);
    }
    ~ProgressShow() override { status_.setVisible(statusShown_); }

  private:
    void showProgress() {
        bar_->setValue(static_cast<int>(progress_.fraction() * 1000));
        show();
        status_.show();  // a status bar may be hidden while it has nothing to say
    }

    ReadProgress& progress_;
    QStatusBar& status_;
    const bool statusShown_;
    QProgressBar* bar_;
    QTimer delay_;
    QTimer timer_;
};

}  // namespace

void runReadingBeside(QMainWindow& window, const QString& cancelText,
                      const std::function<void()>& read) {
    ReadProgress progress;
    std::exception_ptr failure;
    QEventLoop loop;
    QThread* thread = QThread::create([&] {
        const ProgressScope scope(progress);
        try {
            read();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    {
        ProgressShow show(window, cancelText, progress);
        const InputHold hold(window, show);
        thread->start();
        loop.exec();
        thread->wait();
    }
    delete thread;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velkora::gui
