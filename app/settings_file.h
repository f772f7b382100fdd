// The settings store on this system: the INI file "SoftWare/Velkora System.ini" in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config). The program reads and writes it only
// when it exists; installing the program creates it.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "settings/options_settings.h"

namespace velkora {

class SettingsFile final : public SettingsStore {
  public:
    // The file's path, from the configuration folder as the environment gives it now.
    static QString path();
    // The file exists; nothing is read or written otherwise.
    static bool exists();

    // Opens the file at path(). Throws std::runtime_error naming it when it exists but
    // cannot be read or is not text.
    SettingsFile();

    std::optional<std::string> value(std::string_view name) const override;
    void setValue(std::string_view name, const std::string& text) override;
    // Writes the changes to the file at once. Throws std::runtime_error naming the file when
    // it cannot be written; the file then stays as it was.
    void save();

  private:
    // The stored key whose name matches name without regard to case; empty when none does.
    QString storedKey(std::string_view name) const;

    std::unique_ptr<QSettings> settings_;
};

}  // namespace velkora
