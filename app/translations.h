// The texts no language file holds (file types, tool tips, the companion programs' windows, the
// toolkit's own buttons) come from Qt's translations: the program's own, compiled from
// Languages/velkora_ru.ts into Languages/velkora_ru.qm beside the program, and the toolkit's
// qtbase_ru. English is the texts as written in the code.
#pragma once

#include <QString>

namespace velkora {

// Shows those texts in Russian or in English from here on. Qt tells every widget of the change
// (a LanguageChange event); texts made later are made in that language.
void showTranslatedTexts(bool russian, const QString& programFolder);

// Whether the companion programs' windows are Russian: the interface language stored in the
// settings file ("Languages=Rus"), or where none is stored, a Russian system locale.
bool companionsInRussian();

}  // namespace velkora
