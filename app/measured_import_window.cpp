/*
 * Puts the choices panel into a dialog and carries some of its choices from one import to the next
 * through the settings file. The constructor opens the file, which makes the guess, and then lays
 * the stored choices over it with recalled. "Import" stores them with remember before the dialog
 * closes, while "Cancel" stores nothing. Where no settings file exists, the window works without
 * any memory.
 */
#include "app/measured_import_window.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_file.h"

namespace velkora::gui {
namespace {

// The keys are shared by reset, recalled and remember; a value written under one of them has to be
// one that recalled understands.
const char* const kMissingKey = "MeasuredMissing";
const char* const kTimeZoneKey = "MeasuredTimeZone";
const char* const kRepeatedKey = "MeasuredRepeatedTimes";
const char* const kShortRowsKey = "MeasuredShortRows";

QString text(bool russian, const char* english, const char* inRussian) {
    return QString::fromUtf8(russian ? inRussian : english);
}

}  // namespace

MeasuredImportWindow::MeasuredImportWindow(const QString& path, const TextDecoding& decoding,
                                           bool russian, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MeasuredImportWindow"));
    setWindowTitle(text(russian, "Import measured data", "Импорт данных измерений") +
                   QStringLiteral(" - ") + QFileInfo(path).fileName());
    auto* layout = new QVBoxLayout(this);
    panel_ = new MeasuredChoicesPanel(russian, false, this);
    layout->addWidget(panel_, 1);

    auto* buttons = new QDialogButtonBox(this);
    import_ = buttons->addButton(text(russian, "Import", "Импорт"), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("ImportButton"));
    QPushButton* cancel =
        buttons->addButton(text(russian, "Cancel", "Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QPushButton* resetButton =
        buttons->addButton(text(russian, "Reset", "Сбросить"), QDialogButtonBox::ResetRole);
    resetButton->setObjectName(QStringLiteral("ResetButton"));
    layout->addWidget(buttons);
    // Storing comes before accept, and only on this path, so choices tried out and then cancelled
    // do not reach the next import.
    connect(import_, &QPushButton::clicked, this, [this] {
        remember();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(resetButton, &QPushButton::clicked, this, &MeasuredImportWindow::reset);
    // Connected before the file is opened, so that the first preview already enables or disables
    // "Import".
    connect(panel_, &MeasuredChoicesPanel::readyChanged, import_, &QPushButton::setEnabled);

    // The guess exists only once the file has been opened, and the stored choices are laid over
    // it. An error in reading leaves the constructor from here.
    panel_->openFile(path, decoding);
    panel_->setOptions(recalled(panel_->guess().options));
    resize(900, 640);
}

void MeasuredImportWindow::reset() {
    if (SettingsFile::exists()) {
        SettingsFile file;
        // The keys are not removed but given empty values, which add no markers and match none of
        // the words recalled looks for.
        for (const char* key : {kMissingKey, kTimeZoneKey, kRepeatedKey, kShortRowsKey})
            file.setValue(key, std::string());
        file.save();
    }
    panel_->reset();
}

// The choices that hold for every file (markers, zone, repeated times, short rows), as the
// last import left them, over options.
MeasuredOptions MeasuredImportWindow::recalled(MeasuredOptions options) const {
    if (!SettingsFile::exists()) return options;
    const SettingsFile file;
    // The stored markers are added behind those the guess already has and do not replace them.
    if (const auto missing = file.value(kMissingKey); missing && !missing->empty()) {
        for (const QString& m :
             QString::fromStdString(*missing).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            options.missing.push_back(m.toStdString());
    }
    if (const auto zone = file.value(kTimeZoneKey)) options.timeZone = *zone;
    if (const auto repeated = file.value(kRepeatedKey); repeated && *repeated == "later")
        options.repeated = RepeatedTimes::Later;
    if (const auto rows = file.value(kShortRowsKey)) {
        // Any other word, "pad" among them, leaves the rule from the guess.
        if (*rows == "skip") options.otherLength = OtherLengthRows::Skip;
        if (*rows == "refuse") options.otherLength = OtherLengthRows::Refuse;
    }
    return options;
}

// Markers are stored as typed, without the usual ones, so that recalled does not add those a
// second time.
void MeasuredImportWindow::remember() const {
    if (!SettingsFile::exists()) return;
    const MeasuredOptions& o = panel_->options();
    SettingsFile file;
    file.setValue(kMissingKey, panel_->typedMissing().toStdString());
    file.setValue(kTimeZoneKey, o.timeZone);
    file.setValue(kRepeatedKey, o.repeated == RepeatedTimes::Later ? "later" : "earlier");
    file.setValue(kShortRowsKey, o.otherLength == OtherLengthRows::Skip     ? "skip"
                                 : o.otherLength == OtherLengthRows::Refuse ? "refuse"
                                                                            : "pad");
    file.save();
}

}  // namespace velkora::gui
