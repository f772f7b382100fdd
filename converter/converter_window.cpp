#include "converter/converter_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <exception>
#include <new>

#include "app/measured_choices_panel.h"
#include "app/translations.h"
#include "converter/conversion.h"

namespace velkora::converter {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString fromLocal(const std::string& text) { return QString::fromUtf8(text.c_str()); }

template <class T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

ConverterWindow::ConverterWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ConverterWindow"));
    setWindowTitle(tr("VELKORA converter"));

    input_ = named(new QLineEdit, "InputEdit");
    input_->setPlaceholderText(tr("a workbook, a .txt file or delimited text"));
    inputButton_ = named(new QPushButton(tr("Browse...")), "InputButton");
    output_ = named(new QLineEdit, "OutputEdit");
    output_->setPlaceholderText(tr("the .vsdb data base to write"));
    outputButton_ = named(new QPushButton(tr("Browse...")), "OutputButton");
    encoding_ = named(new QComboBox, "EncodingBox");
    for (TextEncoding encoding : kTextEncodings)
        encoding_->addItem(QString::fromLatin1(encodingName(encoding)), static_cast<int>(encoding));
    encoding_->setItemText(0, tr("Automatic"));
    encoding_->setToolTip(
        tr("The code page of old text files that are not UTF-8 (Automatic: "
           "Windows-1251 under a Russian locale, else Windows-1252)"));
    convertButton_ = named(new QPushButton(tr("Convert")), "ConvertButton");
    convertButton_->setDefault(true);
    progress_ = named(new QProgressBar, "ProgressBar");
    // The share of the conversion done, as the reader reports it.
    progress_->setRange(0, 1000);
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, [this] {
        if (readProgress_) progress_->setValue(static_cast<int>(readProgress_->fraction() * 1000));
    });
    progress_->setTextVisible(false);
    progress_->setVisible(false);
    status_ = named(new QLabel, "StatusLabel");
    status_->setTextFormat(Qt::PlainText);  // it names files and quotes their problems
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_ = named(new QPlainTextEdit, "WarningsView");
    warnings_->setReadOnly(true);
    warnings_->setVisible(false);

    measured_ = new gui::MeasuredChoicesPanel(companionsInRussian(), true, this);
    measured_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    measured_->setVisible(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Input file:")), 0, 0);
    grid->addWidget(input_, 0, 1);
    grid->addWidget(inputButton_, 0, 2);
    grid->addWidget(new QLabel(tr("Output data base:")), 1, 0);
    grid->addWidget(output_, 1, 1);
    grid->addWidget(outputButton_, 1, 2);
    grid->addWidget(new QLabel(tr("Old text files:")), 2, 0);
    grid->addWidget(encoding_, 2, 1, Qt::AlignLeft);
    grid->addWidget(measured_, 3, 0, 1, 3);
    grid->addWidget(progress_, 4, 1);
    grid->addWidget(convertButton_, 4, 2);
    grid->addWidget(status_, 5, 0, 1, 3);
    grid->addWidget(warnings_, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The preview takes the room a larger window gives, the warnings once they show.
    grid->setRowStretch(3, 1);
    grid->setRowStretch(6, 1);
    resize(620, 200);

    connect(inputButton_, &QPushButton::clicked, this, &ConverterWindow::chooseInput);
    connect(outputButton_, &QPushButton::clicked, this, &ConverterWindow::chooseOutput);
    connect(input_, &QLineEdit::textChanged, this, &ConverterWindow::inputChanged);
    connect(output_, &QLineEdit::textEdited, this, [this] {
        outputFollowsInput_ = false;
        clearResult();
    });
    connect(encoding_, &QComboBox::currentIndexChanged, this,
            &ConverterWindow::showMeasuredChoices);
    connect(convertButton_, &QPushButton::clicked, this, &ConverterWindow::convert);
    connect(input_, &QLineEdit::returnPressed, this, &ConverterWindow::convert);
    connect(output_, &QLineEdit::returnPressed, this, &ConverterWindow::convert);
}

ConverterWindow::~ConverterWindow() {
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void ConverterWindow::chooseInput() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("File to convert"), QFileInfo(input_->text()).path(),
        tr("Workbooks and texts (*.xlsx *.xls *.txt *.csv *.tsv *.dat *.asc);;All files (*)"));
    if (!path.isEmpty()) input_->setText(path);
}

void ConverterWindow::chooseOutput() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Data base to write"), output_->text(), tr("VELKORA system data base (*.vsdb)"));
    if (path.isEmpty()) return;
    output_->setText(path);
    outputFollowsInput_ = false;
}

void ConverterWindow::inputChanged(const QString& input) {
    clearResult();  // the last run's result is not this input's
    showMeasuredChoices();
    if (!outputFollowsInput_) return;
    output_->setText(input.trimmed().isEmpty()
                         ? QString()
                         : fromLocal(defaultOutputPath(localPath(input.trimmed()))));
}

TextDecoding ConverterWindow::decoding() const {
    return {static_cast<TextEncoding>(encoding_->currentData().toInt()), russianLocale()};
}

void ConverterWindow::showMeasuredChoices() {
    const QString input = input_->text().trimmed();
    const bool measured = QFileInfo(input).isFile() && isMeasuredText(localPath(input));
    if (measured) {
        try {
            measured_->openFile(input, decoding());
        } catch (const std::exception& e) {
            showStatus(QString::fromUtf8(e.what()), true);
            measured_->setVisible(false);
            return;
        }
    }
    const bool grows = measured && measured_->isHidden();
    measured_->setVisible(measured);
    // Room for the preview once it shows.
    if (grows) resize(std::max(width(), 900), std::max(height(), 640));
}

void ConverterWindow::convert() {
    if (worker_) return;
    clearResult();
    const QString input = input_->text().trimmed();
    const QString output = output_->text().trimmed();
    if (input.isEmpty()) return showStatus(tr("Choose the file to convert."), true);
    if (output.isEmpty()) return showStatus(tr("Choose the data base to write."), true);
    const QFileInfo file(input);
    if (!file.isFile()) return showStatus(tr("The file \"%1\" does not exist.").arg(input), true);
    const QString folder = QFileInfo(output).absolutePath();
    if (!QFileInfo(folder).isDir())
        return showStatus(tr("The folder \"%1\" does not exist.").arg(folder), true);
    if (!mayReplace(file, QFileInfo(output)))
        return showStatus(tr("Nothing was written: \"%1\" is kept.").arg(output), false);

    // Everything the thread needs is taken here: the locale is read on this thread only.
    const bool measured = !measured_->isHidden();
    if (measured && !measured_->ready())
        return showStatus(measured_->questions().isEmpty()
                              ? tr("The file cannot be read with these choices.")
                              : measured_->questions(),
                          true);
    const NumberFormat format = formatFromEnvironment();
    const TextDecoding decoding = this->decoding();
    const MeasuredOptions options = measured_->options();
    const GapRule gaps = measured_->gaps();
    const bool keepText = measured_->keepText();
    const std::string inputPath = localPath(input);
    const std::string outputPath = localPath(output);
    resultWarnings_.clear();
    resultError_.clear();
    runningOutput_ = output;
    readProgress_ = std::make_unique<velkora::ReadProgress>();
    worker_ = QThread::create([=, this] {
        const velkora::ProgressScope scope(*readProgress_);
        try {
            resultWarnings_ =
                measured ? convertMeasured(inputPath, outputPath, format, decoding, options, gaps,
                                           keepText)
                         : velkora::converter::convert(inputPath, outputPath, format, decoding);
        } catch (const std::bad_alloc&) {
            resultError_ = tr("There is not enough memory to convert the file.");
        } catch (const std::exception& e) {
            resultError_ = QString::fromUtf8(e.what());
        }
    });
    connect(worker_, &QThread::finished, this, &ConverterWindow::conversionEnded);
    setBusy(true);
    showStatus(
        tr("Converting %1 (%2)...").arg(file.fileName(), QLocale().formattedDataSize(file.size())),
        false);
    worker_->start();
}

void ConverterWindow::conversionEnded() {
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    setBusy(false);
    const bool ok = resultError_.isEmpty();
    if (ok) {
        QString text = tr("Written %1.").arg(runningOutput_);
        if (!resultWarnings_.empty())
            text += QStringLiteral(
                        " It will not read back exactly as the input: %1 warning(s) "
                        "below.")
                        .arg(resultWarnings_.size());
        showStatus(text, false);
    } else {
        showStatus(resultError_, true);
    }
    QStringList lines;
    for (const std::string& warning : resultWarnings_) lines.append(fromLocal(warning));
    warnings_->setPlainText(lines.join(QLatin1Char('\n')));
    warnings_->setVisible(!lines.isEmpty());
    static_cast<QGridLayout*>(layout())->setRowStretch(3, lines.isEmpty() ? 1 : 0);
    // The window grows to show a dozen warnings at once, as a real file's conversion gives them.
    if (!lines.isEmpty())
        resize(width(), std::max(height(), sizeHint().height() +
                                               12 * warnings_->fontMetrics().lineSpacing()));
    Q_EMIT finished(ok);
    if (closeWhenDone_) close();
}

bool ConverterWindow::mayReplace(const QFileInfo& input, const QFileInfo& output) {
    // The conversion itself refuses to write over its input.
    if (!output.exists() || output.canonicalFilePath() == input.canonicalFilePath()) return true;
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    tr("The file \"%1\" exists. Replace it?").arg(output.filePath()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ConverterWindow::clearResult() {
    showStatus(QString(), false);
    warnings_->clear();
    warnings_->setVisible(false);
    static_cast<QGridLayout*>(layout())->setRowStretch(3, 1);
}

void ConverterWindow::showStatus(const QString& text, bool error) {
    status_->setText(text);
    status_->setProperty("error", error);
    status_->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
}

void ConverterWindow::setBusy(bool busy) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             input_, inputButton_, output_, outputButton_, encoding_, measured_, convertButton_})
        control->setEnabled(!busy);
    progress_->setValue(0);
    progress_->setVisible(busy);
    if (busy)
        progressTimer_.start();
    else
        progressTimer_.stop();
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    if (!worker_) return QWidget::closeEvent(event);
    // The output is being written; the window closes once it is complete.
    closeWhenDone_ = true;
    showStatus(tr("Finishing the conversion; the window closes when it is done."), false);
    event->ignore();
}

int runWindow(int& argc, char** argv) {
    QApplication app(argc, argv);
    showTranslatedTexts(companionsInRussian(), QCoreApplication::applicationDirPath());
    ConverterWindow window;
    window.show();
    return app.exec();
}

}  // namespace velkora::converter
