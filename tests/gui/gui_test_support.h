// Helpers shared by the GUI tests: the application object with the general error report, an
// answer to the next file dialog, and a watcher that answers the modal message boxes a test
// provokes.
#pragma once

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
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

// Writes lines, each ended by CR LF, and returns the file's path.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    for (const QString& line : lines) file.write(line.toUtf8() + "\r\n");
    return path;
}

// Answers the next file dialog that opens: chooses `path` under filter `filterIndex` (from 1),
// or cancels when path is empty. Tries again every 20 ms until the dialog has closed, so a
// dialog that opens late or a busy machine does not leave the test waiting.
inline void answerFileDialog(const QString& path, int filterIndex, int triesLeft = 250) {
    QTimer::singleShot(triesLeft == 250 ? 0 : 20, qApp, [path, filterIndex, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (triesLeft == 0) qFatal("no file dialog open");
            answerFileDialog(path, filterIndex, triesLeft - 1);
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectNameFilter(dialog->nameFilters().at(filterIndex - 1));
        // As a user types the path: selectFile leaves a focused file name box alone.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) qFatal("no file name box in the dialog");
        edit->setText(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Open button
        if (dialog->isVisible() && triesLeft > 0)
            answerFileDialog(path, filterIndex, triesLeft - 1);
    });
}

// Closes every modal message box that opens while it lives, recording its text, its text's
// format, its icon and whether it stood over a window on the screen. It
// presses the button captioned `press` when the box has one, else OK, else closes the box.
class MessageBoxWatcher : public QObject {
  public:
    MessageBoxWatcher() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    QString press;
    QStringList texts;
    QList<Qt::TextFormat> formats;
    QList<QMessageBox::Icon> icons;
    QList<int> buttonCounts;
    QList<bool> overShownWindow;

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        texts.append(box->text());
        formats.append(box->textFormat());
        icons.append(box->icon());
        buttonCounts.append(static_cast<int>(box->buttons().size()));
        const QWidget* parent = box->parentWidget();
        overShownWindow.append(parent && parent->windowHandle() &&
                               parent->windowHandle()->isExposed());
        for (QAbstractButton* button : box->buttons()) {
            if (!press.isEmpty() && button->text() == press) {
                button->click();
                return;
            }
        }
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
