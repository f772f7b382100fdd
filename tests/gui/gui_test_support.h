// Helpers shared by the GUI tests: the application object with the general error report, and
// a watcher that answers the modal message boxes a test provokes.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include "app/application.h"

namespace velkora::test {

// The child of root with the designed name; the test program stops when there is none.
template <class T>
T* findNamed(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// Drags a rectangle over a chart with the left button, as a user zooms.
inline void dragOver(QWidget* chart, const QPoint& from, const QPoint& to) {
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(chart, (from + to) / 2);
    QTest::mouseMove(chart, to);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

// Closes every modal message box that opens while it lives, recording its text and icon.
class MessageBoxWatcher : public QObject {
  public:
    MessageBoxWatcher() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<int> buttonCounts;

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts.append(box->text());
        icons.append(box->icon());
        buttonCounts.append(static_cast<int>(box->buttons().size()));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    }
    QTimer timer_;
};

}  // namespace velkora::test

// Like QTEST_MAIN, but with the program's own application object (its general error report).
#define VELKORA_GUI_TEST_MAIN(TestClass)        \
    int main(int argc, char** argv) {           \
        velkora::Application app(argc, argv);   \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
