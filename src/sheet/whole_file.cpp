#include "sheet/whole_file.h"

#include "sheet/save_temporaries.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sheet {

namespace {

WriteFault g_fault;

// The rename is kept across a crash only once the folder is synced too. A
// folder that cannot be synced changes nothing: the file is in place.
void syncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void setWriteFault(WriteFault fault)
{
    g_fault = std::move(fault);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeWholeFile(path, std::span<const QByteArray>(&bytes, 1), error);
}

bool writeWholeFile(const QString& path, std::span<const QByteArray> pieces, QString* error)
{
    removeStaleSaveTemporaries(path);
    QSaveFile f(path);
    QString why;
    const auto failsAt = [&](WriteStep step) {
        if (g_fault)
            why = g_fault(path, step);
        return !why.isEmpty();
    };
    const auto fail = [&](const QString& description) {
        if (f.isOpen())
            f.cancelWriting();
        if (error)
            *error = description.isEmpty() ? QStringLiteral("Unknown error") : description;
        return false;
    };
    if (failsAt(WriteStep::Open))
        return fail(why);
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    if (failsAt(WriteStep::Write))
        return fail(why);
    for (const QByteArray& bytes : pieces) {
        if (f.write(bytes) != bytes.size())
            return fail(f.errorString());
    }
    // commit() does not look at the outcome of its own flush: a buffered
    // write that finds the disk full would be renamed into place short.
    if (failsAt(WriteStep::Flush))
        return fail(why);
    if (!f.flush())
        return fail(f.errorString());
    if (failsAt(WriteStep::Sync))
        return fail(why);
    if (::fsync(f.handle()) != 0) {
        const int code = errno;
        // A file system that cannot sync (EINVAL) has nothing to report.
        if (code != EINVAL && code != ENOTSUP)
            return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    if (failsAt(WriteStep::Replace))
        return fail(why);
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    syncFolder(path);
    return true;
}

} // namespace sheet
