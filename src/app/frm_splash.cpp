#include "app/frm_splash.h"

#include "app/common.h"
#include "app/first_start.h"
#include "app/globals.h"
#include "app/interactive_start.h"
#include "app/sounds.h"
#include "controls/program_art.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/running_copy.h"
#include "platform/trace.h"
#include "storyboard/frm_presentation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kTitle = QStringLiteral("Varnelle");
const QString kCrLf = QStringLiteral("\r\n");

bool probe(const QString& dosPath)
{
    const int h = platform::OpenFile(dosPath, app::sharedOfs(), platform::OF_READ);
    if (h == platform::HFILE_ERROR)
        return false;
    platform::_lclose(h);
    return true;
}
} // namespace

frmSplash::frmSplash() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(QStringLiteral("Splash Screen"));
    Move(0, 0, 6705, 4185);
    setPicture(art::SplashPicture());
    Timer1 = new platform::Timer(this, 3000);
    connect(Timer1, &platform::Timer::tick, this, [this] { Timer1_Timer(); });
}

void frmSplash::setQuiet(bool quiet)
{
    m_quiet = quiet;
    setPicture(art::SplashPicture(quiet));
}

void frmSplash::Form_Load()
{
    using namespace app;
    CheckDisplay();

    // Without a settings file every setting reads as one space and the home
    // directory check would ask for a CD in a blank drive: say instead what
    // is missing and how to make it. A file without a home path, or one
    // whose CD drive the drive table does not have, is as good as none.
    const QString ini =
        platform::dos::hostPath(WindowsDirectory() + QStringLiteral("varnelle.ini"));
    if (!QFileInfo(ini).isFile()) {
        // An installed copy writes the settings for the title installed
        // with it and goes on; a copy without one says how to make them.
        const QString programFolder = QCoreApplication::applicationDirPath();
        const QString title = InstalledTitle(programFolder);
        if (title.isEmpty())
            SettingsUnusable(tr("Varnelle cannot find its settings file:"), ini);
        QString error;
        if (!WriteFirstSettings(programFolder, title, &error)) {
            platform::MsgBox(tr("Varnelle cannot write its first settings:") + kCrLf + error,
                             0 + 16, kTitle);
            ExitProgram(kExitFatal);
        }
        platform::dos::reset();
    }

    bNetwork = ReadSetting(QStringLiteral("USERS"), QStringLiteral("Network")) == u"1";
    strHomePath = ReadSetting(QStringLiteral("PATH"), QStringLiteral("Path"));
    const bool noHome = strHomePath.trimmed().isEmpty();
    const bool noDrive =
        !bNetwork && !noHome &&
        (!strHomePath[0].isLetter() ||
         platform::GetDriveType(strHomePath[0].toUpper().unicode() - u'A') == platform::DRIVE_NONE);
    if (noHome || noDrive)
        SettingsUnusable(QStringLiteral("Varnelle's settings file does not say where to find the "
                                        "title:"),
                         ini);
    if (bNetwork)
        ConnectNetworkHome();
    else
        LocateCD();

    // A home directory that cannot be reached runs the matching locate step
    // again; start-up then goes on with the next step.
    if (platform::dos::ChDrive(strHomePath.left(1)) == platform::dos::kPathNotFound)
        OnPathNotFound();
    const QString dir = strHomePath.endsWith(u'\\') ? strHomePath : strHomePath + u'\\';
    if (platform::dos::ChDir(dir) == platform::dos::kPathNotFound)
        OnPathNotFound();

    if (bNetwork)
        ReadNetworkSettings();
    else
        bPrintAllowed = true;
    bWaveDevice = HasWaveDevice();
    CentreWindow(*this);
    Timer1->setEnabled(true);
    platform::trace(QStringLiteral("home"), strHomePath);
}

void frmSplash::SettingsUnusable(const QString& what, const QString& iniPath)
{
    // The install tool is named where it lies when it sits beside the
    // program, as in a build tree: its folder need not be on the PATH.
    QString setup = QStringLiteral("varnelle-setup");
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString beside = QDir(programFolder).filePath(QStringLiteral("varnelle-setup"));
    if (QFileInfo(beside).isExecutable())
        setup = beside;
    // An installed copy names the title installed with it.
    QString title = app::InstalledTitle(programFolder);
    if (title.isEmpty())
        title = tr("<title folder>");
    platform::MsgBox(what + kCrLf + iniPath + kCrLf + kCrLf +
                         tr("Create it with the install command, for example:") + kCrLf + setup +
                         QStringLiteral(" --force --home ") + title + QStringLiteral(" --cd D"),
                     0 + 16, kTitle);
    app::ExitProgram(app::kExitFatal);
}

void frmSplash::OnPathNotFound()
{
    if (app::bNetwork)
        ConnectNetworkHome();
    else
        LocateCD();
}

void frmSplash::Form_Unload(int&)
{
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
}

void frmSplash::Timer1_Timer()
{
    Timer1->setInterval(0);
    Timer1->setEnabled(false);
    if (app::bGuideStart) {
        app::InteractiveStart();
        return;
    }
    frmPresentation& pres = platform::Forms::get<frmPresentation>();
    pres.Show();
    if (app::HasWaveDevice())
        pres.RunWholePres();
    else
        pres.DoUserInteraction();
}

bool frmSplash::CheckDisplay()
{
    const QString colours = tr("Varnelle requires a video display with AT LEAST 256 colors.'") +
                            kCrLf + tr("Please reset your configuration. Thank You.");
    const QString fonts = tr("Varnelle cannot run when 'Large Fonts' are used.") + kCrLf +
                          tr("Please reset your configuration. Thank You.");
    // A second copy ends at once, without a message, once it has asked the
    // copy that runs to show its window.
    if (platform::PreviousInstanceRunning()) {
        platform::CallRunningCopy(platform::runningCopyKey());
        platform::EndProgram(0);
    }
    const int dpi = platform::GetDeviceCaps(platform::LOGPIXELSX);
    const int bits = platform::GetDeviceCaps(platform::BITSPIXEL);
    if (bits < 8) {
        platform::MsgBox(colours, 0 + 64, kTitle);
        app::ExitProgram(app::kExitFatal);
    }
    if (dpi != 96) {
        platform::MsgBox(fonts, 0 + 64, kTitle);
        app::ExitProgram(app::kExitFatal);
    }
    return true;
}

bool frmSplash::LocateCD()
{
    const QString exe = app::strHomePath + QStringLiteral("\\program\\varnelle.exe");
    bool found = probe(exe);
    while (!found) {
        const int answer = platform::MsgBox(
            tr("Please put the 'Varnelle' CD in drive %1").arg(app::strHomePath), 1, kTitle);
        found = probe(exe);
        if (answer == 2)
            app::ExitProgram(app::kExitFatal);
    }
    return true;
}

bool frmSplash::ConnectNetworkHome()
{
    const QString share = app::strHomePath.toUpper() + QChar(0);
    const QString password = QString() + QChar(0);
    const QString drive = FindNetworkDrive(share);
    const int result = platform::WNetAddConnection(share, password, drive + QChar(0));
    if (result == platform::WN_SUCCESS || result == platform::WN_ALREADY_CONNECTED)
        app::strHomePath = drive;
    if (!probe(app::strHomePath + QStringLiteral("\\program\\varnelle.lic"))) {
        app::ShowMessage(
            tr("Varnelle was unable to find its home directory on the network. The network may "
               "be down, you may not be logged onto the network, or the Varnelle share may not "
               "be available.") +
                QChar(10) + QChar(10) +
                tr("Please contact your system administrator for assistance."),
            0, kTitle);
        app::ExitProgram(app::kExitFatal);
    }
    return true;
}

QString frmSplash::FindNetworkDrive(const QString& share)
{
    for (int i = 2;; ++i) {
        const int type = platform::GetDriveType(i);
        const QString name = QString(QChar(65 + i)) + u':';
        QString buffer(255, u' ');
        int size = 255;
        platform::WNetGetConnection(name, buffer, size);
        if (buffer.trimmed().toUpper() == share)
            return name;
        if (type == platform::DRIVE_NONE)
            return name;
    }
}

bool frmSplash::ReadNetworkSettings()
{
    const QString file = app::strHomePath + QStringLiteral("\\program\\vnnet.ini");
    if (!probe(file))
        app::bPrintAllowed = false;
    QString value;
    const int n = platform::GetPrivateProfileString(
        QStringLiteral("SERVER"), QStringLiteral("Print"), QStringLiteral(" "), value, 4096, file);
    app::bPrintAllowed = value.left(n) == u"1";
    return true;
}
