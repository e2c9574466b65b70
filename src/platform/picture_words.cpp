#include "platform/picture_words.h"

#include "platform/media_backend.h"

#include <QFile>
#include <algorithm>

namespace platform {

namespace {

// Far more than the words of any picture; a larger file is not one.
constexpr qint64 kMostBytes = 64 * 1024;

} // namespace

QString PictureWordsFile(const QString& picturePath)
{
    const qsizetype slash =
        std::max(picturePath.lastIndexOf(QLatin1Char('\\')), picturePath.lastIndexOf(u'/'));
    const qsizetype dot = picturePath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? picturePath.left(dot) : picturePath;
    return stem + QStringLiteral(".txt");
}

PictureWords ParsePictureWords(const QByteArray& utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    PictureWords words;
    const QStringList lines = text.split(QLatin1Char('\n'));
    words.title = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty())
            words.parts << line;
    }
    return words;
}

PictureWords ReadPictureWords(const QString& picturePath)
{
    if (picturePath.isEmpty())
        return {};
    const QString host = mediaHostPath(PictureWordsFile(picturePath));
    if (host.isEmpty())
        return {};
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMostBytes)
        return {};
    return ParsePictureWords(f.read(kMostBytes));
}

} // namespace platform
