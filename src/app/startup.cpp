#include "app/startup.h"

#include "app/frm_splash.h"
#include "app/globals.h"
#include "platform/forms.h"
#include "platform/trace.h"

#include <QApplication>
#include <QStringList>

namespace app {

int runProgram(int argc, char** argv)
{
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
