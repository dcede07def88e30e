#pragma once

#include <QStringView>

// Qt's own texts (the file dialogs' labels and buttons, the standard buttons, the edit boxes'
// menus) in the interface's language, from the translations of the Qt the program runs on (Debian
// ships them in qt6-translations-l10n). Simplified Chinese takes Qt's zh_CN texts; every other
// language shows Qt's English. Without the translation file Qt's texts stay English.
//
// Installs the translation for `language` (a value of the main window's Language) in place of the
// one installed before; Qt's open windows follow at once. Returns whether Qt's texts follow the
// language now.
bool FollowLanguageInQtTexts(QStringView language);
