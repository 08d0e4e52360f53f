// The program's one language: Russian unless the user's locale asks for
// English. Installed before the first window or text is made.
#pragma once

#include <QLocale>
#include <QString>

// The language the locale's list of languages asks for: "en" or "ru".
QString chosen_language(const QStringList &ui_languages);
// Installs the program's texts and Qt's own for the language the system's
// locale asks for (or the one given); a missing Qt translation falls back quietly.
// Returns the language installed.
QString install_language(QString language = {});
// Takes the installed translations away again: the texts as the code holds them.
void remove_language();
