// The language the program speaks: English, in which its texts are written,
// or French. It is chosen by the command line (--lang), the user's setting
// (key Language of the user's section) or else the desktop's locale, and it
// decides the program's texts (Qt translations), the form of the numbers the
// calculators show and which of the home's files are read: a French file
// stands in a folder "fr" beside the English one (Content\fr\varnelle.m14,
// Images\fr\m1_gr1.bmp) and the English one serves where it is missing.
#pragma once

#include <QString>
#include <optional>

namespace app {

enum class Language { English, French };

// "en" or "fr".
QString LanguageCode(Language language);
// A language from a code such as "fr", "fr_CA", "fr-CA.UTF-8" or "en_GB";
// nothing for a language the program does not speak.
std::optional<Language> LanguageFromCode(const QString& code);
// The desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): French for
// any French locale, English otherwise.
Language LocaleLanguage();

// The language given with --lang for this run, if any.
inline std::optional<Language> langCommandLine;

// The language a user gets from their setting ("en", "fr" or absent): the
// command line's first, then the setting, then the locale.
Language ChosenLanguage(const QString& userSetting);

// The language the program speaks now (English until set).
Language CurrentLanguage();
// Installs the program's and Qt's translations of the language and the
// calculators' number style; does nothing when it is the current one
// already. Windows made afterwards speak it; a window on screen is told by
// whoever changed the language.
void SetLanguage(Language language);

// The folder name of a language's files in the home ("fr"), empty for
// English, whose files stand in the home's folders themselves.
QString LanguageFolder(Language language);
// A DOS path of the home with the language's folder put before the file
// name (D:\Images\m1.bmp -> D:\Images\fr\m1.bmp); the path itself for English.
QString PathInLanguage(const QString& dosPath, Language language);
// The file of the current language when the home has it, the English one
// otherwise.
QString LocalizedPath(const QString& dosPath);

} // namespace app
