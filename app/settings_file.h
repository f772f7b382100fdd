// The settings store on this system: the INI file "SoftWare/Velkora System.ini" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config). The program reads and writes it only
// when it exists; installing the program creates it.
//
// QSettings reads the file; the file is written here, so that its values keep the designed
// order (QSettings would sort them by name). Values the program does not know, and other
// groups, are kept after the program's own.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <vector>

#include "settings/options_settings.h"

namespace velkora {

class SettingsFile final : public SettingsStore {
  public:
    // The file's path, from the configuration folder as the environment gives it now.
    static QString path();
    // The file exists; nothing is read or written otherwise.
    static bool exists();
    // The file is text, as a settings file is; one that is not is never written over.
    static bool holdsText();

    // Opens the file at path(). Throws std::runtime_error naming it when it exists but
    // cannot be read or is not text.
    SettingsFile();

    std::optional<std::string> value(std::string_view name) const override;
    void setValue(std::string_view name, const std::string& text) override;
    // Writes the file at once, replacing it whole. Throws std::runtime_error naming the file
    // when it cannot be written; the file then stays as it was.
    void save();

  private:
    struct Change {
        QString name;
        QString text;
    };
    // The stored key whose name matches name without regard to case; empty when none does.
    QString storedKey(std::string_view name) const;
    const Change* changed(const QString& name) const;
    // The file's text: [General] with the designed values first, then the other groups.
    QString fileText() const;

    std::unique_ptr<QSettings> settings_;  // the file as read; never written
    std::vector<Change> changes_;          // in the order they were set
};

}  // namespace velkora
