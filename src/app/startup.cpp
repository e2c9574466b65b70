#include "app/startup.h"

#include "app/frm_splash.h"
#include "app/globals.h"
#include "app/language.h"
#include "cli/command_line.h"
#include "platform/forms.h"
#include "platform/trace.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <optional>

namespace app {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Some notices of the libraries say nothing a user must act on: a session
// without a runtime folder (Qt makes one of its own) and a machine without
// a sound server, reported when the media stack starts and each time a
// sound cannot reach it (the program then has no wave device and plays no
// sound). Everything else is passed on.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed")) ||
         message.contains(QLatin1String("Failed to connect: Connection refused"))))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

const char* const kUsage =
    "Usage: varnelle [OPTION]... [WORD]...\n"
    "Starts Varnelle, a multimedia guide to personal financial planning: the\n"
    "demonstration, or with --guide the interactive guide.\n"
    "\n"
    "  --guide        take the sign-in path to the interactive guide\n"
    "  --lang LANG    speak LANG (en or fr) whatever the desktop's language and\n"
    "                 the user's choice in Options\n";

const char* const kUsageEnd =
    "\n"
    "The words form the command line that the demonstration reads: one that\n"
    "holds a blank and a k (varnelle demo k) makes it start again after its\n"
    "last segment. Qt's own options (-platform NAME, -display DISPLAY, ...)\n"
    "are taken too.\n"
    "\n"
    "Environment:\n"
    "  VARNELLE_WINDOWS  folder of varnelle.ini and the drive table\n"
    "                    (default ~/.config/varnelle)\n"
    "  VARNELLE_PROGRAM  the program's folder for users' data\n"
    "                    (default ~/.local/share/varnelle)\n"
    "  VARNELLE_MEDIA    simulated: media play silently, for their length\n"
    "  VARNELLE_TRACE    a file that receives one line per event\n";

QString usage()
{
    return QString::fromLatin1(kUsage) + cli::commonOptions() + QString::fromLatin1(kUsageEnd);
}

// The options that Qt's application object takes from the command line
// (with one dash or two), and whether each takes a value.
struct QtOption
{
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"name", true},
    {"visual", true},
    {"ncols", true},
    {"cmap", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"testability", false},
};

// How many arguments a Qt option at args[i] takes up (itself and its
// value), or 0 when it is none of Qt's.
int qtOptionLength(const QStringList& args, qsizetype i)
{
    QString a = args[i].mid(args[i].startsWith(u"--") ? 2 : 1);
    const qsizetype eq = a.indexOf(u'=');
    const bool inlineValue = eq >= 0;
    if (inlineValue)
        a.truncate(eq);
    for (const QtOption& o : kQtOptions) {
        if (a != QLatin1String(o.name))
            continue;
        if (!o.value)
            return inlineValue ? 0 : 1;
        return inlineValue || i + 1 >= args.size() ? 1 : 2;
    }
    return 0;
}

// Checks the command line before anything needs a display, so that --help
// works in a terminal of its own: an exit status when the program is to
// end at once, nothing when it is to start.
std::optional<int> checkArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString name = QStringLiteral("varnelle");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--")
            break;
        if (a == u"--help" || a == u"-h") {
            cli::printOut(usage());
            return 0;
        }
        if (a == u"--version") {
            cli::printOut(cli::versionLine(name));
            return 0;
        }
        if (a == u"--guide" || !a.startsWith(u'-') || a.size() == 1)
            continue;
        if (a == u"--lang" || a.startsWith(u"--lang=")) {
            const QString code =
                a == u"--lang" ? (i + 1 < args.size() ? args[++i] : QString()) : a.mid(7);
            if (!LanguageFromCode(code))
                return cli::usageError(
                    name, QStringLiteral("--lang takes en or fr, not '%1'").arg(code), usage());
            continue;
        }
        const int n = qtOptionLength(args, i);
        if (n == 0)
            return cli::usageError(name, QStringLiteral("unknown option '%1'").arg(a), usage());
        i += n - 1;
    }
    return std::nullopt;
}

} // namespace

int runProgram(int argc, char** argv)
{
    if (const auto status = checkArguments(argc, argv))
        return *status;

    g_previousHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnelle"));
    // The desktop entry and the icon of an installed copy: the desktop
    // matches windows to the entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.varnelle.Varnelle"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.varnelle.Varnelle")));
    platform::trace(QStringLiteral("start"));

    // Qt has taken its own options out of argv; what is left is ours.
    QStringList args;
    bool words = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (!words && a == u"--")
            words = true;
        else if (!words && a == u"--guide")
            bGuideStart = true;
        else if (!words && a == u"--lang" && i + 1 < argc)
            langCommandLine = LanguageFromCode(QString::fromLocal8Bit(argv[++i]));
        else if (!words && a.startsWith(u"--lang="))
            langCommandLine = LanguageFromCode(a.mid(7));
        else
            args << a;
    }
    strCommandLine = args.join(u' ');
    // The user's own choice, once signed in, may change it.
    SetLanguage(ChosenLanguage(QString()));

    // The splash window's load handler runs the start-up checks; it shows
    // only when they pass.
    frmSplash& splash = platform::Forms::get<frmSplash>();
    splash.Show();
    return QApplication::exec();
}

} // namespace app
