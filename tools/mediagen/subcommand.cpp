/*
 * Collects the subcommands and prints the program's errors and usage. Each registration object
 * adds one entry to a shared list while static objects are built, before main() asks for it.
 * Lookup and usage text work on a sorted copy, so the list itself keeps its order of registration.
 */
#include "subcommand.h"

#include <algorithm>
#include <cstdio>

namespace mediagen {

namespace {

// A function-local list, so that registrations from other files' static
// initialisers find it constructed whatever the order of initialisation.
std::vector<Subcommand>& registry()
{
    static std::vector<Subcommand> list;
    return list;
}

} // namespace

SubcommandRegistration::SubcommandRegistration(const char* name, const char* arguments,
                                               const char* summary, SubcommandFunction run)
{
    registry().push_back(
        {QString::fromUtf8(name), QString::fromUtf8(arguments), QString::fromUtf8(summary), run});
}

std::vector<Subcommand> subcommands()
{
    std::vector<Subcommand> list = registry();
    std::sort(list.begin(), list.end(),
              [](const Subcommand& a, const Subcommand& b) { return a.name < b.name; });
    return list;
}

int fail(const QString& what)
{
    std::fprintf(stderr, "mediagen: %s\n", qPrintable(what));
    return 1;
}

QString usageText()
{
    QString text = QStringLiteral("usage: mediagen [--language en|fr] SUBCOMMAND ...");
    // One arg() call fills all three places at once, so a %2 inside a name or summary is left
    // alone.
    for (const Subcommand& s : subcommands())
        text += QStringLiteral("\n  mediagen %1 %2\n      %3").arg(s.name, s.arguments, s.summary);
    return text + u'\n';
}

int usageError()
{
    std::fputs(qPrintable(usageText()), stderr);
    return 2;
}

} // namespace mediagen
