#include "app/translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace velkora {

namespace {

// The translators in use, removed before others are installed.
std::unique_ptr<QTranslator>& ownTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
std::unique_ptr<QTranslator>& toolkitTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void install(std::unique_ptr<QTranslator>& slot, const QString& name, const QString& folder) {
    if (slot) QCoreApplication::removeTranslator(slot.get());
    slot.reset();
    if (name.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return;  // the texts stay English
    QCoreApplication::installTranslator(translator.get());
    slot = std::move(translator);
}

}  // namespace

void showTranslatedTexts(bool russian, const QString& programFolder) {
    install(ownTexts(), russian ? QStringLiteral("velkora_ru") : QString(),
            programFolder + QStringLiteral("/Languages"));
    install(toolkitTexts(), russian ? QStringLiteral("qtbase_ru") : QString(),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The windows take their new texts now, not at the next turn of the event loop, so that
    // the texts set after this (a language file's) are not overwritten later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool companionsInRussian() {
    // The program's settings file (see SettingsFile), read only; value names in any case.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/SoftWare/Velkora System.ini");
    if (QFileInfo(path).isFile()) {
        const QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.childKeys())
            if (key.compare(QStringLiteral("Languages"), Qt::CaseInsensitive) == 0)
                return settings.value(key).toString() == QStringLiteral("Rus");
    }
    return QLocale::system().language() == QLocale::Russian;
}

}  // namespace velkora
