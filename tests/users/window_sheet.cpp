// Not a test: renders each window of the sign-in, the options and the start
// (login, terms, first save choice, options, quick start, introduction with
// and without video, credits) to a PNG of its own, for a person to look at.
// Run it at each device pixel ratio:
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 window_sheet HOME OUTDIR
// HOME is a built title (build/home); the windows load their pictures there.
#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "platform/dos.h"
#include "platform/media_backend.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/frm_save_opt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Shows one window and writes its picture to OUTDIR under the given name. The form stays loaded,
// so the caller can change its state and save it again under another name. A failure is printed
// and returned.
bool save(platform::Form& f, const QString& out, const QString& name)
{
    f.Show();
    // No event loop runs in this program, so pending layout and paint events are handled here
    // before the picture is taken.
    QCoreApplication::processEvents();
    const bool ok = f.grab().save(out + u'/' + name + QStringLiteral(".png"));
    std::printf("%s %s\n", qPrintable(name), ok ? "written" : "FAILED");
    return ok;
}

} // namespace

// Returns 0 when every picture was written, 1 when the drive table or a picture failed, and 2 for
// missing arguments.
int main(int argc, char** argv)
{
    // Only a default: a platform chosen by the caller stays. It has to be set before QApplication
    // is constructed, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_sheet HOME OUTDIR\n");
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    // Stands in for the Windows and program folders, and is deleted with its contents when main
    // returns.
    QTemporaryDir windows;
    qputenv("VARNELLE_WINDOWS", windows.path().toUtf8());
    qputenv("VARNELLE_PROGRAM", windows.filePath(QStringLiteral("program")).toUtf8());
    QFile table(windows.filePath(QStringLiteral("platform.ini")));
    if (!table.open(QIODevice::WriteOnly))
        return 1;
    table.write("[drives]\nD=cdrom," + home.toUtf8() + "\n");
    // Closing flushes the table to disk, so it is complete before the drive layer is reset and
    // looks at it.
    table.close();
    platform::dos::reset();
    app::strHomePath = QStringLiteral("D:");
    app::bWaveDevice = true;
    bool ok = true;

    frmLogin& login = platform::Forms::get<frmLogin>();
    login.setUserList(QStringLiteral("ANNA;BOB;CAROL;"));
    login.Show();
    QCoreApplication::processEvents();
    login.setNewUser(true);
    login.txtUserName->setText(QStringLiteral("Mary Jo"));
    // The &= evaluates save() even after an earlier failure, so one bad picture does not stop the
    // rest.
    ok &= save(login, out, QStringLiteral("login-new"));
    login.setNewUser(false);
    login.cmbUserName->setCurrentIndex(1);
    ok &= save(login, out, QStringLiteral("login-returning"));

    frmLicense& lic = platform::Forms::get<frmLicense>();
    lic.setTextFile(QStringLiteral("D:\\program\\varnelle.lic"));
    lic.setAgree(true);
    ok &= save(lic, out, QStringLiteral("license"));

    frmFirstSave& first = platform::Forms::get<frmFirstSave>();
    ok &= save(first, out, QStringLiteral("first-save"));

    frmSaveOpt& options = platform::Forms::get<frmSaveOpt>();
    options.setSaveMode(1);
    options.setShowTips(true);
    options.setPlaySounds(false);
    ok &= save(options, out, QStringLiteral("options"));

    ok &= save(platform::Forms::get<frmQuickStart>(), out, QStringLiteral("quick-start"));
    ok &= save(platform::Forms::get<frmIntroduction>(), out, QStringLiteral("introduction"));
    platform::Forms::Unload(platform::Forms::get<frmIntroduction>());
    // Deferred deletions are not delivered by processEvents() here, so they are sent explicitly.
    // The old introduction is then really gone before the next one is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Set before the introduction is loaded again, so that the new window opens in its network
    // form.
    app::bNetwork = true;
    ok &=
        save(platform::Forms::get<frmIntroduction>(), out, QStringLiteral("introduction-network"));
    ok &= save(platform::Forms::get<frmCredits>(), out, QStringLiteral("credits"));
    return ok ? 0 : 1;
}
