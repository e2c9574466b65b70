/*
 * Deletes leftover temporary files beside a saved file, recognised by the file's name, a dot and
 * six ASCII letters or digits.
 */
#include "sheet/save_temporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace sheet {

void removeStaleSaveTemporaries(const QString& path)
{
    const QFileInfo target(path);
    QDir dir = target.absoluteDir();
    const QString prefix = target.fileName() + QLatin1Char('.');
    // Files changed within the last minute stay, since a save may still be using them.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-60);
    const auto entries = dir.entryInfoList({prefix + QStringLiteral("??????")},
                                           QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& e : entries) {
        const QString tail = e.fileName().mid(prefix.size());
        // The wildcard accepts any six characters; this rejects a tail such as tmp-01.
        const bool generated = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return c.unicode() < 0x80 && c.isLetterOrNumber();
        });
        if (generated && e.lastModified().toUTC() < limit)
            QFile::remove(e.absoluteFilePath());
    }
}

} // namespace sheet
