#include "app/startup.h"

#include "app/frm_splash.h"
#include "app/globals.h"
#include "platform/forms.h"
#include "platform/trace.h"

#include <QApplication>
#include <QStringList>

namespace app {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Two notices of the libraries say nothing a user must act on: a session
// without a runtime folder (Qt makes one of its own) and a machine without
// a sound server (the program then has no wave device and the
// demonstration goes step by step). Everything else is passed on.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         message.startsWith(QLatin1String("PulseAudioService: pa_context_connect() failed"))))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int runProgram(int argc, char** argv)
{
    g_previousHandler = qInstallMessageHandler(quietHandler);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnelle"));
    platform::trace(QStringLiteral("start"));

    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--guide")
            bGuideStart = true;
        else
            args << a;
    }
    strCommandLine = args.join(u' ');

    // The splash window's load handler runs the start-up checks; it shows
    // only when they pass.
    frmSplash& splash = platform::Forms::get<frmSplash>();
    splash.Show();
    return QApplication::exec();
}

} // namespace app
