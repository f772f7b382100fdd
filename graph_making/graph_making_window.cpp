/*
 * Gathers a project, a folder, a format and an optional size, and hands them as a command line to
 * a child process, whose standard output becomes the file list and whose standard error supplies
 * the messages. Edits lead to updateControls, which works out what is enabled from the fields and
 * the process state, so it must run again after each start and end. A run that exits, crashes or
 * fails to start ends in processFinished. The two path fields are linked through
 * folderFollowsProject_.
 */
#include "graph_making/graph_making_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "graph_making/request.h"

namespace velkora {

namespace {

QSpinBox* sideBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range goes first: a new QSpinBox stops at 99 and would clamp 1024 to that.
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    box->setSuffix(QCoreApplication::translate("velkora::GraphMakingWindow", " px"));
    return box;
}

}  // namespace

GraphMakingWindow::GraphMakingWindow(QString program, QWidget* parent)
    : CompanionForm("GraphMakingWindow", tr("Graph making"), parent),
      program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)) {
    project_ = addPathRow(tr("Project:"), "ProjectEdit", tr("A VELKORA system project (.vsp)"),
                          "ProjectBrowse", [this] { browseProject(); });
    folder_ = addPathRow(tr("Folder:"), "FolderEdit", tr("The folder for the pictures"),
                         "FolderBrowse", [this] { browseFolder(); });
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("FormatBox"));
    // The user sees "PNG", while the item's data keeps "png", the spelling that arguments() passes
    // on.
    for (const char* name : {"bmp", "png", "svg", "pdf"})
        format_->addItem(QString::fromLatin1(name).toUpper(), QString::fromLatin1(name));
    addRow(tr("Format:"), format_);
    sized_ = new QCheckBox(tr("Every picture"), this);
    sized_->setObjectName(QStringLiteral("SizeBox"));
    sized_->setToolTip(tr("Unchecked: each chart at its size in the program's window"));
    width_ = sideBox(this, "WidthBox", 1024);
    height_ = sideBox(this, "HeightBox", 768);
    auto* size = new QHBoxLayout;
    size->addWidget(sized_);
    size->addWidget(width_);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(height_);
    size->addStretch();
    addRow(tr("Size:"), size);
    files_ = new QListWidget;
    files_->setObjectName(QStringLiteral("FilesView"));
    make_ = addStartRow(tr("Make pictures"), "MakeButton", files_);

    connect(project_, &QLineEdit::textChanged, this, &GraphMakingWindow::projectEdited);
    connect(folder_, &QLineEdit::textChanged, this, &GraphMakingWindow::updateControls);
    // textEdited fires for typing but not for setText, so the folder that projectEdited fills in
    // does not count as the user's choice.
    connect(folder_, &QLineEdit::textEdited, this, &GraphMakingWindow::folderChosen);
    connect(sized_, &QCheckBox::toggled, this, &GraphMakingWindow::updateControls);
    connect(make_, &QPushButton::clicked, this, &GraphMakingWindow::make);
    connect(&process_, &QProcess::finished, this, &GraphMakingWindow::processFinished);
    // QProcess emits no finished signal when the program cannot start, so that case is passed on
    // here. A crash emits both signals, and forwarding it too would end the run twice.
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) processFinished(-1, QProcess::CrashExit);
    });
    updateControls();
}

// The program's own messages on its standard error, each "Graph_making: " and a message, without
// that prefix: anything else there is not the program's to say.
QString GraphMakingWindow::ownMessages(const QString& standardError) {
    const QString prefix = QStringLiteral("Graph_making: ");
    QStringList messages;
    // The usage text that follows a command-line error is dropped because its lines lack the
    // prefix. Trimming also removes a carriage return left by the split at the newline.
    for (const QString& line : standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(prefix)) messages << line.mid(prefix.size()).trimmed();
    return messages.join(QLatin1Char('\n'));
}

// Pictures being made are finished before the window goes.
GraphMakingWindow::~GraphMakingWindow() {
    // Disconnected first, because waitForFinished emits finished itself and would run
    // processFinished on a window being destroyed.
    disconnect(&process_, nullptr, this, nullptr);
    // -1 waits without a time limit. Without the wait, QProcess's own destructor would kill the
    // running child.
    process_.waitForFinished(-1);
}

QStringList GraphMakingWindow::arguments() const {
    // Each value is its own list element, so a path with spaces needs no quoting.
    QStringList args = {project_->text(), folder_->text(), QStringLiteral("--format"),
                        format_->currentData().toString()};
    // With 800 and 600 in the boxes this adds "--size" and "800x600"; unchecked, the option is
    // left out and the boxes' values are ignored.
    if (sized_->isChecked())
        args << QStringLiteral("--size")
             << QStringLiteral("%1x%2").arg(width_->value()).arg(height_->value());
    return args;
}

void GraphMakingWindow::browseProject() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Project"),
                                                      QFileInfo(project_->text()).absolutePath(),
                                                      tr("VELKORA system project(*.vsp)"));
    if (!file.isEmpty()) project_->setText(QDir::toNativeSeparators(file));
}

void GraphMakingWindow::browseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Folder"), folder_->text());
    // A cancelled dialog returns an empty string, which folderChosen would take as an emptied
    // field.
    if (folder.isEmpty()) return;
    folder_->setText(QDir::toNativeSeparators(folder));
    // setText does not emit textEdited, so the choice has to be recorded here.
    folderChosen(folder);
}

// Until a folder is chosen, the pictures go beside the project: the folder follows the project
// as it is typed or picked.
void GraphMakingWindow::projectEdited(const QString& project) {
    if (folderFollowsProject_)
        folder_->setText(project.isEmpty()
                             ? QString()
                             : QDir::toNativeSeparators(QFileInfo(project).absolutePath()));
    // Needed even though setting the folder can trigger it: going from "/a/x.vsp" to "/a/xy.vsp"
    // leaves the folder "/a", and an unchanged text sends no signal.
    updateControls();
}

// A folder typed or picked is the user's choice; an emptied one follows the project again.
void GraphMakingWindow::folderChosen(const QString& folder) {
    // Only the flag changes: an emptied folder stays empty until the project is next edited.
    folderFollowsProject_ = folder.isEmpty();
}

void GraphMakingWindow::updateControls() {
    const bool busy = making();
    make_->setEnabled(!busy && !project_->text().isEmpty() && !folder_->text().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{project_, folder_, format_, sized_})
        w->setEnabled(!busy);
    width_->setEnabled(!busy && sized_->isChecked());
    height_->setEnabled(!busy && sized_->isChecked());
}

void GraphMakingWindow::make() {
    // The button's state serves as the precondition for direct callers too, so it must be kept
    // current by updateControls.
    if (!make_->isEnabled()) return;
    files_->clear();
    files_->hide();
    // Shown before the start, since a failure may be reported before start() returns and its end
    // message must not be overwritten.
    showBusy(tr("Rebuilding %1 ...").arg(project_->text()));
    process_.start(program_, arguments());
    // After start() the process no longer counts as not running, so this locks the fields for the
    // run.
    updateControls();
}

void GraphMakingWindow::processFinished(int exitCode, QProcess::ExitStatus status) {
    const QStringList written = QString::fromLocal8Bit(process_.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString errors = ownMessages(QString::fromLocal8Bit(process_.readAllStandardError()));
    // The exit code means nothing after a crash, so both conditions are needed.
    const bool made = status == QProcess::NormalExit && exitCode == 0;
    updateControls();
    if (!written.isEmpty()) {
        files_->addItems(written);
        files_->show();
    }
    if (!made) {
        // A child that ended without a message of its own still needs a reason, and error() tells
        // a failed start from a silent end.
        if (errors.isEmpty())
            errors = process_.error() == QProcess::FailedToStart
                         ? tr("%1 could not be started.").arg(program_)
                         : tr("Graph_making stopped without saying why.");
        showEnd(tr("Not made: %1").arg(errors), errors);
        // Emitted last, when the controls and the end message already show the outcome.
        Q_EMIT finished(false);
        return;
    }
    // Made all the same: what it says then is about the settings it could not use.
    QString said = tr("Made %1 pictures.").arg(written.size());
    if (!errors.isEmpty()) said += QLatin1Char(' ') + errors;
    showEnd(said, QString());
    Q_EMIT finished(true);
}

}  // namespace velkora
