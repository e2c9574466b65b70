// Not a test: renders each window of the sign-in, the options and the start
// (login, terms, first save choice, options, quick start, introduction with
// and without video, credits) to a PNG of its own, for a person to look at,
// and the messages of a sign-in or a save that goes wrong (the message box
// as the real procedures show it, named message-*.png).
// Run it at each device pixel ratio:
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 window_sheet HOME OUTDIR
// HOME is a built title (build/home); the windows load their pictures there.
#include "app/common.h"
#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "fixtures/home_as_cd.h"
#include "controls/frm_gr_msg_box.h"
#include "platform/dos.h"
#include "platform/media_backend.h"
#include "platform/spreadsheet.h"
#include "sheet/whole_file.h"
#include "users/data_file.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/frm_save_opt.h"
#include "users/profiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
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

// Runs fn, which shows message boxes; each is saved as message-NAME.png
// (names in order) and answered with its first button. The sign-in's
// windows on the way are passed with OK.
bool messages(const QString& out, QStringList names, const std::function<void()>& fn)
{
    bool ok = true;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* box = platform::Forms::ifLoaded<frmGrMsgBox>(); box && box->isVisible()) {
            const QString name = names.isEmpty() ? QStringLiteral("extra") : names.takeFirst();
            const bool saved =
                box->grab().save(out + QStringLiteral("/message-") + name + QStringLiteral(".png"));
            std::printf("message-%s %s\n", qPrintable(name), saved ? "written" : "FAILED");
            ok &= saved;
            box->picButton[0]->Click();
            return;
        }
        for (const char* form : {"frmLicense", "frmFirstSave"})
            if (platform::Form* f = platform::Forms::find(QString::fromLatin1(form));
                f && f->isVisible()) {
                if (auto* lic = qobject_cast<frmLicense*>(f))
                    lic->picButton->Click();
                else
                    static_cast<frmFirstSave*>(f)->ExitDialog(1);
            }
    });
    driver.start();
    fn();
    return ok && names.isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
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
    QTemporaryDir windows;
    qputenv("VARNELLE_PROGRAM", windows.filePath(QStringLiteral("program")).toUtf8());
    if (!useHomeAsCd(windows.path(), home))
        return 1;
    app::strHomePath = QStringLiteral("D:");
    app::bWaveDevice = true;
    bool ok = true;

    frmLogin& login = platform::Forms::get<frmLogin>();
    login.setUserList(QStringLiteral("ANNA;BOB;CAROL;"));
    login.Show();
    QCoreApplication::processEvents();
    login.setNewUser(true);
    login.txtUserName->setText(QStringLiteral("Mary Jo"));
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app::bNetwork = true;
    ok &=
        save(platform::Forms::get<frmIntroduction>(), out, QStringLiteral("introduction-network"));
    ok &= save(platform::Forms::get<frmCredits>(), out, QStringLiteral("credits"));

    // A name that reads otherwise than it is kept.
    login.Show();
    login.setNewUser(true);
    login.txtUserName->setText(QString(QChar(0x202E)) + QStringLiteral("annA"));
    ok &= messages(out, {QStringLiteral("name-direction")}, [&] { login.ExitDialog(1); });
    login.txtUserName->setText(QString(QChar(0x200B)));
    ok &= messages(out, {QStringLiteral("name-invisible")}, [&] { login.ExitDialog(1); });
    platform::Forms::Unload(login);

    // A sign-up whose settings file cannot be written.
    QDir().mkpath(windows.filePath(QStringLiteral("program/Admin")));
    QFile::copy(home + QStringLiteral("/Admin/varnelle.vts"),
                windows.filePath(QStringLiteral("program/Admin/varnelle.vts")));
    sheet::setWriteFault([](const QString& path, sheet::WriteStep step) {
        return path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) &&
                       step == sheet::WriteStep::Flush
                   ? QStringLiteral("No space left on device")
                   : QString();
    });
    ok &= messages(out, {QStringLiteral("signin-failed")},
                   [] { users::LoadProfile(QStringLiteral("Anna"), true); });
    sheet::setWriteFault(nullptr);

    // A damaged workbook with the copy of the save before beside it.
    users::CreateProfile(QStringLiteral("Bob"));
    users::SetUpDataFile(QStringLiteral("Bob"), users::kSaveHardDisk);
    platform::Spreadsheet figures;
    figures.read(platform::dos::hostPath(app::strDataFile));
    users::SaveProfile(QStringLiteral("m1_sb100"), figures);
    users::SaveProfile(QStringLiteral("m1_sb100"), figures);
    QFile damaged(platform::dos::hostPath(app::strDataFile));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("not a workbook");
    damaged.close();
    ok &= messages(out, {QStringLiteral("damaged-backup")}, [&] { users::OpenDataFile(figures); });

    // The floppy was out at the start and is back at the save.
    users::ApplySaveMode(users::kSaveFloppy);
    const QString floppy = windows.filePath(QStringLiteral("floppy"));
    QFile table(windows.filePath(QStringLiteral("platform.ini")));
    table.open(QIODevice::Append);
    table.write("A=removable," + floppy.toUtf8() + "\n");
    table.close();
    platform::dos::reset();
    app::strMissingDataFile = app::strDataFile;
    QDir().mkpath(floppy);
    figures.write(platform::dos::hostPath(app::strDataFile));
    ok &= messages(out, {QStringLiteral("turned-up")},
                   [&] { users::SaveProfile(QStringLiteral("m1_sb100"), figures); });
    ok &= messages(out, {QStringLiteral("floppy-holds-file")},
                   [] { users::SetUpDataFile(QStringLiteral("Bob"), users::kSaveFloppy); });

    // A message longer than the usual box holds.
    QString paragraph;
    for (int i = 1; i <= 11; ++i)
        paragraph +=
            QStringLiteral("Sentence %1 of a long message that must be read whole. ").arg(i);
    ok &= messages(out, {QStringLiteral("long")},
                   [&] { app::ShowMessage(paragraph, 64, QStringLiteral("Varnelle")); });
    return ok ? 0 : 1;
}
