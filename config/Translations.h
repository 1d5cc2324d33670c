#pragma once
// The dialog in the user's language. English is the dialog's own text, byte for byte, and what it
// shows when no translation fits the session. The translations (config/translations/*.ts, made
// with Qt's translation tools) are built into the program; the session's locale chooses one:
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as for every program of the desktop.
//
// A translation's texts are written to fit the fixed layout: where a language needs more room
// than a control has, its translator shortens the text (tests/config/translation_test.cpp checks
// every caption of every language against its control).
#include <QLocale>
#include <QStringList>

namespace config {

// The languages the dialog is translated into, as locale names ("de", "pt_BR", "zh_CN" ...).
QStringList DialogLanguages();

// Uses the translation for `locale` from now on (replacing one used before); English when there
// is none. True when a translation was found. Needs the application object; dialogs made
// afterwards show the language.
bool UseTranslation(const QLocale& locale);

// UseTranslation for the session's locale.
bool UseSessionLanguage();

}  // namespace config
