#include "app/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <stdexcept>

#include "data/load_error.h"
#include "data/regular_file.h"

namespace velkora {

namespace {

QString qName(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QString SettingsFile::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SoftWare/Velkora System.ini");
}

bool SettingsFile::exists() { return QFileInfo::exists(path()); }

namespace {

// QSettings would wait on a named pipe and read a file of any size whole: it is given only a
// regular file of a settings file's size.
void checkReadable(const QString& path) {
    try {
        const RegularFile file(QFile::encodeName(path).toStdString(),
                               QFileInfo(path).fileName().toStdString());
        if (file.size() > kMaxSettingsFileBytes)
            throw LoadError("It is larger than " + std::to_string(kMaxSettingsFileBytes >> 20) +
                            " MB.");
    } catch (const LoadError& e) {
        throw std::runtime_error("The settings file \"" + path.toStdString() +
                                 "\" cannot be read. " + e.what());
    }
}

}  // namespace

SettingsFile::SettingsFile() {
    checkReadable(path());
    settings_ = std::make_unique<QSettings>(path(), QSettings::IniFormat);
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
