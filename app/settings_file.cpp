#include "app/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <stdexcept>

namespace velkora {

namespace {

QString qName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A text file holds no control characters but tabs and line ends; its start tells.
bool startsAsText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;  // the reading says why
    for (const char c : file.read(64 * 1024)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) return false;
    }
    return true;
}

}  // namespace

QString SettingsFile::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SoftWare/Velkora System.ini");
}

bool SettingsFile::exists() { return QFileInfo(path()).isFile(); }

SettingsFile::SettingsFile()
    : settings_(std::make_unique<QSettings>(path(), QSettings::IniFormat)) {
    if (!startsAsText(path()))
        throw std::runtime_error("The file \"" + path().toStdString() +
                                 "\" is not a settings file: it holds bytes that are not text.");
    settings_->sync();  // reads the file now, so that a failure shows here
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error("The settings file \"" + path().toStdString() +
                                 "\" cannot be read.");
}

QString SettingsFile::storedKey(std::string_view name) const {
    const QString wanted = qName(name);
    for (const QString& key : settings_->childKeys())
        if (key.compare(wanted, Qt::CaseInsensitive) == 0) return key;
    return {};
}

std::optional<std::string> SettingsFile::value(std::string_view name) const {
    const QString key = storedKey(name);
    if (key.isEmpty()) return {};
    // A text with a comma would read as a list; joined again, it is the text as stored.
    const QVariant stored = settings_->value(key);
    const QString text = stored.typeId() == QMetaType::QStringList
                             ? stored.toStringList().join(QStringLiteral(", "))
                             : stored.toString();
    return text.toStdString();
}

void SettingsFile::setValue(std::string_view name, const std::string& text) {
    const QString wanted = qName(name);
    // One value per name: spellings of the name in another case give way to this one.
    for (const QString& key : settings_->childKeys())
        if (key != wanted && key.compare(wanted, Qt::CaseInsensitive) == 0) settings_->remove(key);
    settings_->setValue(wanted, QString::fromStdString(text));
}

void SettingsFile::save() {
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error("The settings could not be stored: the file \"" +
                                 path().toStdString() + "\" cannot be written.");
}

}  // namespace velkora
