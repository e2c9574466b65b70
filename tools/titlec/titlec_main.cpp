// varnelle-titlec -o TITLE [--home DIR] [--name NAME] SOURCE...
// Compiles topic sources into a title file. Every problem is printed as
// "file:line: message"; any problem leaves the output untouched and exits 1.
#include "cli/command_line.h"
#include "hypertext/title_compiler.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

QString usageText()
{
    return QStringLiteral(
               "usage: varnelle-titlec -o TITLE [--home DIR] [--name NAME] SOURCE...\n"
               "Compiles topic sources into a title file.\n"
               "options:\n"
               "  -o TITLE       the title file to write\n"
               "  --home DIR     the title's home directory: check that the example and\n"
               "                 tip pictures the topics name are there\n"
               "  --name NAME    the title's name, as varnelle-title info shows it\n") +
           cli::commonOptions();
}

int usage()
{
    cli::printErr(usageText());
    return cli::kUsageError;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString output, home, name;
    QStringList sources;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        if (a == u"--help" || a == u"-h") {
            cli::printOut(usageText());
            return 0;
        }
        if (a == u"--version") {
            cli::printOut(cli::versionLine(QStringLiteral("varnelle-titlec")));
            return 0;
        }
        if (a == u"-o") {
            if (!value(&output))
                return usage();
        } else if (a == u"--home") {
            if (!value(&home))
                return usage();
        } else if (a == u"--name") {
            if (!value(&name))
                return usage();
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return cli::usageError(QStringLiteral("varnelle-titlec"),
                                   QStringLiteral("unknown option '%1'").arg(a), usageText());
        } else {
            sources << a;
        }
    }
    if (output.isEmpty() || sources.isEmpty())
        return usage();

    hypertext::TitleCompiler compiler;
    if (!home.isEmpty())
        compiler.setHomeDirectory(home);
    if (!name.isEmpty())
        compiler.setTitleName(name);
    for (const QString& s : sources)
        compiler.addSourceFile(s);
    const bool ok = compiler.compile(output);
    for (const hypertext::Diagnostic& d : compiler.diagnostics())
        std::fprintf(stderr, "%s\n", d.toString().toLocal8Bit().constData());
    return ok ? 0 : 1;
}
