// The main window's help and Tools actions: the help page in the interface's language and the
// two companion programs, all looked for in the program's own folder.
#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/main_window.h"

namespace {

// The Schedule's "Construct" reads this when the Russian texts are on.
const QString kRussianConstruct = QStringLiteral("Построить");

const QString kEnglishHelp = QStringLiteral("Help/Eng/VELKORA system help eng.htm");
const QString kRussianHelp = QStringLiteral("Help/Rus/VELKORA system help rus.htm");
const QString kConverter = QStringLiteral("VELKORA_converter");
const QString kGraphMaking = QStringLiteral("Graph_making");

constexpr int kStatusMilliseconds = 8000;

// Keeps the actions' status tips out of the status bar: it is for the messages of the Help and
// Tools actions only, which a pointer passing over the tool bar or a closing menu would
// otherwise replace or wipe (and it would come and go with every hover).
class StatusTipFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::StatusTip || QObject::eventFilter(watched, event);
    }
};

// The status bar shows while it has a message: those of the Help and Tools actions, and the
// readout of the chart under the pointer. The readout comes and goes with the pointer, so the
// bar stays while the pointer is on it (shown under a pointer at a chart's lower edge, it does
// not hide again at once), and it hides a moment after its message ended, so that the readout
// of the chart the pointer moves on to keeps it.
class StatusShowing : public QObject {
  public:
    explicit StatusShowing(QStatusBar* status) : QObject(status), status_(status) {
        status->installEventFilter(this);
        connect(status, &QStatusBar::messageChanged, this, [this](const QString& message) {
            if (message.isEmpty())
                hideSoon();
            else
                status_->show();
        });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == status_ && event->type() == QEvent::Leave) hideSoon();
        return QObject::eventFilter(watched, event);
    }

  private:
    void hideSoon() {
        QTimer::singleShot(0, this, [this] {
            if (status_->currentMessage().isEmpty() && !status_->underMouse()) status_->hide();
        });
    }

    QStatusBar* status_;
};

}  // namespace

void TForm1::connectHelpAndTools() {
    programFolder_ = QCoreApplication::applicationDirPath();
    // What the Help and Tools actions could not find is said in a status bar, without a box
    // to close, and the readout of the chart under the pointer.
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->hide();
    installEventFilter(new StatusTipFilter(this));
    new StatusShowing(status);
    connect(HelpAction, &QAction::triggered, this, &TForm1::HelpActionExecute);
    connect(Converter1, &QAction::triggered, this, &TForm1::Converter1Click);
    connect(Graphmaking1, &QAction::triggered, this, &TForm1::Graphmaking1Click);
}

void TForm1::setProgramFolder(const QString& folder) { programFolder_ = folder; }

QString TForm1::besideProgram(const QString& relativePath) const {
    return QDir(programFolder_).absoluteFilePath(relativePath);
}

void TForm1::HelpActionExecute() {
    // The interface is Russian when the Schedule's Construct button says so.
    const auto* construct = findChild<QPushButton*>(QStringLiteral("consGraph"));
    const bool russian = construct && construct->text() == kRussianConstruct;
    const QString page = besideProgram(russian ? kRussianHelp : kEnglishHelp);
    if (!QFileInfo(page).isFile()) {
        statusBar()->showMessage(tr("The help page %1 is missing.").arg(page), kStatusMilliseconds);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        statusBar()->showMessage(
            tr("No browser could be started to show the help page %1.").arg(page),
            kStatusMilliseconds);
}

void TForm1::Converter1Click() { startCompanion(kConverter); }

void TForm1::Graphmaking1Click() { startCompanion(kGraphMaking); }

void TForm1::startCompanion(const QString& name) {
    // Started by its absolute path, without a shell, and left to run on its own.
    const QString program = besideProgram(name);
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        statusBar()->showMessage(
            tr("%1 is not installed beside the program (%2).").arg(name, program),
            kStatusMilliseconds);
        return;
    }
    if (!QProcess::startDetached(program, {}))
        statusBar()->showMessage(tr("%1 could not be started.").arg(program), kStatusMilliseconds);
}
