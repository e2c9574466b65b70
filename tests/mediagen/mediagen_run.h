// Runs the built mediagen tool, for the tests of its subcommands end to end.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun
{
    int code;
    QString err;
};

// mediagen with ARGS, from $VARNELLE_BUILD/bin or the build folder above
// the test program; its exit code and what it wrote to standard error.
inline ToolRun mediagen(const QStringList& args)
{
    QString build = qEnvironmentVariable("VARNELLE_BUILD");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    QProcess p;
    p.start(build + QStringLiteral("/bin/mediagen"), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}
