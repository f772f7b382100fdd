// Helpers of the tests of the Options window and the languages: a configuration folder of the
// test's own with or without a settings file, the main window started in it, the shipped
// files, and a check that no text of a window is cut off.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/management_window.h"
#include "app/options_window.h"
#include "gui_test_support.h"

namespace velkora::test {

// A configuration folder of the test's own: XDG_CONFIG_HOME points at it while it lives.
class ConfigFolder {
  public:
    ConfigFolder() {
        previous_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~ConfigFolder() { qputenv("XDG_CONFIG_HOME", previous_); }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    QString storePath() const { return dir_.filePath("SoftWare/Velkora System.ini"); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    bool storeExists() const { return QFile::exists(storePath()); }

    // The settings file with the given text.
    void writeStore(const QByteArray& text) const {
        QDir().mkpath(dir_.filePath("SoftWare"));
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The settings file as the install step creates it, with some values changed (name=text)
    // and some removed (name alone).
    void writeDefaultStore(const QStringList& changes = {}) const {
        QFile defaults(QStringLiteral(VELKORA_SOURCE_DIR "/settings/default_settings.ini"));
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(defaults.readAll()).split(QLatin1Char('\n'));
        for (const QString& change : changes) {
            const QString name = change.section(QLatin1Char('='), 0, 0);
            lines.removeIf([&](const QString& line) {
                return line.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0;
            });
            if (change.contains(QLatin1Char('='))) lines.append(change);
        }
        writeStore(lines.join(QLatin1Char('\n')).toUtf8());
    }
    // The stored text of a value, read back as the program does not (case-sensitively).
    QString stored(const QString& name) const {
        return QSettings(storePath(), QSettings::IniFormat).value(name).toString();
    }
    QByteArray storeText() const {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Closes a dialog whenever it is shown, once its event loop runs.
class ShowCloser : public QObject {
  public:
    explicit ShowCloser(QDialog& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(&dialog_, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QDialog& dialog_;
};

// The main window started as the program starts it, in a configuration folder of its own;
// every message box is answered and recorded, and a test takes those it expects.
struct StartedWindow {
    ConfigFolder config;
    MessageBoxWatcher messages;
    std::unique_ptr<TForm1> form;  // goes first, while its folder still exists
    std::unique_ptr<ShowCloser> closer;

    // FormCreate with the argument, then shown (FormShow). The language files are taken from
    // programFolder when one is given.
    // The Management window a start without an argument opens is closed at once, as a user
    // would close it, before start returns.
    void start(const QString& argument = QString(), const QString& programFolder = QString()) {
        form = std::make_unique<TForm1>();
        closer = std::make_unique<ShowCloser>(form->managementWindow());
        if (!programFolder.isEmpty()) form->options().setProgramFolder(programFolder);
        form->FormCreate(argument);
        form->show();
        // A report of the settings opens once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }
    template <class T>
    T* find(const char* name) const {
        return findNamed<T>(*form, name);
    }
    template <class T>
    T* option(const char* name) const {
        return findNamed<T>(form->options(), name);
    }
};

// The lines of a shipped language file.
inline QStringList shippedLanguage(const char* language) {
    QFile file(QStringLiteral(VELKORA_SOURCE_DIR "/Languages/") + QLatin1String(language) +
               QStringLiteral(".ln"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("no language file %s", language);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

inline QString withoutAccessKey(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The controls under root whose text does not fit the room they have: buttons, check boxes
// and radio buttons within their contents, labels that do not wrap within their width, group
// titles within the group. Hidden controls count too (they are shown at some time).
// Every text of the window that its control (or, for a label, its group) leaves less than
// `room` pixels beside it: 0 finds the texts cut off, a few pixels those that touch an edge.
inline QStringList cutOffTexts(const QWidget& root, int room = 0) {
    QStringList cut;
    auto check = [&cut](const QWidget* w, const QString& text, int available, int room) {
        const int needed = w->fontMetrics().horizontalAdvance(withoutAccessKey(text)) + room;
        if (needed > available)
            cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                       .arg(w->objectName(), text)
                       .arg(needed)
                       .arg(available);
    };
    for (const QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || b->objectName().isEmpty()) continue;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        check(b, b->text(), b->style()->subElementRect(contents, &option, b).width(), room);
    }
    for (const QLabel* l : root.findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->wordWrap() || l->objectName().isEmpty()) continue;
        // A label may be as wide as its text (a layout makes it so), but one in a group keeps
        // clear of the group's frame on the right.
        check(l, l->text(), l->contentsRect().width(), 0);
        if (const auto* group = qobject_cast<const QGroupBox*>(l->parentWidget()))
            check(l, l->text(), group->contentsRect().right() - l->x() - l->contentsRect().left(),
                  room);
    }
    for (const QGroupBox* g : root.findChildren<QGroupBox*>())
        if (!g->title().isEmpty()) check(g, g->title(), g->width() - 8, room);
    return cut;
}

}  // namespace velkora::test
