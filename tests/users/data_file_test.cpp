#include "app/sounds.h"
#include "platform/trace.h"
#include "sheet/whole_file.h"
#include "users/data_file.h"
#include "users/frm_save_opt.h"
#include "users/users_fixture.h"

#include <QAccessible>

using namespace app;
using namespace users;

namespace {

struct DataFileTest : UsersTest
{
    platform::Spreadsheet ss;
    QString anna;

    void SetUp() override
    {
        UsersTest::SetUp();
        anna = programChild("Anna");
        QDir().mkpath(anna);
        writeIni("[ANNA]\nPath=C:\\VARNELLE\\Anna\nStoryboard=m0_sb000\nSound=1\nTips=1\n");
        strUserName = "ANNA";
        ss.setText(1, 2, "1500");
    }
    // A user who keeps the figures in mode on the machine.
    void signedIn(int mode)
    {
        SetUpDataFile("Anna", mode);
        ASSERT_TRUE(boxes.isEmpty());
    }
    // The workbook as the control would read it back, or "" when missing.
    QString cellB1(const QString& hostPath)
    {
        platform::Spreadsheet back;
        return back.read(hostPath) == 0 ? back.text(1, 2) : QStringLiteral("<unreadable>");
    }
    // Opens the options window, lets act choose, and returns.
    void options(std::function<void(frmSaveOpt&)> act, bool* saved = nullptr)
    {
        script.on("frmSaveOpt", [act](platform::Form& f) { act(static_cast<frmSaveOpt&>(f)); });
        OptionsHooks hooks;
        hooks.saveProfile = [this, saved] {
            if (saved)
                *saved = true;
            return SaveProfile("m4_sb200", ss);
        };
        OptionsFlow(hooks);
        EXPECT_TRUE(script.done());
    }
};

} // namespace

TEST_F(DataFileTest, EachModeWritesItsKeysAndPutsTheTemplateInPlace)
{
    const struct
    {
        int mode;
        const char* file;
        const char* save;
        const char* host;
    } cases[] = {
        {0, "C:\\VARNELLE\\Anna\\varnelle.vts", "1", "Anna/varnelle.vts"},
        {1, "A:\\Anna.vts", "1", "floppy/Anna.vts"},
        {2, "C:\\VARNELLE\\Anna\\varnelle.vts", "0", "Anna/varnelle.vts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QFile::remove(programChild("Anna/varnelle.vts"));
        QFile::remove(floppy + "/Anna.vts");
        signedIn(c.mode);
        EXPECT_EQ(setting("ANNA", "File"), c.file);
        EXPECT_EQ(setting("ANNA", "Save"), c.save);
        EXPECT_EQ(strDataFile, c.file);
        EXPECT_EQ(bSaveData, c.mode != 2);
        const QString host =
            QString(c.host).startsWith("floppy") ? root.filePath(c.host) : programChild(c.host);
        EXPECT_EQ(readFile(host), templateBytes);
        EXPECT_EQ(platform::screenMousePointer(), 0);
    }
}

TEST_F(DataFileTest, NoFloppyGivesTheErrorsOwnDescriptionAndTheSignInGoesOn)
{
    QDir(floppy).removeRecursively();
    script.answer(0);
    SetUpDataFile("Anna", kSaveFloppy);
    EXPECT_EQ(script.messages, QStringList("Varnelle|Disk not ready in A: (the folder " +
                                           QDir::toNativeSeparators(QDir::cleanPath(floppy)) + ")"))
        << "the message says which folder stands for the disk";
    EXPECT_EQ(setting("ANNA", "File"), "A:\\Anna.vts");
    EXPECT_EQ(setting("ANNA", "Save"), "1");
    EXPECT_TRUE(bSaveData);
}

TEST_F(DataFileTest, GetDataFileOffersTheTemplateWhenTheWorkbookIsMissing)
{
    signedIn(kSaveFloppy);
    EXPECT_EQ(GetDataFile(), "A:\\Anna.vts");
    // The disk is out at the next start.
    QDir(floppy).removeRecursively();
    script.answer(0);
    EXPECT_EQ(GetDataFile(), "C:\\VARNELLE\\Admin\\varnelle.vts");
    EXPECT_EQ(script.messages,
              QStringList("Varnelle|The A:\\Anna.vts file that contains your data couldn't "
                          "be opened from A: (the folder " +
                          QDir::toNativeSeparators(QDir::cleanPath(floppy)) +
                          "). Would you like Varnelle to supply you with an empty set of "
                          "data?"));
    EXPECT_EQ(strDataFile, "A:\\Anna.vts") << "the next save tries the floppy again";
    // The empty figures open; the next save tries the floppy and asks.
    script.answer(0);
    OpenDataFile(ss);
    EXPECT_EQ(ss.text(1, 1), "Goal");
    script.answer(1);
    EXPECT_FALSE(SaveProfile("m1_sb100", ss));
    EXPECT_TRUE(script.messages.last().startsWith(
        "Varnelle|The file A:\\Anna.vts containing your information couldn't be saved to "
        "A: (the folder " +
        QDir::toNativeSeparators(QDir::cleanPath(floppy)) + ")."));
    // No: the program ends.
    script.answer(1);
    EXPECT_TRUE(ends([] { GetDataFile(); }));
}

TEST_F(DataFileTest, AnEmptySetThatCannotBeReadEndsTheProgramWithItsMessage)
{
    signedIn(kSaveHardDisk);
    QFile::remove(programChild("Anna/varnelle.vts"));
    writeFile(program + "/Admin/varnelle.vts", "not a workbook");
    script.answer(0);
    EXPECT_TRUE(ends([this] { OpenDataFile(ss); }));
    EXPECT_EQ(boxes, QStringList("Varnelle|The required file C:\\VARNELLE\\Admin\\varnelle.vts "
                                 "couldn't be opened. The application cannot run without this "
                                 "file and will now end."));
}

// A workbook that does not read keeps its owner in: the copy of the save
// before, or an empty set, after hearing why; the damaged file is never
// overwritten.
TEST_F(DataFileTest, ADamagedWorkbookOffersTheBackupThenAnEmptySetAndIsKept)
{
    signedIn(kSaveHardDisk);
    const QString book = programChild("Anna/varnelle.vts");
    ss.setText(1, 2, "100");
    ASSERT_TRUE(SaveProfile("m1_sb100", ss));
    ss.setText(1, 2, "200");
    ASSERT_TRUE(SaveProfile("m1_sb100", ss));
    EXPECT_EQ(cellB1(book + ".bak"), "100") << "the save before is kept";
    QByteArray damaged = readFile(book);
    damaged[damaged.size() - 3] = char(damaged[damaged.size() - 3] ^ 0x55);
    writeFile(book, damaged);
    const QString why = "Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts that contains your "
                        "data couldn't be read: the file is damaged (checksum mismatch).";

    // Yes to the backup: its figures.
    script.answer(0);
    platform::Spreadsheet opened;
    OpenDataFile(opened);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages[0].startsWith(why)) << script.messages[0].toStdString();
    EXPECT_TRUE(script.messages[0].endsWith("Varnelle keeps it as it is. Would you like to open "
                                            "the copy from your previous save?"));
    EXPECT_EQ(opened.text(1, 2), "100");
    EXPECT_EQ(readFile(book), damaged);

    // No to the backup: the empty set, after a second question.
    script.messages.clear();
    script.answer(1).answer(0);
    platform::Spreadsheet empty;
    OpenDataFile(empty);
    EXPECT_EQ(script.messages.size(), 2);
    EXPECT_EQ(empty.text(1, 1), "Goal");
    EXPECT_EQ(empty.text(1, 2), "");

    // The next save keeps the damaged file beside the new one, and leaves
    // the last good backup as it was.
    opened.setText(1, 2, "300");
    ASSERT_TRUE(SaveProfile("m1_sb100", opened));
    EXPECT_EQ(cellB1(book), "300");
    EXPECT_EQ(readFile(book + ".damaged"), damaged);
    EXPECT_EQ(cellB1(book + ".bak"), "100");
    opened.setText(1, 2, "400");
    ASSERT_TRUE(SaveProfile("m1_sb100", opened));
    EXPECT_EQ(cellB1(book + ".bak"), "300");
    EXPECT_EQ(readFile(book + ".damaged"), damaged);

    // No backup: only the empty set is offered; No ends the program.
    QFile::remove(book + ".bak");
    writeFile(book, "not a workbook");
    script.messages.clear();
    script.answer(1);
    EXPECT_TRUE(ends([&] { OpenDataFile(empty); }));
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages[0].startsWith(
        "Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts that contains your data couldn't be "
        "read: not a workbook file."));
    EXPECT_TRUE(script.messages[0].endsWith("supply you with an empty set of data?"));
    EXPECT_EQ(readFile(book), "not a workbook");
    // A second damaged file does not take the first one's place.
    ASSERT_TRUE(SaveProfile("m1_sb100", opened));
    EXPECT_EQ(readFile(book + ".damaged"), damaged);
    EXPECT_EQ(readFile(book + ".damaged2"), "not a workbook");
}

// A floppy that was out at the start and is back at the save: its
// workbook is replaced only when the user says so, and both are kept.
TEST_F(DataFileTest, AWorkbookThatTurnedUpIsReplacedOnlyWhenTheUserSaysSo)
{
    signedIn(kSaveFloppy);
    const QString onDisk = floppy + "/Anna.vts";
    platform::Spreadsheet saved;
    saved.setText(1, 2, "saved figures");
    ASSERT_EQ(saved.write(onDisk), 0);
    const QByteArray savedBytes = readFile(onDisk);
    const QString question = "Varnelle|The file A:\\Anna.vts couldn't be opened at the start "
                             "and is there now.";
    for (const int button : {0, 1}) {
        SCOPED_TRACE(button);
        QFile::remove(onDisk + ".bak");
        QFile::remove(floppy + "/Anna.new.vts");
        writeFile(onDisk, savedBytes);
        strMissingDataFile.clear();
        strSaveBeside.clear();
        script.messages.clear();
        // The disk is out: the empty set is supplied.
        QDir(floppy).rename(floppy, floppy + ".out");
        script.answer(0);
        platform::Spreadsheet figures;
        OpenDataFile(figures);
        // The disk is back, and the user typed a figure.
        QDir().rename(floppy + ".out", floppy);
        figures.setText(1, 2, "new figure");
        script.answer(button);
        ASSERT_TRUE(SaveProfile("m1_sb100", figures));
        ASSERT_EQ(script.messages.size(), 2);
        EXPECT_TRUE(script.messages[1].startsWith(question)) << script.messages[1].toStdString();
        if (button == 0) {
            EXPECT_TRUE(script.messages[1].contains("Yes keeps that file as A:\\Anna.vts.bak;"));
            EXPECT_EQ(cellB1(onDisk), "new figure");
            EXPECT_EQ(readFile(onDisk + ".bak"), savedBytes);
        } else {
            EXPECT_TRUE(script.messages[1].contains("saves yours as A:\\Anna.new.vts."));
            EXPECT_EQ(readFile(onDisk), savedBytes);
            EXPECT_EQ(cellB1(floppy + "/Anna.new.vts"), "new figure");
        }
        // Asked once: the next save goes where the answer said.
        figures.setText(1, 2, "later figure");
        ASSERT_TRUE(SaveProfile("m1_sb100", figures));
        EXPECT_EQ(script.messages.size(), 2);
        EXPECT_EQ(cellB1(button == 0 ? onDisk : floppy + "/Anna.new.vts"), "later figure");
        if (button == 1) {
            EXPECT_EQ(readFile(onDisk), savedBytes);
        }
    }
}

// Two users keep their figures on the one floppy drive: each has a file
// of their own, and the set-up never replaces a file on the disk.
TEST_F(DataFileTest, FloppyUsersEachKeepTheirOwnFile)
{
    signedIn(kSaveFloppy);
    ASSERT_TRUE(SaveProfile("m1_sb100", ss));
    const QByteArray annasFile = readFile(floppy + "/Anna.vts");
    QDir().mkpath(programChild("Bob"));
    WriteSetting("BOB", "Path", "C:\\VARNELLE\\Bob");
    strUserName = "BOB";
    SetUpDataFile("Bob", kSaveFloppy);
    EXPECT_EQ(setting("BOB", "File"), "A:\\Bob.vts");
    EXPECT_EQ(readFile(floppy + "/Bob.vts"), templateBytes);
    EXPECT_EQ(readFile(floppy + "/Anna.vts"), annasFile);
    // A file of the user's name on the disk already is kept and used.
    script.answer(0);
    strUserName = "ANNA";
    SetUpDataFile("Anna", kSaveFloppy);
    EXPECT_EQ(script.messages,
              QStringList("Varnelle|The disk in drive A: already holds the file A:\\Anna.vts. "
                          "Varnelle leaves it as it is and keeps your information in it."));
    EXPECT_EQ(readFile(floppy + "/Anna.vts"), annasFile);
    EXPECT_EQ(setting("ANNA", "File"), "A:\\Anna.vts");
    // A user of the old shared name keeps it when the floppy is chosen again.
    strDataFile = "A:\\varnelle.vts";
    ApplySaveMode(kSaveFloppy);
    EXPECT_EQ(setting("ANNA", "File"), "A:\\varnelle.vts");
}

TEST_F(DataFileTest, TheEmptyWorkbookIsNeverSavedInto)
{
    // The title's own copy is the one offered, and a profile that points
    // at the program folder's copy cannot write into it.
    writeFile(home + "/Admin/varnelle.vts", templateBytes);
    EXPECT_EQ(TemplateFile(), "D:\\Admin\\varnelle.vts");
    signedIn(kSaveHardDisk);
    WriteSetting("ANNA", "File", "C:\\VARNELLE\\ADMIN\\varnelle.vts");
    script.answer(0);
    EXPECT_TRUE(SaveProfile("m1_sb100", ss));
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages[0].contains("couldn't be saved"));
    EXPECT_EQ(readFile(program + "/Admin/varnelle.vts"), templateBytes);
}

// The disk fails under the save: the question is asked, and the workbook
// and its backup are as they were.
TEST_F(DataFileTest, AFailedWorkbookWriteLeavesTheOldFilesWhole)
{
    signedIn(kSaveHardDisk);
    const QString book = programChild("Anna/varnelle.vts");
    ASSERT_TRUE(SaveProfile("m1_sb100", ss));
    ss.setText(1, 2, "2000");
    ASSERT_TRUE(SaveProfile("m1_sb100", ss));
    const QByteArray before = readFile(book);
    for (const auto step : {sheet::WriteStep::Flush, sheet::WriteStep::Sync,
                            sheet::WriteStep::Replace}) {
        SCOPED_TRACE(int(step));
        sheet::setWriteFault([step](const QString& path, sheet::WriteStep now) {
            return path.endsWith("varnelle.vts") && now == step
                       ? QStringLiteral("No space left on device")
                       : QString();
        });
        ss.setText(1, 2, "3000");
        script.messages.clear();
        script.answer(1);
        EXPECT_FALSE(SaveProfile("m1_sb100", ss));
        sheet::setWriteFault(nullptr);
        EXPECT_EQ(script.messages,
                  QStringList("Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts containing your "
                              "information couldn't be saved. Proceed to exit Varnelle?"));
        EXPECT_EQ(readFile(book), before);
        EXPECT_EQ(readFile(book + ".bak"), before) << "the backup is the file in place";
    }
}

TEST_F(DataFileTest, SaveProfileWritesTheResumePointAndTheWorkbookWhenSavingIsOn)
{
    signedIn(kSaveHardDisk);
    ASSERT_TRUE(SaveProfile("m3_sb130", ss));
    EXPECT_EQ(setting("ANNA", "Storyboard"), "m3_sb130");
    EXPECT_EQ(cellB1(programChild("Anna/varnelle.vts")), "1500");
    // A File of blanks only is not written to.
    writeIni(ini() + "");
    WriteSetting("ANNA", "File", "   ");
    ss.setText(1, 2, "99");
    ASSERT_TRUE(SaveProfile("m3_sb140", ss));
    EXPECT_EQ(cellB1(programChild("Anna/varnelle.vts")), "1500");
}

TEST_F(DataFileTest, FailedWritesAskWhetherToLeaveAnyway)
{
    signedIn(kSaveHardDisk);
    // The workbook's folder has gone: the save fails and asks.
    WriteSetting("ANNA", "File", "C:\\VARNELLE\\Gone\\varnelle.vts");
    script.answer(1);
    EXPECT_FALSE(SaveProfile("m1_sb100", ss)) << "No stays in the program";
    script.answer(0);
    EXPECT_TRUE(SaveProfile("m1_sb100", ss)) << "Yes leaves";
    EXPECT_EQ(script.messages.size(), 2);
    EXPECT_EQ(script.messages[0],
              "Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts containing your information "
              "couldn't be saved. Proceed to exit Varnelle?");

    // The settings file cannot be written: the profile question comes first.
    QFile::remove(iniPath());
    QDir().mkpath(iniPath());
    script.messages.clear();
    script.answer(1);
    EXPECT_FALSE(SaveProfile("m1_sb100", ss));
    EXPECT_EQ(script.messages,
              QStringList("Varnelle|Your profile couldn't be updated. Proceed to exit Varnelle?"));
    script.answer(0);
    EXPECT_TRUE(SaveProfile("m1_sb100", ss));
}

TEST_F(DataFileTest, ExitAsksFirstAndInModeTwoWritesNothing)
{
    signedIn(kSaveNothing);
    const QByteArray settings = ini();
    const QByteArray workbook = readFile(programChild("Anna/varnelle.vts"));
    script.answer(1);
    EXPECT_FALSE(ExitRule("m2_sb120", ss)) << "No keeps the program running";
    EXPECT_EQ(script.messages, QStringList("Varnelle|Are you sure you want to exit Varnelle?"));
    frmGrMsgBox& box = platform::Forms::get<frmGrMsgBox>();
    EXPECT_EQ(box.defaultButton(), 1) << "No is the default";
    script.answer(0);
    EXPECT_TRUE(ExitRule("m2_sb120", ss));
    EXPECT_EQ(ini(), settings) << "not even the resume point";
    EXPECT_EQ(readFile(programChild("Anna/varnelle.vts")), workbook);

    // Saving on: Yes writes both.
    ApplySaveMode(kSaveHardDisk);
    script.answer(0);
    EXPECT_TRUE(ExitRule("m2_sb120", ss));
    EXPECT_EQ(setting("ANNA", "Storyboard"), "m2_sb120");
    EXPECT_EQ(cellB1(programChild("Anna/varnelle.vts")), "1500");
}

TEST_F(DataFileTest, CurrentModeIsDerivedFromTheState)
{
    bSaveData = false;
    strDataFile = "A:\\varnelle.vts";
    EXPECT_EQ(CurrentSaveMode(), 2);
    bSaveData = true;
    EXPECT_EQ(CurrentSaveMode(), 1);
    strDataFile = "C:\\VARNELLE\\Anna\\varnelle.vts";
    EXPECT_EQ(CurrentSaveMode(), 0);
}

TEST_F(DataFileTest, FloppyToHardDiskWritesNothingUntilExit)
{
    signedIn(kSaveFloppy);
    QFile::remove(programChild("Anna/varnelle.vts"));
    const QByteArray onFloppy = readFile(floppy + "/Anna.vts");
    options([](frmSaveOpt& o) {
        EXPECT_EQ(o.SaveMode(), 1);
        QTest::mouseClick(o.m_modes->lblSaveMode[0], Qt::LeftButton);
        QTest::mouseClick(o.picButton[0], Qt::LeftButton);
    });
    EXPECT_EQ(setting("ANNA", "File"), "C:\\VARNELLE\\Anna\\varnelle.vts");
    EXPECT_EQ(strDataFile, "C:\\VARNELLE\\Anna\\varnelle.vts");
    EXPECT_FALSE(QFileInfo::exists(programChild("Anna/varnelle.vts"))) << "nothing copied";
    EXPECT_EQ(readFile(floppy + "/Anna.vts"), onFloppy);
    // At exit the workbook goes into the user's folder.
    script.answer(0);
    EXPECT_TRUE(ExitRule("m1_sb110", ss));
    EXPECT_EQ(cellB1(programChild("Anna/varnelle.vts")), "1500");
    EXPECT_EQ(readFile(floppy + "/Anna.vts"), onFloppy);
}

TEST_F(DataFileTest, SaveNowAppliesTheModeAndSavesAndCancelKeepsWhatItDid)
{
    signedIn(kSaveFloppy);
    bShowTips = true;
    bool saved = false;
    options(
        [](frmSaveOpt& o) {
            QTest::mouseClick(o.m_modes->picSaveMode[0], Qt::LeftButton);
            QTest::mouseClick(o.m_tips->lbl[1], Qt::LeftButton);
            QTest::mouseClick(o.imgSave, Qt::LeftButton);
            EXPECT_TRUE(o.isVisible()) << "the window stays open";
            QTest::mouseClick(o.picButton[1], Qt::LeftButton);
        },
        &saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(setting("ANNA", "File"), "C:\\VARNELLE\\Anna\\varnelle.vts");
    EXPECT_EQ(setting("ANNA", "Storyboard"), "m4_sb200");
    EXPECT_EQ(cellB1(programChild("Anna/varnelle.vts")), "1500");
    // Cancel: the tips choice was not applied.
    EXPECT_TRUE(bShowTips);
    EXPECT_EQ(setting("ANNA", "Tips"), "1");
}

TEST_F(DataFileTest, OptionsShowTheStateAndApplyOnlyOnOk)
{
    signedIn(kSaveHardDisk);
    bShowTips = true;
    bPlaySounds = true;
    const QByteArray before = ini();
    // Twice without OK: nothing changes.
    for (int i = 0; i < 2; ++i)
        options([](frmSaveOpt& o) {
            EXPECT_EQ(o.SaveMode(), 0);
            EXPECT_TRUE(o.ShowTips());
            EXPECT_TRUE(o.PlaySounds());
            o.setSaveMode(2);
            o.setShowTips(false);
            o.setPlaySounds(false);
            QTest::keyRelease(&o, Qt::Key_Escape);
        });
    EXPECT_EQ(ini(), before);
    EXPECT_TRUE(bSaveData && bShowTips && bPlaySounds);
    EXPECT_TRUE(platform::Forms::ifLoaded<frmSaveOpt>()) << "hidden, not unloaded";

    // Floppy with OK, then reopened: the floppy is chosen.
    options([](frmSaveOpt& o) {
        o.setSaveMode(1);
        QTest::keyRelease(&o, Qt::Key_Return);
    });
    EXPECT_EQ(strDataFile, "A:\\Anna.vts");
    options([](frmSaveOpt& o) {
        EXPECT_EQ(o.SaveMode(), 1);
        EXPECT_TRUE(
            QAccessible::queryAccessibleInterface(o.m_modes->picSaveMode[1])->state().checked);
        o.ExitDialog(2);
    });

    // Sounds off stops the background sound; tips off is written.
    bSoundLooping = true;
    options([](frmSaveOpt& o) {
        o.setShowTips(false);
        o.setPlaySounds(false);
        o.ExitDialog(1);
    });
    EXPECT_FALSE(bPlaySounds);
    EXPECT_FALSE(bSoundLooping) << "the background sound was stopped";
    EXPECT_EQ(setting("ANNA", "Sound"), "0");
    EXPECT_FALSE(bShowTips);
    EXPECT_EQ(setting("ANNA", "Tips"), "0");
    // Sounds on again follow the wave device.
    bWaveDevice = false;
    options([](frmSaveOpt& o) {
        o.setPlaySounds(true);
        o.ExitDialog(1);
    });
    EXPECT_FALSE(bPlaySounds);
    EXPECT_EQ(setting("ANNA", "Sound"), "1");
}

TEST_F(DataFileTest, OptionsWindowNamesItsButtonsAndChoices)
{
    frmSaveOpt& o = platform::Forms::get<frmSaveOpt>();
    const auto name = [](QObject* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(o.picButton[0]), "OK");
    EXPECT_EQ(name(o.picButton[1]), "Cancel");
    EXPECT_EQ(name(o.imgSave), "Save Now");
    QStringList choices;
    for (auto* p : o.m_modes->picSaveMode)
        choices << name(p);
    for (auto* p : o.m_tips->pic)
        choices << name(p);
    for (auto* p : o.m_sounds->pic)
        choices << name(p);
    EXPECT_EQ(choices,
              QStringList({"Save to hard drive.", "Save to floppy drive (A:)",
                           "Don't save my information.", "Show", "Hide", "Play", "Don't Play"}));
}

TEST_F(DataFileTest, WritesAreTracedWithoutTheirValues)
{
    // The trace file is opened once per process, so this runs in a child,
    // which runs the test again from its start and keeps the parent's file.
    if (qEnvironmentVariableIsEmpty("VARNELLE_TRACE"))
        qputenv("VARNELLE_TRACE", root.filePath("trace.log").toUtf8());
    const QString log = qEnvironmentVariable("VARNELLE_TRACE");
    EXPECT_EXIT(
        {
            signedIn(kSaveHardDisk);
            SaveProfile("m1_sb100", ss);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    qunsetenv("VARNELLE_TRACE");
    QStringList words;
    for (const QByteArray& line : readFile(log).split('\n'))
        if (!line.isEmpty())
            words << QString::fromUtf8(line.left(line.lastIndexOf(" @")));
    EXPECT_EQ(words, QStringList({"copy C:\\VARNELLE\\Anna\\varnelle.vts", "setting ANNA File",
                                  "setting ANNA Save", "setting ANNA Storyboard",
                                  "save C:\\VARNELLE\\Anna\\varnelle.vts"}));
}
