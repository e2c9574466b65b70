/*
 * Turns a picture's title and parts into lines of plain text and stores them beside it.
 * readingSentence() and readingPart() tidy single parts; readingText() joins finished ones and
 * writeReading() saves the result. Parts are not tidied again on joining, so a line break left in
 * one would split it in two.
 */
#include "reading.h"

#include "language.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mediagen {

namespace {

bool endsSentence(const QString& s)
{
    static const QString closing = QStringLiteral("\"')]»”’");
    static const QString stops = QStringLiteral(".!?:;…");
    qsizetype i = s.size() - 1;
    // Steps back over closing marks: in (Why?) the test falls on the question mark.
    while (i > 0 && closing.contains(s[i]))
        --i;
    return i >= 0 && stops.contains(s[i]);
}

} // namespace

QString readingSentence(const QString& part)
{
    const QString s = part.simplified();
    if (s.isEmpty() || endsSentence(s))
        return s;
    return s + QLatin1Char('.');
}

QString readingPart(const QString& heading, const QString& text)
{
    const QString h = heading.simplified(), t = text.simplified();
    if (t.isEmpty())
        return h;
    if (h.isEmpty())
        return t;
    if (endsSentence(h))
        return h + u' ' + t;
    // French puts a space before the colon.
    return h + (language() == Language::French ? QStringLiteral(" : ") : QStringLiteral(": ")) + t;
}

QString readingFile(const QString& picturePath)
{
    const QFileInfo info(picturePath);
    // Only the last extension goes: a.b.bmp gives a.b.txt.
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".txt");
}

QString readingText(const QString& title, const QStringList& parts)
{
    QString text = title.simplified() + QLatin1Char('\n');
    for (const QString& p : parts)
        if (!p.isEmpty())
            text += p + QLatin1Char('\n');
    return text;
}

bool writeReading(const QString& picturePath, const QString& title, const QStringList& parts)
{
    QSaveFile f(readingFile(picturePath));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(readingText(title, parts).toUtf8());
    // The target is replaced only here; an earlier write error makes commit() return false.
    return f.commit();
}

} // namespace mediagen
