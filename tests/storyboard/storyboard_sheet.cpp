// Not a test: shows storyboards of a built title in the main window and
// writes a picture of the window for each page of each one's topic, for a
// person to look at. Run it on an X server, at each device pixel ratio:
//   QT_SCALE_FACTOR=2 storyboard_sheet HOME OUTDIR KEY...
// HOME is a built title (build/home); each picture is OUTDIR/KEY-N.png, N
// counting the pages of the topic from 1. Tips stay closed and media play
// silently. The window speaks the desktop's language:
//   LANG=fr_CA.UTF-8 storyboard_sheet HOME OUTDIR KEY...
// shows the title's screens in French where the home has them.
#include "app/globals.h"
#include "fixtures/home_as_cd.h"
#include "app/language.h"
#include "platform/dos.h"
#include "storyboard/col_stbd.h"
#include "storyboard/frm_main.h"
#include "topics/mv_pane.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: storyboard_sheet HOME OUTDIR KEY...\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    QTemporaryDir windows;
    qputenv("VARNELLE_PROGRAM", windows.filePath(QStringLiteral("program")).toUtf8());
    if (!useHomeAsCd(windows.path(), home))
        return 1;
    app::strHomePath = QStringLiteral("D:");
    app::strUserName = QStringLiteral("ADMIN");
    app::strDataFile = QStringLiteral("D:\\Admin\\varnelle.vts");
    app::strStoryboard = QStringLiteral("m0_sb000");
    app::bPrintAllowed = true;
    app::bShowTips = false;
    app::bPlaySounds = false;
    app::SetLanguage(app::LocaleLanguage());

    frmMain& w = platform::Forms::get<frmMain>();
    w.Show();
    settle();
    bool ok = true;
    for (int a = 3; a < argc; ++a) {
        const QString key = QString::fromLocal8Bit(argv[a]);
        w.colStoryboards->JumpTo(key);
        settle();
        if (w.lblCurrentStoryboard() != key) {
            std::printf("%s not shown\n", qPrintable(key));
            ok = false;
            continue;
        }
        const auto master = w.panes().Item(QStringLiteral("Master"));
        int page = 1;
        int32_t previous = -2;
        for (;;) {
            const QString file = QStringLiteral("%1/%2-%3.png").arg(out, key).arg(page);
            const bool saved = w.grab().save(file);
            std::printf("%s %s\n", qPrintable(file), saved ? "written" : "FAILED");
            ok &= saved;
            const int32_t at = master ? master->GetYScrollPos() : -1;
            if (!master || at < 0 || at == previous || page >= 20)
                break;
            previous = at;
            master->ScrollY(3, 0, true);
            settle();
            if (master->GetYScrollPos() == at)
                break;
            ++page;
        }
    }
    return ok ? 0 : 1;
}
