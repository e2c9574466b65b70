// The language of the media mediagen makes: English, or French when the
// command line starts with `--language fr`. It decides the voice espeak-ng
// speaks with, the form of the figures (1 234,56 $ and 5 % in French) and
// the few words the painters write themselves; the sources give every other
// word in their own language.
#pragma once

#include <QString>

namespace mediagen {

enum class Language { English, French };

Language language();
// Sets the language from its code ("en" or "fr"), with the number style of
// its figures; false for a code mediagen does not know.
bool setLanguage(const QString& code);

// A painter's own words: ENGLISH, or FRENCH when the media are French.
QString words(const char* english, const char* french);

// The espeak-ng voice for the language: the English one as given; in
// French, espeak-ng's voice of France, whose numbers are those of Quebec
// (soixante-dix, quatre-vingt-dix), with the English voice's variant
// (+f3...) so that each presenter keeps a voice of their own.
QString voiceName(const QString& englishVoice);

// TEXT as the voice should say it: in French, the acronyms that espeak-ng
// would read as English words (REER) written as Quebec says them.
QString spokenText(const QString& text);

} // namespace mediagen
