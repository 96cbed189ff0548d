#pragma once

#include <QLocale>
#include <QString>

// The interface's language. The Chinese texts are the program's own (its source texts, and what
// the settings, the sets and the lists file store); English is a translation laid over them.
enum class Language { Chinese, English };

// The stored choice ("zh", "en"; anything else follows the system): Chinese when chosen or
// when the system speaks Chinese, else English.
Language LanguageOf(const QString& choice, const QLocale& system = QLocale::system());
QString ChoiceWord(Language language); // "zh", "en"

// Lays the language's translations over the program for the rest of the process: its own
// texts and Qt's. Chinese needs no translation of ours; Qt's dialogs speak it from Qt's files
// when they are installed. False when the English translation could not be read.
bool InstallLanguage(Language language);
// The language the program speaks: the one installed last (Chinese when none was).
Language InstalledLanguage();
