#include "graph_making/graph_making_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "graph_making/request.h"

namespace velkora {

namespace {

const QString kTitle = QStringLiteral("Graph making");

QSpinBox* sideBox(QWidget* parent, const char* name, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, kMaxPictureSide);
    box->setValue(value);
    box->setSuffix(QStringLiteral(" px"));
    return box;
}

}  // namespace

GraphMakingWindow::GraphMakingWindow(QString program, QWidget* parent)
    : QWidget(parent),
      program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)) {
    setObjectName(QStringLiteral("GraphMakingWindow"));
    setWindowTitle(kTitle);
    setMinimumWidth(600);

    project_ = new QLineEdit(this);
    project_->setObjectName(QStringLiteral("ProjectEdit"));
    project_->setPlaceholderText(QStringLiteral("A VELKORA system project (.vsp)"));
    auto* browseProject = new QPushButton(QStringLiteral("Browse..."), this);
    browseProject->setObjectName(QStringLiteral("ProjectBrowse"));
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("FolderEdit"));
    folder_->setPlaceholderText(QStringLiteral("The folder for the pictures"));
    auto* browseFolder = new QPushButton(QStringLiteral("Browse..."), this);
    browseFolder->setObjectName(QStringLiteral("FolderBrowse"));
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("FormatBox"));
    for (const char* name : {"bmp", "png", "svg", "pdf"})
        format_->addItem(QString::fromLatin1(name).toUpper(), QString::fromLatin1(name));
    sized_ = new QCheckBox(QStringLiteral("Every picture"), this);
    sized_->setObjectName(QStringLiteral("SizeBox"));
    sized_->setToolTip(QStringLiteral("Unchecked: each chart at its size in the program's window"));
    width_ = sideBox(this, "WidthBox", 1024);
    height_ = sideBox(this, "HeightBox", 768);
    make_ = new QPushButton(QStringLiteral("Make pictures"), this);
    make_->setObjectName(QStringLiteral("MakeButton"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FilesView"));
    files_->hide();

    auto* size = new QHBoxLayout;
    size->addWidget(sized_);
    size->addWidget(width_);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(height_);
    size->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Project:"), this), 0, 0);
    grid->addWidget(project_, 0, 1);
    grid->addWidget(browseProject, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Folder:"), this), 1, 0);
    grid->addWidget(folder_, 1, 1);
    grid->addWidget(browseFolder, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Format:"), this), 2, 0);
    grid->addWidget(format_, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Size:"), this), 3, 0);
    grid->addLayout(size, 3, 1, 1, 2);
    grid->addWidget(make_, 4, 0);
    grid->addWidget(progress_, 4, 1, 1, 2);
    grid->addWidget(status_, 5, 0, 1, 3);
    grid->addWidget(files_, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(browseProject, &QPushButton::clicked, this, &GraphMakingWindow::browseProject);
    connect(browseFolder, &QPushButton::clicked, this, &GraphMakingWindow::browseFolder);
    connect(project_, &QLineEdit::textChanged, this, &GraphMakingWindow::projectEdited);
    connect(folder_, &QLineEdit::textChanged, this, &GraphMakingWindow::updateControls);
    connect(sized_, &QCheckBox::toggled, this, &GraphMakingWindow::updateControls);
    connect(make_, &QPushButton::clicked, this, &GraphMakingWindow::make);
    connect(&process_, &QProcess::finished, this, &GraphMakingWindow::processFinished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) processFinished(-1, QProcess::CrashExit);
    });
    updateControls();
}

// Pictures being made are finished before the window goes.
GraphMakingWindow::~GraphMakingWindow() {
    disconnect(&process_, nullptr, this, nullptr);
    process_.waitForFinished(-1);
}

QStringList GraphMakingWindow::arguments() const {
    QStringList args = {project_->text(), folder_->text(), QStringLiteral("--format"),
                        format_->currentData().toString()};
    if (sized_->isChecked())
        args << QStringLiteral("--size")
             << QStringLiteral("%1x%2").arg(width_->value()).arg(height_->value());
    return args;
}

void GraphMakingWindow::browseProject() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Project"), QFileInfo(project_->text()).absolutePath(),
        QStringLiteral("VELKORA system project(*.vsp)"));
    if (!file.isEmpty()) project_->setText(QDir::toNativeSeparators(file));
}

void GraphMakingWindow::browseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Folder"), folder_->text());
    if (!folder.isEmpty()) folder_->setText(QDir::toNativeSeparators(folder));
}

// Until a folder is chosen, the pictures go beside the project.
void GraphMakingWindow::projectEdited(const QString& project) {
    if (folder_->text().isEmpty() && !project.isEmpty())
        folder_->setText(QDir::toNativeSeparators(QFileInfo(project).absolutePath()));
    updateControls();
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
    if (!make_->isEnabled()) return;
    files_->clear();
    files_->hide();
    status_->setText(QStringLiteral("Rebuilding %1 ...").arg(project_->text()));
    progress_->setRange(0, 0);  // busy: a large project takes a while
    process_.start(program_, arguments());
    updateControls();
}

void GraphMakingWindow::processFinished(int exitCode, QProcess::ExitStatus status) {
    const QStringList written = QString::fromLocal8Bit(process_.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString errors = QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
    const bool made = status == QProcess::NormalExit && exitCode == 0;
    progress_->setRange(0, 1);
    progress_->setValue(made ? 1 : 0);
    updateControls();
    if (!written.isEmpty()) {
        files_->addItems(written);
        files_->show();
    }
    if (!made) {
        if (errors.isEmpty())
            errors = process_.error() == QProcess::FailedToStart
                         ? QStringLiteral("%1 could not be started.").arg(program_)
                         : QStringLiteral("Graph_making stopped without saying why.");
        status_->setText(QStringLiteral("Not made: %1").arg(errors));
        QMessageBox::critical(this, kTitle, errors);
        Q_EMIT finished(false);
        return;
    }
    status_->setText(errors.isEmpty()
                         ? QStringLiteral("Made %1 pictures.").arg(written.size())
                         : QStringLiteral("Made %1 pictures. %2").arg(written.size()).arg(errors));
    Q_EMIT finished(true);
}

}  // namespace velkora
