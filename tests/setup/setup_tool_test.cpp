// The install step writes the settings file and the drive table whole, so
// that the program always finds a complete pair.
#include "fixtures/small_disk.h"
#include "fixtures/temp_system.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <thread>

namespace {

// Runs the setup program as a separate process and checks what it leaves behind: varnelle.ini and
// platform.ini in the Windows folder, the workbook copies in the program folder, the exit code and
// the printed text. A test builds its command line with args(), which puts the three fixture
// folders in front, starts it through run(), and reads the files back with settings() or
// readFile(). args() takes the folder members as they stand when it is called, so a test that
// redirects one must do so first. Running again over existing settings takes --force.
QString tool()
{
    // VARNELLE_TOOLS_DIR must be a string literal, because it is joined to the name at compile
    // time.
    return QStringLiteral(VARNELLE_TOOLS_DIR "/varnelle-setup");
}

struct SetupTool : TempSystem
{
    QString home;
    void SetUp() override
    {
        // This override replaces the base version, so without the call the base fixture's own
        // preparation would be skipped.
        TempSystem::SetUp();
        home = folder(QStringLiteral("home"));
    }
    QStringList args(const QStringList& where) const
    {
        return QStringList{QStringLiteral("--windows"), windows,
                           QStringLiteral("--program"), program,
                           QStringLiteral("--home"),    home} +
               where;
    }
    // Gives the exit code even after a failed wait, since EXPECT_TRUE records the failure and goes
    // on. Callers that need success must check the code themselves.
    int run(const QStringList& a, QString* out = nullptr)
    {
        QProcess p;
        p.start(tool(), a);
        EXPECT_TRUE(p.waitForFinished(30000));
        // Standard output comes first and standard error after it, whatever order they were
        // written in, so tests may look for a message but not for its place among the others.
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    }
    QByteArray settings() const { return readFile(windows + QStringLiteral("/varnelle.ini")); }
};

} // namespace

TEST_F(SetupTool, WritesTheSettingsAndTheDriveTableForACdOrAShare)
{
    QString out;
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("e")}), &out), 0)
        << out.toStdString();
    // The drive letter is given as a small e and must be stored as "E:".
    EXPECT_EQ(settings(),
              QByteArray("[USERS]\nNetwork=0\nMultiUser=0\nNames=\n\n[PATH]\nPath=E:\n\n"
                         "[ADMIN]\nStoryboard=m0_sb000\nTips=1\n"));
    EXPECT_TRUE(readFile(windows + QStringLiteral("/platform.ini"))
                    .contains("E=cdrom," + QFile::encodeName(home)));
    // The hint names the program where it is: its folder need not be on
    // the PATH.
    EXPECT_TRUE(out.contains(QStringLiteral(VARNELLE_TOOLS_DIR "/varnelle\n")))
        << out.toStdString();

    // A second run without --force changes nothing.
    EXPECT_NE(
        run(args({QStringLiteral("--network"), QStringLiteral("\\\\VNSERVER\\VARNELLE")}), &out),
        0);
    EXPECT_TRUE(out.contains(QStringLiteral("--force"))) << out.toStdString();
    ASSERT_EQ(run(args({QStringLiteral("--network"), QStringLiteral("\\\\VNSERVER\\VARNELLE"),
                        QStringLiteral("--multiuser"), QStringLiteral("--force")})),
              0);
    EXPECT_EQ(settings(),
              QByteArray("[USERS]\nNetwork=1\nMultiUser=1\nNames=\n\n[PATH]\n"
                         "Path=\\\\VNSERVER\\VARNELLE\n\n[ADMIN]\nStoryboard=m0_sb000\nTips=1\n"));
}

TEST_F(SetupTool, AStoppedRunLeavesTheOldSettingsOrTheNewNeverAPart)
{
    const QStringList cd =
        args({QStringLiteral("--cd"), QStringLiteral("D"), QStringLiteral("--force")});
    const QStringList share =
        args({QStringLiteral("--network"), QStringLiteral("\\\\VNSERVER\\VARNELLE"),
              QStringLiteral("--force")});
    // Both end states are first made by complete runs, so that a trial's result can be compared
    // byte for byte with a whole file of either kind.
    ASSERT_EQ(run(share), 0);
    const QByteArray shareSettings = settings();
    ASSERT_EQ(run(cd), 0);
    const QByteArray cdSettings = settings();
    // How long a whole run takes here; each trial is stopped at a random
    // moment of it.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(run(share), 0);
    // The floor of 1000 microseconds keeps the random range below from being empty or tiny if the
    // run is very quick.
    const qint64 wholeUs = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    int left = 0, replaced = 0;
    for (int trial = 0; trial < 150; ++trial) {
        // Each trial installs the kind that is not there now. Otherwise a replaced file would look
        // the same as one left alone.
        const bool toCd = settings() == shareSettings;
        QProcess p;
        p.start(tool(), toCd ? cd : share);
        ASSERT_TRUE(p.waitForStarted());
        // The wait reaches a fifth past the measured time: for 20000 microseconds it is 0 to
        // 23999, so late stops, after the files are replaced, can occur too.
        std::this_thread::sleep_for(std::chrono::microseconds(
            QRandomGenerator::global()->bounded(qint64(wholeUs * 12 / 10))));
        p.kill();
        // The process must be gone before the file is read, or it could still change it.
        p.waitForFinished();
        const QByteArray now = settings();
        ASSERT_TRUE(now == cdSettings || now == shareSettings) << "trial " << trial << " left:\n"
                                                               << now.toStdString();
        (now == (toCd ? cdSettings : shareSettings) ? replaced : left)++;
    }
    // The two counts depend on timing, so they are recorded and not asserted.
    RecordProperty("replaced", replaced);
    RecordProperty("left", left);
}

TEST_F(SetupTool, TheSingleUserGetsAWorkingCopyOfTheEmptyWorkbook)
{
    writeFile(home + QStringLiteral("/Admin/varnelle.vts"), "empty workbook");
    QString out;
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("D")}), &out), 0)
        << out.toStdString();
    // Only because the template exists does [ADMIN] gain Path and File. They are written as
    // C:\VARNELLE paths, while the copy itself lies under the program folder.
    EXPECT_EQ(
        settings(),
        QByteArray("[USERS]\nNetwork=0\nMultiUser=0\nNames=\n\n[PATH]\nPath=D:\n\n"
                   "[ADMIN]\nPath=C:\\VARNELLE\\SINGLE\nFile=C:\\VARNELLE\\SINGLE\\varnelle.vts\n"
                   "Storyboard=m0_sb000\nTips=1\n"));
    EXPECT_EQ(readFile(program + QStringLiteral("/SINGLE/varnelle.vts")), "empty workbook");
    // The program folder keeps the copy new users start from.
    EXPECT_EQ(readFile(program + QStringLiteral("/Admin/varnelle.vts")), "empty workbook");

    // Installing again keeps the figures ADMIN has, and refreshes the
    // template.
    writeFile(program + QStringLiteral("/SINGLE/varnelle.vts"), "figures");
    writeFile(home + QStringLiteral("/Admin/varnelle.vts"), "new empty workbook");
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("D"), QStringLiteral("--force")})),
              0);
    EXPECT_EQ(readFile(program + QStringLiteral("/SINGLE/varnelle.vts")), "figures");
    EXPECT_EQ(readFile(program + QStringLiteral("/Admin/varnelle.vts")), "new empty workbook");
}

TEST_F(SetupTool, TheFloppyDriveIsAFolderOfTheUsersChoice)
{
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("D")})), 0);
    // The newline at the end of the expected text makes the match cover the whole path, not just
    // the start of a longer one.
    EXPECT_TRUE(readFile(windows + QStringLiteral("/platform.ini"))
                    .contains("A=removable," + QFile::encodeName(program) + "/floppy\n"));
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/floppy")).isDir());
    // A folder of one's own, which is not made: while it is missing, the
    // drive has no disk in it.
    const QString stick = root.filePath(QStringLiteral("stick"));
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("D"), QStringLiteral("--force"),
                        QStringLiteral("--floppy"), stick})),
              0);
    EXPECT_TRUE(readFile(windows + QStringLiteral("/platform.ini"))
                    .contains("A=removable," + QFile::encodeName(stick) + "\n"));
    EXPECT_FALSE(QFileInfo::exists(stick));
}

TEST_F(SetupTool, AFullDiskLeavesTheOldFilesAndSaysWhy)
{
    const QString disk = SmallDisk::enter(64);
    if (disk.isEmpty())
        return;
    // Must come before args(), which copies the folder into the command line.
    windows = disk;
    ASSERT_EQ(run(args({QStringLiteral("--cd"), QStringLiteral("D")})), 0);
    const QByteArray oldSettings = settings();
    const QByteArray oldDrives = readFile(windows + QStringLiteral("/platform.ini"));
    // Two empty results would also compare equal at the end, so the old table has to hold
    // something.
    ASSERT_FALSE(oldDrives.isEmpty());
    SmallDisk::fill(disk);
    QString out;
    // Asks for E where the old files say D, so that a file written in spite of the full disk would
    // differ from the old one.
    EXPECT_NE(run(args({QStringLiteral("--cd"), QStringLiteral("E"), QStringLiteral("--force")}),
                  &out),
              0);
    EXPECT_TRUE(out.contains(QStringLiteral("No space left on device"))) << out.toStdString();
    EXPECT_EQ(readFile(windows + QStringLiteral("/platform.ini")), oldDrives);
    EXPECT_EQ(settings(), oldSettings);
}
