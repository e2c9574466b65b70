#include "fixtures/temp_system.h"
#include "fixtures/small_disk.h"
#include "platform/profile.h"
#include "sheet/whole_file.h"

#include <QDateTime>
#include <QDir>

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

namespace {

struct ProfileTest : TempSystem
{
    QString ini() const { return windows + QStringLiteral("/test.ini"); }
    QString read(const QString& section, const QString& key, int size = 4096,
                 const QString& file = QStringLiteral("test.ini"))
    {
        QString out = QStringLiteral("untouched");
        const int n = GetPrivateProfileString(section, key, QStringLiteral(" "), out, size, file);
        EXPECT_EQ(n, out.size());
        return out;
    }
};

struct ReadCase
{
    const char* file;
    const char* section;
    const char* key;
    int size;
    const char* expected;
};

} // namespace

TEST_F(ProfileTest, ReadsWithTheRulesOfTheProfileFunctions)
{
    const ReadCase cases[] = {
        // Sections and keys without regard to case, blanks trimmed.
        {"[Users]\r\nNetwork=1\r\n", "USERS", "network", 4096, "1"},
        {"[ users ]\n  Path  =  D:\\  \n", "USERS", "Path", 4096, "D:\\"},
        // One matched pair of quotes comes off; unmatched quotes stay.
        {"[s]\nk=\"a b \"\n", "s", "k", 4096, "a b "},
        {"[s]\nk='x'\n", "s", "k", 4096, "x"},
        {"[s]\nk=\"x'\n", "s", "k", 4096, "\"x'"},
        {"[s]\nk=\"\"q\"\"\n", "s", "k", 4096, "\"q\""},
        // Present but empty is the empty string, not the default.
        {"[s]\nk=\n", "s", "k", 4096, ""},
        {"[s]\nk=   \n", "s", "k", 4096, ""},
        // Missing key, missing section: the default.
        {"[s]\nother=1\n", "s", "k", 4096, " "},
        {"[t]\nk=1\n", "s", "k", 4096, " "},
        // A key of another section does not count.
        {"[s]\n[t]\nk=1\n", "s", "k", 4096, " "},
        // The first of two equal keys wins; '=' inside the value stays.
        {"[s]\nk=1\nK=2\n", "s", "k", 4096, "1"},
        {"[s]\nk=a=b\n", "s", "k", 4096, "a=b"},
        // Comments and lines without '=' are not keys.
        {"[s]\n;k=1\nk\nk=2\n", "s", "k", 4096, "2"},
        // LF, CR LF and CR alike; no newline at the end.
        {"[s]\r\nk=v", "s", "k", 4096, "v"},
        {"[s]\rk=v\rk2=v2\r", "s", "k", 4096, "v"},
        {"[s]\rk=v\rk2=v2\r", "s", "k2", 4096, "v2"},
        {"[s]\rk=v\r[t]\rk=w", "t", "k", 4096, "w"},
        // Cut to the buffer: size - 1 characters.
        {"[s]\nk=abcdef\n", "s", "k", 4, "abc"},
        {"[s]\nk=abcdef\n", "s", "k", 1, ""},
    };
    for (const ReadCase& c : cases) {
        writeFile(ini(), c.file);
        EXPECT_EQ(read(QString::fromLatin1(c.section), QString::fromLatin1(c.key), c.size),
                  QString::fromLatin1(c.expected))
            << "file: " << c.file << " key: " << c.section << "/" << c.key;
    }
}

TEST_F(ProfileTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral(" "));
    EXPECT_EQ(
        read(QStringLiteral("s"), QStringLiteral("k"), 4096, QStringLiteral("C:\\NOWHERE\\x.ini")),
        QStringLiteral(" "));
}

TEST_F(ProfileTest, FileNamesResolveThroughTheDriveTable)
{
    writeFile(windows + QStringLiteral("/Test.INI"), "[s]\nk=bare\n");
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("k"), 4096, QStringLiteral("test.ini")),
              QStringLiteral("bare"));
    EXPECT_EQ(read(QStringLiteral("s"), QStringLiteral("k"), 4096,
                   QStringLiteral("c:\\windows\\TEST.ini")),
              QStringLiteral("bare"));
}

struct WriteCase
{
    const char* before; // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(ProfileTest, WritesChangeOnlyTheirKey)
{
    const WriteCase cases[] = {
        // A new file and section.
        {nullptr, "ADMIN", "Tips", "1", "[ADMIN]\nTips=1\n"},
        // An existing key keeps its spelling, place and neighbours.
        {"; settings\n[users]\nnames=A;\nNetwork=0\n", "USERS", "NAMES", "A;B;",
         "; settings\n[users]\nnames=A;B;\nNetwork=0\n"},
        // A new key goes after the section's last line, before the blank
        // line that separates it from the next section.
        {"[a]\nx=1\n\n[b]\ny=2\n", "A", "z", "3", "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
        // A new section goes at the end, after a blank line.
        {"[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        // Files keep the line end they use: CR LF, or CR alone.
        {"[a]\r\nx=1\r\n", "a", "x", "", "[a]\r\nx=\r\n"},
        {"[s]\rk=v\rk2=v2\r", "s", "k3", "3", "[s]\rk=v\rk2=v2\rk3=3\r"},
        {"[s]\rk=v\rk2=v2\r", "s", "k", "w", "[s]\rk=w\rk2=v2\r"},
        {"[s]\rk=v", "t", "k", "w", "[s]\rk=v\r\r[t]\rk=w\r"},
        // A file without a final newline gets one.
        {"[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},
    };
    for (const WriteCase& c : cases) {
        QFile::remove(ini());
        if (c.before)
            writeFile(ini(), c.before);
        EXPECT_NE(
            WritePrivateProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                      QString::fromLatin1(c.value), QStringLiteral("test.ini")),
            0);
        EXPECT_EQ(readFile(ini()), QByteArray(c.after))
            << "before: " << (c.before ? c.before : "none");
    }
}

TEST_F(ProfileTest, WriteThenReadRoundTrips)
{
    ASSERT_NE(WritePrivateProfileString(QStringLiteral("JOE"), QStringLiteral("Path"),
                                        QStringLiteral("C:\\VARNELLE\\JOE"),
                                        QStringLiteral("test.ini")),
              0);
    EXPECT_EQ(read(QStringLiteral("joe"), QStringLiteral("PATH")),
              QStringLiteral("C:\\VARNELLE\\JOE"));
}

TEST_F(ProfileTest, AWriteRemovesTheTemporariesThatKilledWritesLeft)
{
    auto touch = [&](const QString& name, int ageSeconds) {
        QFile f(windows + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[s]\nk=half");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                  QFileDevice::FileModificationTime));
    };
    touch(QStringLiteral("test.ini.Ab3xQ9"), 3600); // a write killed an hour ago
    touch(QStringLiteral("test.ini.Fresh1"), 0);    // one that may still be running
    touch(QStringLiteral("test.ini.bak"), 3600);    // not a write's temporary
    touch(QStringLiteral("other.ini.Ab3xQ9"), 3600);
    ASSERT_NE(WritePrivateProfileString(QStringLiteral("s"), QStringLiteral("k"),
                                        QStringLiteral("v"), QStringLiteral("test.ini")),
              0);
    QStringList left = QDir(windows).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left,
              (QStringList{"other.ini.Ab3xQ9", "test.ini", "test.ini.Fresh1", "test.ini.bak"}));
}

TEST_F(ProfileTest, FailedWriteReportsFailureAndKeepsTheFile)
{
    // A drive the table does not know cannot be written.
    EXPECT_EQ(WritePrivateProfileString(QStringLiteral("s"), QStringLiteral("k"),
                                        QStringLiteral("v"), QStringLiteral("Q:\\x.ini")),
              0);
    // A disk that fails at any step of the write leaves the old file as it
    // was, nothing beside it, and says what the system said.
    writeFile(ini(), "[s]\nk=old\n");
    for (const auto step : {sheet::WriteStep::Open, sheet::WriteStep::Write,
                            sheet::WriteStep::Flush, sheet::WriteStep::Sync,
                            sheet::WriteStep::Replace}) {
        SCOPED_TRACE(int(step));
        sheet::setWriteFault([step](const QString&, sheet::WriteStep now) {
            return now == step ? QStringLiteral("No space left on device") : QString();
        });
        const int ok = WritePrivateProfileString(QStringLiteral("s"), QStringLiteral("k"),
                                                 QStringLiteral("new"), QStringLiteral("test.ini"));
        sheet::setWriteFault(nullptr);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(platform::LastProfileWriteError(), "No space left on device");
        EXPECT_EQ(readFile(ini()), QByteArray("[s]\nk=old\n"));
        EXPECT_EQ(QDir(windows).entryList(QDir::Files), QStringList("test.ini"));
    }
    // The next write that works clears the reason.
    EXPECT_NE(WritePrivateProfileString(QStringLiteral("s"), QStringLiteral("k"),
                                        QStringLiteral("new"), QStringLiteral("test.ini")),
              0);
    EXPECT_EQ(platform::LastProfileWriteError(), "");
    EXPECT_EQ(readFile(ini()), QByteArray("[s]\nk=new\n"));
}

// A real full disk: the write is buffered, so only its flush meets the
// full disk, and the file that was there must stay whole.
TEST_F(ProfileTest, AFullDiskLeavesTheOldFileWhole)
{
    const QString disk = SmallDisk::enter(64);
    if (disk.isEmpty())
        return;
    // The Windows directory is on the small disk.
    windows = disk;
    qputenv("VARNELLE_WINDOWS", disk.toUtf8());
    platform::dos::reset();
    QByteArray old = "[USERS]\nNames=";
    for (int i = 0; i < 40; ++i)
        old += "USER" + QByteArray::number(i) + ';';
    old += "\n";
    for (int i = 0; i < 40; ++i)
        old += "[USER" + QByteArray::number(i) + "]\nPath=C:\\VARNELLE\\User" +
               QByteArray::number(i) + "\nSave=1\n";
    writeFile(ini(), old);
    SmallDisk::fill(disk);
    EXPECT_EQ(WritePrivateProfileString(QStringLiteral("USER7"), QStringLiteral("Storyboard"),
                                        QStringLiteral("m2_sb110"), QStringLiteral("test.ini")),
              0);
    EXPECT_EQ(platform::LastProfileWriteError(), "No space left on device");
    EXPECT_EQ(readFile(ini()), old);
    EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList({"filler", "test.ini"}));
}
