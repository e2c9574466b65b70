/*
 * Checks DOS-style file access, drives and network connections against temporary host folders. A
 * table written by the fixture maps drive letters and share names to those folders, and the calls
 * under test resolve their paths through it. Current drive, current directory and open connections
 * are state that lasts between calls, so the order of steps inside a test matters.
 */
#include "fixtures/temp_system.h"
#include "platform/dos.h"

using namespace platform;

namespace {

struct DosTest : TempSystem
{
    QString home, server;
    void SetUp() override
    {
        // The base set-up runs first, because the folders and the table written below belong to
        // the temporary system it prepares.
        TempSystem::SetUp();
        home = folder(QStringLiteral("cd"));
        server = folder(QStringLiteral("server"));
        // Folder names on the host mix cases on purpose (program, Audio, video), so a lookup that
        // respected case would fail on a case-sensitive file system.
        writeFile(home + QStringLiteral("/program/varnelle.exe"), "x");
        writeFile(home + QStringLiteral("/Audio/short.wav"), "x");
        writeFile(home + QStringLiteral("/video/sb04.avi"), "x");
        writeFile(server + QStringLiteral("/program/varnelle.lic"), "terms");
        // G: names the share and the share names the host folder, so a path on G: takes two steps
        // to reach the server files.
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\nA=removable," +
                          folder(QStringLiteral("floppy")).toUtf8() +
                          "\n[shares]\n\\\\VNSERVER\\VARNELLE=" + server.toUtf8() +
                          "\n[connections]\nG=\\\\VNSERVER\\VARNELLE\n");
    }
};

} // namespace

TEST_F(DosTest, PathsMatchWithoutRegardToCase)
{
    EXPECT_EQ(dos::hostPath(QStringLiteral("D:\\PROGRAM\\VARNELLE.EXE")),
              home + QStringLiteral("/program/varnelle.exe"));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("d:\\audio\\SHORT.wav")));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("D:\\Video\\sb04.avi")));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("D:/video/../Audio/./short.wav")));
    // The missing tail is kept as given, so a new file can be named.
    EXPECT_EQ(dos::hostPath(QStringLiteral("d:\\AUDIO\\New\\x.wav")),
              home + QStringLiteral("/Audio/New/x.wav"));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("\\\\vnserver\\varnelle\\PROGRAM\\varnelle.lic")));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("G:\\program\\varnelle.lic")));
    EXPECT_EQ(dos::hostPath(QStringLiteral("C:\\WINDOWS\\varnelle.ini")),
              windows + QStringLiteral("/varnelle.ini"));
    // The program folder stands behind c:\varnelle; JOE does not exist there yet, so its spelling
    // is kept.
    EXPECT_EQ(dos::hostPath(QStringLiteral("c:\\varnelle\\JOE")), program + QStringLiteral("/JOE"));
    // Unknown drives, unknown shares and the bare C: root lead nowhere.
    EXPECT_EQ(dos::hostPath(QStringLiteral("Q:\\x")), QString());
    EXPECT_EQ(dos::hostPath(QStringLiteral("\\\\OTHER\\SHARE\\x")), QString());
    EXPECT_EQ(dos::hostPath(QStringLiteral("C:\\AUTOEXEC.BAT")), QString());
}

TEST_F(DosTest, CurrentDriveAndDirectory)
{
    // A bare drive and a drive with a backslash both lead to the root.
    for (const char* path : {"D:", "D:\\"}) {
        ASSERT_EQ(dos::ChDrive(QStringLiteral("D")), 0);
        ASSERT_EQ(dos::ChDir(QString::fromLatin1(path) +
                             (QString::fromLatin1(path).endsWith(u'\\') ? "" : "\\")),
                  0);
        EXPECT_EQ(dos::CurDir(), QStringLiteral("D:\\")) << path;
    }
    // A relative name is taken from the current directory, here the root of D:. CurDir then
    // reports the spelling it was given, not the host's lower-case "program".
    ASSERT_EQ(dos::ChDir(QStringLiteral("PROGRAM")), 0);
    EXPECT_EQ(dos::CurDir(), QStringLiteral("D:\\PROGRAM"));
    EXPECT_TRUE(dos::fileExists(QStringLiteral("varnelle.exe")));
    // A leading backslash starts at the root of the current drive, so this finds the file although
    // the current directory is PROGRAM.
    EXPECT_TRUE(dos::fileExists(QStringLiteral("\\audio\\short.wav")));
    // Unreachable drives and folders: error 76, nothing changes.
    EXPECT_EQ(dos::ChDrive(QStringLiteral("Q")), dos::kPathNotFound);
    EXPECT_EQ(dos::ChDrive(QStringLiteral(" ")), dos::kPathNotFound);
    EXPECT_EQ(dos::ChDir(QStringLiteral("D:\\nothere")), dos::kPathNotFound);
    EXPECT_EQ(dos::currentDrive(), QChar(u'D'));
    EXPECT_EQ(dos::CurDir(), QStringLiteral("D:\\PROGRAM"));
}

TEST_F(DosTest, OpenFileProbes)
{
    OFSTRUCT ofs;
    const int h = OpenFile(QStringLiteral("D:\\program\\VARNELLE.EXE"), ofs, OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);
    // The first close ends the handle's life, so a second close of the same number reports an
    // error.
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
    EXPECT_EQ(OpenFile(QStringLiteral("D:\\program\\vnnet.ini"), ofs, OF_READ), HFILE_ERROR);
    // A folder is not a file.
    EXPECT_EQ(OpenFile(QStringLiteral("D:\\program"), ofs, OF_READ), HFILE_ERROR);
}

TEST_F(DosTest, DriveTypes)
{
    // Drive numbers count from zero: 0 is A, 2 is C, 3 is D and 6 is G. B has no entry in the
    // table, and 26 lies past Z.
    EXPECT_EQ(GetDriveType(0), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(1), DRIVE_NONE);
    EXPECT_EQ(GetDriveType(2), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType(3), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType(6), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(26), DRIVE_NONE);
    // A drive table with CR line ends (or CR LF) reads the same.
    writePlatformFile("[drives]\rD=cdrom," + home.toUtf8() + "\rE=removable," + home.toUtf8() +
                      "\r\n");
    EXPECT_EQ(GetDriveType(3), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType(4), DRIVE_REMOVABLE);
    EXPECT_TRUE(dos::fileExists(QStringLiteral("D:\\program\\varnelle.exe")));
}

TEST_F(DosTest, NetworkConnections)
{
    // These strings carry their own terminating zero, as a caller passing C strings would send
    // them; later calls leave it out and must work as well.
    const QString share = QStringLiteral("\\\\VNSERVER\\VARNELLE") + QChar(0);
    const QString empty = QString() + QChar(0);
    // Existing connection: the buffer gets the name and a zero over its start.
    QString buffer(255, u' ');
    int size = 255;
    ASSERT_EQ(WNetGetConnection(QStringLiteral("G:"), buffer, size), WN_SUCCESS);
    // Trimming removes the padding spaces but not the zero, so the comparison also proves that the
    // terminator was written. The buffer keeps its 255 characters.
    EXPECT_EQ(buffer.trimmed().toUpper(), share);
    EXPECT_EQ(buffer.size(), 255);
    EXPECT_EQ(WNetGetConnection(QStringLiteral("D:"), buffer, size), WN_NOT_CONNECTED);

    EXPECT_EQ(WNetAddConnection(share, empty, QStringLiteral("G:") + QChar(0)),
              WN_ALREADY_CONNECTED);
    // D: is taken by the CD-ROM drive, which blocks a new connection just as an existing network
    // one does.
    EXPECT_EQ(WNetAddConnection(share, empty, QStringLiteral("D:") + QChar(0)),
              WN_ALREADY_CONNECTED);
    EXPECT_EQ(WNetAddConnection(QStringLiteral("\\\\NOPE\\X"), empty, QStringLiteral("H:")),
              WN_BAD_NETNAME);
    EXPECT_EQ(WNetAddConnection(share, empty, QStringLiteral("HH")), WN_BAD_LOCALNAME);
    ASSERT_EQ(
        WNetAddConnection(QStringLiteral("\\\\vnserver\\varnelle"), empty, QStringLiteral("h:")),
        WN_SUCCESS);
    // H is number 7. The connection was made with a lower-case letter and is found under the
    // upper-case one.
    EXPECT_EQ(GetDriveType(7), DRIVE_REMOTE);
    EXPECT_TRUE(dos::fileExists(QStringLiteral("H:\\Program\\varnelle.lic")));

    EXPECT_EQ(WNetCancelConnection(QStringLiteral("H:"), true), WN_SUCCESS);
    // Cancelling removed the entry, so a second cancel finds nothing to end.
    EXPECT_EQ(WNetCancelConnection(QStringLiteral("H:"), true), WN_NOT_CONNECTED);
    EXPECT_EQ(GetDriveType(7), DRIVE_NONE);
    EXPECT_FALSE(dos::fileExists(QStringLiteral("H:\\Program\\varnelle.lic")));
}

TEST_F(DosTest, MakesFolders)
{
    EXPECT_TRUE(dos::MkDir(QStringLiteral("C:\\VARNELLE\\JOE")));
    EXPECT_TRUE(dos::directoryExists(QStringLiteral("c:\\varnelle\\joe")));
    // The folder exists under another case, which counts as the same name.
    EXPECT_FALSE(dos::MkDir(QStringLiteral("C:\\VARNELLE\\joe")));
    // The parent folder "a" is missing, and only the last part of a path is ever created.
    EXPECT_FALSE(dos::MkDir(QStringLiteral("C:\\VARNELLE\\a\\b")));
}

TEST_F(DosTest, HostPathsMatchWithoutRegardToCaseToo)
{
    // Here the input is already a host path, so no drive table is involved. Parts that exist take
    // their real spelling, and a missing last part stays as given.
    EXPECT_EQ(dos::matchHostPath(home + "/PROGRAM/Varnelle.EXE"), home + "/program/varnelle.exe");
    EXPECT_EQ(dos::matchHostPath(home + "/AUDIO/SHORT.WAV"), home + "/Audio/short.wav");
    EXPECT_EQ(dos::matchHostPath(home + "/AUDIO/none.wav"), home + "/Audio/none.wav");
}
