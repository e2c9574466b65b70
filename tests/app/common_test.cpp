#include "app/common.h"
#include "app/sounds.h"
#include "controls/frm_gr_msg_box.h"
#include "fixtures/program_env.h"
#include "fixtures/trace_log.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/media_backend.h"

#include <QTest>
#include <QTimer>

using namespace app;
using namespace Qt::StringLiterals;

namespace {
struct CommonTest : ProgramTest
{
};

class Named : public platform::Form
{
public:
    explicit Named(const QString& name, QStringList* log, bool exitInUnload = false)
        : Form(name), m_log(log), m_exit(exitInUnload)
    {
    }

protected:
    void Form_Unload(int&) override
    {
        *m_log << Name();
        if (m_exit)
            ExitProgram();
    }

private:
    QStringList* m_log;
    bool m_exit;
};
} // namespace

TEST_F(CommonTest, SettingsReadAndWriteVarnelleIni)
{
    EXPECT_EQ(WindowsDirectory(), QStringLiteral("C:\\WINDOWS\\"));
    // Missing file: one space for every key.
    EXPECT_EQ(ReadSetting("USERS", "Network"), QStringLiteral(" "));
    ASSERT_TRUE(WriteSetting("JOE", "Tips", "1"));
    EXPECT_TRUE(QFileInfo::exists(windows + "/varnelle.INI") ||
                QFileInfo::exists(windows + "/varnelle.ini"));
    EXPECT_EQ(ReadSetting("joe", "TIPS"), QStringLiteral("1"));
    EXPECT_EQ(ReadSetting("JOE", "Sound"), QStringLiteral(" "));
    ASSERT_TRUE(WriteSetting("JOE", "Search", ""));
    EXPECT_EQ(ReadSetting("JOE", "Search"), QString());
}

TEST_F(CommonTest, ReadSettingFindsTheFileWhateverItsCase)
{
    writeFile(windows + "/VARNELLE.INI", "[PATH]\nPath=D:\\\n");
    EXPECT_EQ(ReadSetting("PATH", "Path"), QStringLiteral("D:\\"));
    // Writes go to the same file, not to a second one of other case.
    ASSERT_TRUE(WriteSetting("ADMIN", "Tips", "0"));
    EXPECT_EQ(QDir(windows).entryList({"*.ini", "*.INI"}, QDir::Files).size(), 1);
}

TEST_F(CommonTest, RemoveCharacter)
{
    const struct
    {
        const char *text, *ch, *expected;
    } cases[] = {
        {"a;b;;c", ";", "abc"}, {"  ab  c ", " ", "abc"}, {"  no match  ", ";", "no match"},
        {" a ; b ", ";", "ab"}, {"aXbxc", "x", "aXbc"}, // the search is exact
        {"", ";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveCharacter(c.text, c.ch), QString::fromLatin1(c.expected)) << c.text;
}

TEST_F(CommonTest, UniqueDirectoryKeepsTheNameLength)
{
    const QString base = "C:\\VARNELLE\\ABCDEFGH";
    QString free = "C:\\VARNELLE\\FREE";
    EXPECT_EQ(UniqueDirectory(free), QStringLiteral("C:\\VARNELLE\\FREE"));
    EXPECT_FALSE(platform::dos::directoryExists(free)); // nothing is created

    ASSERT_TRUE(platform::dos::MkDir(base));
    QString dir = base;
    EXPECT_EQ(UniqueDirectory(dir), QStringLiteral("C:\\VARNELLE\\ABCDEFG1"));
    EXPECT_EQ(dir, QStringLiteral("C:\\VARNELLE\\ABCDEFG1"));
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(platform::dos::MkDir("C:\\VARNELLE\\ABCDEFG" + QString::number(i)));
    dir = base;
    EXPECT_EQ(UniqueDirectory(dir), QStringLiteral("C:\\VARNELLE\\ABCDEF10"));
    for (int i = 10; i <= 99; ++i)
        ASSERT_TRUE(platform::dos::MkDir("C:\\VARNELLE\\ABCDEF" + QString::number(i)));
    dir = base;
    EXPECT_EQ(UniqueDirectory(dir), QStringLiteral("C:\\VARNELLE\\ABCDE100"));

    // The counter takes the place of whole characters, never of half of
    // one nor of the folder above a short name.
    ASSERT_TRUE(platform::dos::MkDir(u"C:\\VARNELLE\\Melanie🌸"_s));
    dir = u"C:\\VARNELLE\\Melanie🌸"_s;
    EXPECT_EQ(UniqueDirectory(dir), QStringLiteral("C:\\VARNELLE\\Melanie1"));
    ASSERT_TRUE(platform::dos::MkDir(u"C:\\VARNELLE\\Ab"_s));
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(platform::dos::MkDir("C:\\VARNELLE\\A" + QString::number(i)));
    dir = u"C:\\VARNELLE\\Ab"_s;
    EXPECT_EQ(UniqueDirectory(dir), QStringLiteral("C:\\VARNELLE\\10"));
    // A path the caller holds as taken counts as existing.
    dir = u"C:\\VARNELLE\\FREE"_s;
    EXPECT_EQ(UniqueDirectory(dir, [](const QString& p) { return p.endsWith(u"FREE"); }),
              QStringLiteral("C:\\VARNELLE\\FRE1"));
}

TEST_F(CommonTest, LeftCharactersCountsWhatAReaderSees)
{
    EXPECT_EQ(LeftCharacters(u"Melanie🌸x"_s, 8), u"Melanie🌸"_s);
    EXPECT_EQ(LeftCharacters(u"e\u0301e\u0301e"_s, 2), u"e\u0301e\u0301"_s);
    EXPECT_EQ(LeftCharacters(u"👩‍👩‍👧ab"_s, 1), u"👩‍👩‍👧"_s);
    EXPECT_EQ(LeftCharacters(u"abc"_s, 8), u"abc"_s);
    EXPECT_EQ(LeftCharacters(u"abc"_s, 0), QString());
}

TEST_F(CommonTest, HighAndLowWords)
{
    EXPECT_EQ(LowWord(0x00030002), 2);
    EXPECT_EQ(HighWord(0x00030002), 3);
    EXPECT_EQ(LowWord(32767), 32767);
    // Words above 32767 give their two's-complement value.
    EXPECT_EQ(LowWord(0x0000FFFF), -1);
    EXPECT_EQ(HighWord(int32_t(0x80000000u)), -32768);
    EXPECT_EQ(PointerToString("abc"), QStringLiteral("abc"));
    EXPECT_EQ(PointerToString(nullptr), QString());
}

TEST_F(CommonTest, CentreWindowUsesTheOuterSizeInTwips)
{
    auto* f = new Named("frmX", nullptr);
    f->Move(0, 0, 6705, 4185);
    CentreWindow(*f);
    EXPECT_EQ(f->Left(), (platform::ScreenWidth() - 6705) / 2);
    EXPECT_EQ(f->Top(), (platform::ScreenHeight() - 4185) / 2);
    delete f;
}

TEST_F(CommonTest, ExitProgramUnloadsListedWindowsLastLoadedFirst)
{
    QStringList log;
    for (const char* name :
         {"frmSplash", "frmPresentation", "frmQuickStart", "frmMain", "frmGrMsgBox", "frmTip"})
        platform::Forms::Load(*new Named(name, &log, QString::fromLatin1(name) == u"frmMain"));
    TraceLog trace({"unload", "end"});
    EXPECT_THROW(ExitProgram(), ProgramEnded);
    // frmMain's unload handler enters ExitProgram again: the inner walk
    // finishes the rest, and no window is unloaded twice.
    EXPECT_EQ(log, (QStringList{"frmTip", "frmGrMsgBox", "frmMain", "frmQuickStart", "frmSplash"}));
    // The trace has every window the end takes down, frmMain too, whose
    // unload the end of the program completes.
    EXPECT_EQ(trace.take(), (QStringList{"unload frmTip", "unload frmGrMsgBox", "unload frmQuickStart",
                                         "unload frmSplash", "unload frmMain", "end 0"}));
    // Left: the window that is not in the list, and frmMain, whose unload
    // was in progress when the program ended.
    ASSERT_EQ(platform::Forms::loaded().size(), 2u);
    EXPECT_EQ(platform::Forms::loaded()[0]->Name(), QStringLiteral("frmPresentation"));
    EXPECT_TRUE(platform::Forms::loaded()[1]->IsUnloading());
    for (platform::Form* f : platform::Forms::loaded())
        delete f;
}

TEST_F(CommonTest, ExitProgramDropsTheNetworkConnection)
{
    writePlatformFile("[shares]\n\\\\S\\V=" + folder("srv").toUtf8() + "\n");
    ASSERT_EQ(platform::WNetAddConnection("\\\\S\\V", "", "F:"), platform::WN_SUCCESS);
    bNetwork = true;
    strHomePath = "F:";
    EXPECT_THROW(ExitProgram(), ProgramEnded);
    EXPECT_EQ(platform::GetDriveType(5), platform::DRIVE_NONE);
}

TEST_F(CommonTest, TheProcessEndsWithTheExitStatusGiven)
{
    // In a child process, with the real end of the program.
    const auto end = [](int status) {
        platform::setEndProgramHandler(nullptr);
        ExitProgram(status);
    };
    EXPECT_EXIT(end(0), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(end(kExitFatal), ::testing::ExitedWithCode(kExitFatal), "");
    EXPECT_NE(kExitFatal, 0);
}

TEST_F(CommonTest, AskMessageUsesTheGraphicalBox)
{
    QTimer::singleShot(0, [] {
        auto* box = platform::Forms::ifLoaded<frmGrMsgBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->lblPrompt->Caption(), QStringLiteral("Leave now?"));
        EXPECT_EQ(box->Caption(), QStringLiteral("Varnelle"));
        QTest::mouseClick(box->picButton[1], Qt::LeftButton);
    });
    EXPECT_EQ(AskMessage("Leave now?", 4 + 32, "Varnelle"), 7);
    // The box stays loaded, hidden, for the next use.
    ASSERT_NE(platform::Forms::ifLoaded<frmGrMsgBox>(), nullptr);
    EXPECT_FALSE(platform::Forms::ifLoaded<frmGrMsgBox>()->isVisible());
}

TEST_F(CommonTest, BackgroundSoundFollowsTheSwitches)
{
    strHomePath = "D:";
    PlayBackgroundSound("D:\\audio\\short.wav");
    EXPECT_FALSE(bSoundLooping); // sounds off
    bPlaySounds = true;
    bNetwork = true;
    PlayBackgroundSound("D:\\audio\\short.wav");
    EXPECT_FALSE(bSoundLooping); // never from the network
    bNetwork = false;
    PlayBackgroundSound("D:\\audio\\short.wav");
    EXPECT_TRUE(bSoundLooping);
    StopBackgroundSound();
    EXPECT_FALSE(bSoundLooping);
    // The simulated back-end reports one wave device.
    EXPECT_TRUE(HasWaveDevice());
}

namespace {
// A 16-bit mono PCM wave of the given length.
QByteArray wave(int ms)
{
    const quint32 rate = 8000, bytes = rate * 2 * quint32(ms) / 1000;
    QByteArray w;
    const auto u32 = [&](quint32 v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    w.append(QByteArray(int(bytes), '\0'));
    return w;
}
} // namespace

TEST_F(CommonTest, ButtonSoundPlaysToItsEndAndClosesItsDevice)
{
    const QString cd = folder("cd");
    writePlatformFile("[drives]\nD=cdrom," + cd.toUtf8() + "\n");
    strHomePath = "D:";
    platform::TestClock clock(0);
    clock.setAutoAdvance(true);
    platform::setClock(&clock);
    QStringList media;
    platform::setMediaObserver([&](const QString& event, const QString&) { media << event; });

    PlayButtonSound(); // no file: the open fails and nothing plays
    EXPECT_FALSE(media.contains("play"));

    writeFile(cd + "/Audio/Button.WAV", wave(120));
    media.clear();
    PlayButtonSound();
    // "wait": the call returns only when the click has ended.
    EXPECT_EQ(clock.now(), 120u);
    EXPECT_EQ(media, (QStringList{"open", "play", "end", "close"}));
    // No device stays open: a second click opens a new one.
    media.clear();
    PlayButtonSound();
    EXPECT_EQ(media, (QStringList{"open", "play", "end", "close"}));

    platform::setMediaObserver(nullptr);
    platform::setClock(nullptr);
}
