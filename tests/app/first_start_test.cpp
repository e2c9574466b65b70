// The first start of an installed copy: the title beside the program is
// found from the program's folder, and the install tool beside it writes
// settings with which the start-up finds that title as the CD in drive D:.
#include "app/first_start.h"
#include "app/frm_splash.h"
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "platform/display.h"

using namespace app;

namespace {

struct FirstStart : ProgramTest
{
    QString prefix;
    void SetUp() override
    {
        ProgramTest::SetUp();
        platform::setDisplayCapsForTesting(platform::DisplayCaps{96, 32});
        prefix = folder(QStringLiteral("prefix"));
        QDir().mkpath(prefix + QStringLiteral("/bin"));
    }
    void TearDown() override
    {
        platform::setDisplayCapsForTesting(std::nullopt);
        ProgramTest::TearDown();
    }
    QString installTitle()
    {
        const QString title = prefix + QStringLiteral("/share/varnelle/title");
        writeFile(title + QStringLiteral("/program/varnelle.exe"), "marker");
        return title;
    }
};

} // namespace

TEST_F(FirstStart, TheTitleIsFoundBesideTheProgramOnlyWithItsMarker)
{
    const QString bin = prefix + QStringLiteral("/bin");
    EXPECT_EQ(InstalledTitle(bin), QString());
    // A folder without the CD marker is not a title.
    QDir().mkpath(prefix + QStringLiteral("/share/varnelle/title/program"));
    EXPECT_EQ(InstalledTitle(bin), QString());
    const QString title = installTitle();
    EXPECT_EQ(InstalledTitle(bin), title);
    EXPECT_EQ(InstalledTitle(bin + QStringLiteral("/")), title);
}

TEST_F(FirstStart, TheWrittenSettingsStartFromTheInstalledTitle)
{
    const QString title = installTitle();
    QString error;
    ASSERT_TRUE(WriteFirstSettings(QStringLiteral(VARNELLE_BUILD "/bin"), title, &error))
        << error.toStdString();
    const QByteArray ini = readFile(windows + QStringLiteral("/varnelle.ini"));
    EXPECT_TRUE(ini.contains("[USERS]\nNetwork=0\nMultiUser=0\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[PATH]\nPath=D:\n"));
    EXPECT_TRUE(readFile(windows + QStringLiteral("/platform.ini"))
                    .contains("D=cdrom," + QFile::encodeName(title) + '\n'));

    // The start-up reads them: the CD is in drive D: and nothing is asked.
    platform::dos::reset();
    platform::Forms::get<frmSplash>();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(strHomePath, QStringLiteral("D:"));
    EXPECT_FALSE(bNetwork);
    EXPECT_EQ(platform::dos::CurDir(), QStringLiteral("D:\\"));
}

TEST_F(FirstStart, AMissingOrFailingInstallToolIsReported)
{
    const QString title = installTitle();
    QString error;
    EXPECT_FALSE(WriteFirstSettings(prefix + QStringLiteral("/bin"), title, &error));
    EXPECT_TRUE(error.contains(prefix + QStringLiteral("/bin/varnelle-setup")))
        << error.toStdString();

    // The tool's own reason comes through when it cannot write.
    writeFile(root.filePath(QStringLiteral("plain-file")), "");
    qputenv("VARNELLE_WINDOWS", root.filePath(QStringLiteral("plain-file/windows")).toUtf8());
    error.clear();
    EXPECT_FALSE(WriteFirstSettings(QStringLiteral(VARNELLE_BUILD "/bin"), title, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("varnelle-setup: cannot create")))
        << error.toStdString();
}
