#include "process.h"

#include <QProcess>

namespace mediagen {

bool runProgram(const QString& program, const QStringList& args, QString* error)
{
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(program, args);
    if (!proc.waitForStarted(10000)) {
        *error = program + QStringLiteral(" is not installed");
        return false;
    }
    proc.waitForFinished(600000);
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(proc.readAll());
        return false;
    }
    return true;
}

} // namespace mediagen
