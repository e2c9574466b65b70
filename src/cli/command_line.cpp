#include "cli/command_line.h"

#include <cstdio>

namespace cli {

QString versionLine(const QString& name)
{
    return name + QStringLiteral(" (Varnelle) " VARNELLE_VERSION "\n");
}

QString commonOptions()
{
    return QStringLiteral("  -h, --help     show this help and exit\n"
                          "  --version      show the version and exit\n");
}

namespace {
void write(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
    std::fflush(to);
}
} // namespace

void printOut(const QString& text)
{
    write(stdout, text);
}

void printErr(const QString& text)
{
    write(stderr, text);
}

int usageError(const QString& name, const QString& message, const QString& usage)
{
    printErr(name + QStringLiteral(": ") + message + u'\n' + usage);
    return kUsageError;
}

std::optional<int> handleFirst(const QStringList& args, const QString& name, const QString& usage,
                               const QStringList& knownFirst)
{
    if (args.isEmpty())
        return std::nullopt;
    const QString& first = args.first();
    if (first == u"--help" || first == u"-h") {
        printOut(usage);
        return 0;
    }
    if (first == u"--version") {
        printOut(versionLine(name));
        return 0;
    }
    if (first.startsWith(u'-') && first.size() > 1 && !knownFirst.contains(first))
        return usageError(name, QStringLiteral("unknown option '%1'").arg(first), usage);
    return std::nullopt;
}

} // namespace cli
