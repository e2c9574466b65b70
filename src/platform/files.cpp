#include "platform/files.h"

#include "sheet/save_temporaries.h"
#include "sheet/whole_file.h"

#include <QFile>
#include <cstdlib>
#include <unistd.h>

namespace platform {

bool WriteWholeFile(const QString& hostPath, const QByteArray& bytes, QString* error)
{
    return sheet::writeWholeFile(hostPath, bytes, error);
}

QString KeepFileAs(const QString& hostPath, const QString& place)
{
    sheet::removeStaleSaveTemporaries(place);
    // A link made under a temporary name and renamed over place: place is
    // its old self or the kept file, whenever the process stops.
    QByteArray temporary = QFile::encodeName(place + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        if (::link(QFile::encodeName(hostPath).constData(), temporary.constData()) == 0) {
            if (::rename(temporary.constData(), QFile::encodeName(place).constData()) == 0)
                return QString();
            ::unlink(temporary.constData());
        }
    }
    QFile current(hostPath);
    if (!current.open(QIODevice::ReadOnly))
        return current.errorString();
    QString error;
    if (!sheet::writeWholeFile(place, current.readAll(), &error))
        return error;
    return QString();
}

} // namespace platform
