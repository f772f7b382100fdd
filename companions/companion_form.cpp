#include "companions/companion_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtGlobal>
#include <cstdio>

#include "data/plain_text.h"

namespace velkora {

bool displayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    return false;
}

void keepToolkitQuiet() {
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtCriticalMsg && type != QtFatalMsg) return;
            std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
        });
}

CompanionForm::CompanionForm(const char* name, const QString& title, QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    setMinimumWidth(600);
    grid_->setColumnStretch(1, 1);
}

QLineEdit* CompanionForm::addPathRow(const QString& caption, const char* name,
                                     const QString& placeholder, const char* browseName,
                                     std::function<void()> browse) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    auto* button = new QPushButton(tr("Browse..."), this);
    button->setObjectName(QString::fromLatin1(browseName));
    connect(button, &QPushButton::clicked, this, std::move(browse));
    grid_->addWidget(new QLabel(caption, this), rows_, 0);
    grid_->addWidget(edit, rows_, 1);
    grid_->addWidget(button, rows_++, 2);
    return edit;
}

void CompanionForm::addRow(const QString& caption, QWidget* control) {
    grid_->addWidget(new QLabel(caption, this), rows_, 0);
    grid_->addWidget(control, rows_++, 1, Qt::AlignLeft);
}

void CompanionForm::addRow(const QString& caption, QLayout* control) {
    grid_->addWidget(new QLabel(caption, this), rows_, 0);
    grid_->addLayout(control, rows_++, 1, 1, 2);
}

QPushButton* CompanionForm::addStartRow(const QString& caption, const char* name,
                                        QWidget* results) {
    auto* start = new QPushButton(caption, this);
    start->setObjectName(QString::fromLatin1(name));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);  // it names files and quotes their problems
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    results->setParent(this);
    results->hide();
    grid_->addWidget(start, rows_, 0);
    grid_->addWidget(progress_, rows_++, 1, 1, 2);
    grid_->addWidget(status_, rows_++, 0, 1, 3);
    grid_->addWidget(results, rows_++, 0, 1, 3);
    return start;
}

void CompanionForm::showBusy(const QString& status) {
    status_->setText(status);
    progress_->setRange(0, 0);  // busy: how long the work takes is not known beforehand
}

void CompanionForm::showEnd(const QString& status, const QString& error) {
    progress_->setRange(0, 1);
    progress_->setValue(error.isEmpty() ? 1 : 0);
    status_->setText(status);
    if (!error.isEmpty()) showPlainCritical(this, windowTitle(), error);
}

}  // namespace velkora
