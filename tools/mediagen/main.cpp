// mediagen: builds the sample title's media from the committed sources in
// content/: pictures, window backgrounds, narrations (espeak-ng), presenter
// videos (ffmpeg) and synthesized sounds. Each subcommand is a file in
// commands/; subcommand.h says how to add one.
#include "cli/command_line.h"
#include "language.h"
#include "subcommand.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Painting needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty())
        return mediagen::usageError();
    const QString usage =
        mediagen::usageText() + QStringLiteral("options:\n") + cli::commonOptions();
    // `--language fr` before the subcommand makes French media.
    if (args.size() >= 2 && args[0] == u"--language") {
        if (!mediagen::setLanguage(args[1]))
            return mediagen::fail(QStringLiteral("no media in the language '%1'").arg(args[1]));
        args = args.mid(2);
        if (args.isEmpty())
            return mediagen::usageError();
    }
    if (const auto status = cli::handleFirst(args, QStringLiteral("mediagen"), usage))
        return *status;
    const QString name = args.takeFirst();
    for (const mediagen::Subcommand& s : mediagen::subcommands())
        if (s.name == name)
            return s.run(args);
    return mediagen::usageError();
}
