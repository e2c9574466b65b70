#include "hypertext/fts_query.h"

#include <QSet>

namespace hypertext {

QStringList queryWords(const QString& text)
{
    QStringList words;
    QSet<QString> seen;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty() && words.size() < kMaxQueryWords) {
            const QString key = word.toCaseFolded();
            if (!seen.contains(key)) {
                seen.insert(key);
                words << word;
            }
        }
        word.clear();
    };
    for (QChar c : text) {
        if (c.isLetterOrNumber() || c.isMark())
            word += c;
        else
            flush();
    }
    flush();
    return words;
}

QString ftsExpression(const QString& text, bool allWords)
{
    QStringList quoted;
    // The words hold neither quotes nor operators, so quoting them makes
    // each a plain string token whatever it spells (AND, NEAR, ...).
    for (const QString& w : queryWords(text))
        quoted << QLatin1Char('"') + w + QLatin1Char('"');
    return quoted.join(allWords ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

} // namespace hypertext
