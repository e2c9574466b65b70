// Turns what a reader typed into a full-text expression that no text can
// break or change: the words are kept, everything else is dropped.
#pragma once

#include <QString>
#include <QStringList>

namespace hypertext {

// At most this many words of a query take part in the search.
inline constexpr int kMaxQueryWords = 64;

// The words of a query: runs of letters, digits and joining marks, in order,
// duplicates (without regard to case) removed, at most kMaxQueryWords.
QStringList queryWords(const QString& text);

// An FTS5 MATCH expression over the words: each a quoted string, joined by
// AND when allWords, else by OR. Empty when the text has no words.
QString ftsExpression(const QString& text, bool allWords);

} // namespace hypertext
