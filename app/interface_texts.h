// Puts the texts of a language on the windows: each line of a language file on the control
// its designed name gives, and the texts the files do not hold (the dialogs' file types, the
// degree arrows' tool tips, the encoding choice of the Options window, the toolkit's own
// buttons and dialogs) in the same language.
#pragma once

#include <QString>

#include "settings/language_file.h"

class QWidget;

namespace velkora {

class InterfaceTexts {
  public:
    // The Management window and the about box are found among the open windows by their
    // designed names (Form5, AboutBox); their texts are left out while they do not exist.
    InterfaceTexts(QWidget* mainWindow, QWidget* optionsWindow);

    // Sets the text of one target. An ampersand marks a caption's access key; a hint or a
    // window title, which have none, show the text without it.
    void set(const TextTarget& target, const QString& text) const;
    // The texts no language file holds, in English or in Russian: the translations beside the
    // program in programFolder.
    void showUnlistedTexts(bool russian, const QString& programFolder) const;

  private:
    QWidget* window(TextWindow window) const;

    QWidget* main_;
    QWidget* options_;
};

}  // namespace velkora
