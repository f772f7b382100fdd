/*
 * Reads the settings file through QSettings and writes it as text built here. The constructor
 * checks the file before QSettings opens it, and from then on settings_ holds the values as they
 * were read. setValue only gathers changes in changes_, and value looks there first, then in
 * settings_. save merges both through fileText and replaces the file by way of AtomicFile. Names
 * are matched without regard to case throughout, so a lookup goes over the stored keys instead of
 * asking QSettings for the name directly.
 */
#include "app/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "data/atomic_file.h"
#include "data/load_error.h"
#include "data/regular_file.h"

namespace velkora {

namespace {

QString qName(std::string_view name) {
    // The size goes along because a string_view need not end in a null character.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A text file holds no control characters but tabs and line ends; its start tells.
bool startsAsText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as text, so that it is not reported as binary.
    if (!file.open(QIODevice::ReadOnly)) return true;  // the reading says why
    for (const char c : file.read(64 * 1024)) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) return false;
    }
    return true;
}

// A stored text, with a text holding a comma (which QSettings reads as a list) joined again.
QString storedText(const QSettings& settings, const QString& key) {
    // An unquoted 1, 2 comes back as the list "1" and "2" and is joined to "1, 2" again.
    const QVariant stored = settings.value(key);
    return stored.typeId() == QMetaType::QStringList
               ? stored.toStringList().join(QStringLiteral(", "))
               : stored.toString();
}

// A value as the INI file holds it: plain when it can be, else quoted with its escapes.
QString iniValue(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.+-]*$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    // Backslashes are doubled first; done later, this would double the ones that the other escapes
    // add. For example, a"b becomes "a\"b".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString SettingsFile::path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SoftWare/Velkora System.ini");
}

bool SettingsFile::exists() { return QFileInfo::exists(path()); }

bool SettingsFile::holdsText() { return startsAsText(path()); }

namespace {

// QSettings would wait on a named pipe and read a file of any size whole: it is given only a
// regular file of a settings file's size.
void checkReadable(const QString& path) {
    try {
        const RegularFile file(QFile::encodeName(path).toStdString(),
                               QFileInfo(path).fileName().toStdString());
        // Thrown inside the try, so that this message too gets the file's path put before it
        // below.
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
    // This comes before holdsText, which opens the file itself and would hang on a named pipe.
    checkReadable(path());
    if (!holdsText())
        throw std::runtime_error("The file \"" + path().toStdString() +
                                 "\" is not a settings file: it holds bytes that are not text.");
    settings_ = std::make_unique<QSettings>(path(), QSettings::IniFormat);
    settings_->sync();  // reads the file now, so that a failure shows here
    if (settings_->status() != QSettings::NoError)
        throw std::runtime_error("The settings file \"" + path().toStdString() +
                                 "\" cannot be read.");
}

QString SettingsFile::storedKey(std::string_view name) const {
    const QString wanted = qName(name);
    // Outside a group, childKeys gives the keys of [General] alone. The key is returned in the
    // file's own spelling, which settings_->value needs.
    for (const QString& key : settings_->childKeys())
        if (key.compare(wanted, Qt::CaseInsensitive) == 0) return key;
    return {};
}

// The pointer leads into changes_ and holds only until the next setValue.
const SettingsFile::Change* SettingsFile::changed(const QString& name) const {
    for (const Change& change : changes_)
        if (sameName(change.name, name)) return &change;
    return nullptr;
}

std::optional<std::string> SettingsFile::value(std::string_view name) const {
    if (const Change* change = changed(qName(name))) return change->text.toStdString();
    const QString key = storedKey(name);
    // A name that is not stored gives no value, while one stored with an empty text gives an empty
    // string.
    if (key.isEmpty()) return {};
    return storedText(*settings_, key).toStdString();
}

void SettingsFile::setValue(std::string_view name, const std::string& text) {
    // One value per name: spellings of the name in another case give way to this one.
    const QString wanted = qName(name);
    std::erase_if(changes_, [&](const Change& change) { return sameName(change.name, wanted); });
    changes_.push_back({wanted, QString::fromStdString(text)});
}

// Builds the text in passes: designed names, other changes, other stored keys, then the groups.
// written keeps the names done so far, so that a name appears once under [General] whatever its
// case.
QString SettingsFile::fileText() const {
    QStringList lines{QStringLiteral("[General]")};
    QStringList written;
    auto add = [&](const QString& name, const QString& text) {
        lines << name + QLatin1Char('=') + iniValue(text);
        written << name;
    };
    auto isWritten = [&](const QString& name) {
        return std::any_of(written.begin(), written.end(),
                           [&](const QString& done) { return sameName(done, name); });
    };
    for (const std::string& designed : storedValueOrder()) {
        const QString name = QString::fromStdString(designed);
        // A change wins over the stored value and brings its own spelling of the name.
        if (const Change* change = changed(name)) {
            add(change->name, change->text);
        } else if (const QString key = storedKey(designed); !key.isEmpty()) {
            add(key, storedText(*settings_, key));
        }
    }
    for (const Change& change : changes_)
        if (!isWritten(change.name)) add(change.name, change.text);
    // A stored "languages" is left out here once "Languages" has been written from a change.
    for (const QString& key : settings_->childKeys())
        if (!isWritten(key)) add(key, storedText(*settings_, key));
    for (const QString& group : settings_->childGroups()) {
        lines << QLatin1Char('[') + group + QLatin1Char(']');
        settings_->beginGroup(group);
        const QStringList keys = settings_->allKeys();
        // The group is left before its values are read, since the keys below carry the group's
        // name themselves. Inside it, QSettings would look for group/group/key, and storedKey also
        // relies on being outside any group.
        settings_->endGroup();
        for (const QString& key : keys)
            lines << key + QLatin1Char('=') +
                         iniValue(storedText(*settings_, group + QLatin1Char('/') + key));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The changes stay in changes_ afterwards: settings_ still holds the old values, so value and a
// later save go on needing them.
void SettingsFile::save() {
    try {
        AtomicFile file(QFile::encodeName(path()).toStdString());
        file.write(fileText().toStdString());
        file.commit();
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("The settings could not be stored: the file \"" +
                                 path().toStdString() + "\" cannot be written (" + e.what() + ").");
    }
}

}  // namespace velkora
