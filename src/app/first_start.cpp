#include "app/first_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace app {

QString InstalledTitle(const QString& programFolder)
{
    const QString title =
        QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(VARNELLE_TITLE_FROM_BIN)));
    // The same marker that the CD check probes, so that the start that
    // follows finds what was found here.
    if (!QFileInfo(title + QStringLiteral("/program/varnelle.exe")).isFile())
        return QString();
    return title;
}

bool WriteFirstSettings(const QString& programFolder, const QString& title, QString* error)
{
    const QString tool = QDir(programFolder).filePath(QStringLiteral("varnelle-setup"));
    if (!QFileInfo(tool).isExecutable()) {
        *error = QCoreApplication::translate("first_start", "The install command is missing: %1")
                     .arg(tool);
        return false;
    }
    QProcess setup;
    setup.setProcessChannelMode(QProcess::SeparateChannels);
    setup.start(tool,
                {QStringLiteral("--home"), title, QStringLiteral("--cd"), QStringLiteral("D")});
    // The tool writes two small files; a minute covers the slowest disk.
    if (!setup.waitForFinished(60000)) {
        setup.kill();
        setup.waitForFinished();
        *error = QCoreApplication::translate("first_start", "%1 did not finish: %2")
                     .arg(tool, setup.errorString());
        return false;
    }
    if (setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
        *error = QString::fromLocal8Bit(setup.readAllStandardError()).trimmed();
        if (error->isEmpty())
            *error = tool + QStringLiteral(" failed");
        return false;
    }
    return true;
}

} // namespace app
