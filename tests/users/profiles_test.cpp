#include "users/data_file.h"
#include "users/frm_first_save.h"
#include "users/frm_license.h"
#include "users/frm_login.h"
#include "users/profiles.h"
#include "users/users_fixture.h"
#include "fixtures/small_disk.h"
#include "sheet/whole_file.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace app;

namespace {

struct ProfilesTest : UsersTest
{
    // Agrees to the terms (or not) and picks a save mode (or cancels).
    void newUserWindows(bool agree, int mode)
    {
        script.on("frmLicense", [agree](platform::Form& f) {
            auto& lic = static_cast<frmLicense&>(f);
            EXPECT_TRUE(lic.Agree()) << "I Agree. is marked when the window opens";
            if (!agree)
                QTest::mouseClick(lic.lblAgree[1], Qt::LeftButton);
            QTest::mouseClick(lic.picButton, Qt::LeftButton);
        });
        if (agree)
            script.on("frmFirstSave", [mode](platform::Form& f) {
                auto& fs = static_cast<frmFirstSave&>(f);
                EXPECT_EQ(fs.SaveMode(), 0);
                if (mode < 0) {
                    QTest::mouseClick(fs.picButton[1], Qt::LeftButton);
                    return;
                }
                QTest::mouseClick(fs.m_choice->lblSaveMode[size_t(mode)], Qt::LeftButton);
                QTest::mouseClick(fs.picButton[0], Qt::LeftButton);
            });
    }
    // Signs in a new user through the login window.
    void typeNewUser(const QString& name)
    {
        script.on("frmLogin", [name](platform::Form& f) {
            auto& l = static_cast<frmLogin&>(f);
            l.setNewUser(true);
            l.txtUserName->setText(name);
            QTest::mouseClick(l.picButton[0], Qt::LeftButton);
        });
    }
    void multiUser(const QByteArray& names = " ")
    {
        writeIni("[USERS]\nMultiUser=1\nNames=" + names + "\n[PATH]\nPath=D:\n");
    }
};

} // namespace

TEST_F(ProfilesTest, NewUserAgreesChoosesAModeAndGetsFolderProfileAndWorkbook)
{
    newUserWindows(true, 0);
    users::LoadProfile("Mary Jo.Smith", true);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(setting("USERS", "Names"), "MARY JO.SMITH;");
    const QString section = "MARY JO.SMITH";
    EXPECT_EQ(setting(section, "Path"), "C:\\VARNELLE\\MaryJoSm");
    EXPECT_EQ(setting(section, "Storyboard"), "m0_sb000");
    EXPECT_EQ(setting(section, "Sound"), "1");
    EXPECT_EQ(setting(section, "Tips"), "1");
    EXPECT_EQ(setting(section, "File"), "C:\\VARNELLE\\MaryJoSm\\varnelle.vts");
    EXPECT_EQ(setting(section, "Save"), "1");
    EXPECT_EQ(readFile(programChild("MaryJoSm/varnelle.vts")), templateBytes);
    EXPECT_EQ(strUserName, section);
    EXPECT_EQ(strStoryboard, "m0_sb000");
    EXPECT_EQ(strDataFile, "C:\\VARNELLE\\MaryJoSm\\varnelle.vts");
    EXPECT_TRUE(bSaveData);
    EXPECT_TRUE(bShowTips);
    EXPECT_TRUE(bPlaySounds);
    // The windows of the sign-in are gone again.
    EXPECT_FALSE(platform::Forms::ifLoaded<frmLicense>());
    EXPECT_FALSE(platform::Forms::ifLoaded<frmFirstSave>());
}

TEST_F(ProfilesTest, TermsWindowShowsTheWholeFileOrSaysWhatIsMissing)
{
    frmLicense& lic = platform::Forms::get<frmLicense>();
    lic.setTextFile("D:\\PROGRAM\\VARNELLE.LIC");
    EXPECT_EQ(lic.txtLicense->toPlainText(), "TERMS\n\nUse it well.\n");
    lic.setTextFile("D:\\program\\missing.lic");
    EXPECT_TRUE(lic.txtLicense->toPlainText().startsWith(
        "The terms of use could not be read from D:\\program\\missing.lic."));
    // The choice still works.
    lic.setAgree(false);
    EXPECT_FALSE(lic.Agree());
    QTest::mouseClick(lic.picAgree[0], Qt::LeftButton);
    EXPECT_TRUE(lic.Agree());
}

TEST_F(ProfilesTest, NotAgreeingEndsAtOnceWithNothingWritten)
{
    newUserWindows(false, 0);
    EXPECT_TRUE(ends([] { users::LoadProfile("Anna", true); }));
    EXPECT_EQ(ini(), "<missing>");
    // At once: the terms window was not unloaded on the way out.
    EXPECT_TRUE(platform::Forms::ifLoaded<frmLicense>());
}

TEST_F(ProfilesTest, FolderNamesDropSeparatorsAndCountUpInTheirLastCharacters)
{
    EXPECT_EQ(users::FolderName("Mary Jo.Smith"), "MaryJoSm");
    EXPECT_EQ(users::FolderName("../x"), "x");
    EXPECT_EQ(users::FolderName("a\\b"), "ab");
    EXPECT_EQ(users::FolderName("C:x"), "Cx");
    EXPECT_EQ(users::FolderName("Мария Ивановна"), "МарияИва");
    EXPECT_EQ(users::FolderName("Melanie🌸x"), "Melanie🌸");

    const struct
    {
        QStringList existing;
        const char* folder;
    } cases[] = {
        {{}, "MaryJoSm"},
        {{"MaryJoSm"}, "MaryJoS1"},
        {{"MARYJOSM", "maryjos1"}, "MaryJoS2"},
        {{"MaryJoSm", "MaryJoS1", "MaryJoS2", "MaryJoS3", "MaryJoS4", "MaryJoS5", "MaryJoS6",
          "MaryJoS7", "MaryJoS8", "MaryJoS9"},
         "MaryJo10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        QDir(program).removeRecursively();
        for (const QString& e : c.existing)
            QDir().mkpath(programChild(e));
        ASSERT_TRUE(users::CreateProfile("Mary Jo.Smith"));
        EXPECT_EQ(setting("MARY JO.SMITH", "Path"), "C:\\VARNELLE\\" + QString(c.folder));
        EXPECT_TRUE(QFileInfo(programChild(c.folder)).isDir());
    }
}

TEST_F(ProfilesTest, NamesGrowsByOneEntryPerUserFromAMissingKey)
{
    writeIni("[PATH]\nPath=D:\n");
    QStringList expected;
    for (const char* name : {"Anna", " bob ", "Carol"}) {
        newUserWindows(true, 2);
        users::LoadProfile(QString::fromLatin1(name), true);
        expected << QString::fromLatin1(name).trimmed().toUpper();
        EXPECT_EQ(setting("USERS", "Names"), expected.join(';') + ';');
    }
    frmLogin& l = platform::Forms::get<frmLogin>();
    l.setUserList(setting("USERS", "Names"));
    EXPECT_EQ(l.cmbUserName->count(), 3);
    EXPECT_EQ(setting("PATH", "Path"), "D:");
}

TEST_F(ProfilesTest, CancelledFirstSaveLeavesNoTraceOfTheName)
{
    multiUser("ANNA;");
    const QByteArray before = ini();
    newUserWindows(true, -1);
    EXPECT_TRUE(ends([] { users::LoadProfile("Dora", true); }));
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(QDir(program).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList("Admin"));
    // The name is free at the next start, and signing up with it works.
    resetGlobals();
    strHomePath = "D:";
    bWaveDevice = true;
    newUserWindows(true, 0);
    users::LoadProfile("Dora", true);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(setting("USERS", "Names"), "ANNA;DORA;");
    EXPECT_EQ(setting("DORA", "File"), "C:\\VARNELLE\\Dora\\varnelle.vts");
}

// The terms window marks "I Agree." when it comes up; a user who marked
// "I Don't Agree." and looked at another window finds the choice kept.
TEST_F(ProfilesTest, TermsKeepTheUsersChoiceWhenTheWindowIsActivatedAgain)
{
    QWidget other;
    other.resize(200, 100);
    frmLicense& lic = platform::Forms::get<frmLicense>();
    lic.setTextFile("D:\\program\\varnelle.lic");
    script.on("frmLicense", [&](platform::Form&) {
        EXPECT_TRUE(lic.Agree());
        QTest::mouseClick(lic.lblAgree[1], Qt::LeftButton);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        lic.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&lic));
        EXPECT_FALSE(lic.Agree()) << "the choice survives the return to the window";
        QTest::mouseClick(lic.picButton, Qt::LeftButton);
    });
    lic.Show(1);
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(lic.Agree());
    // Shown afresh, the window marks "I Agree." again.
    script.on("frmLicense", [&](platform::Form&) {
        EXPECT_TRUE(lic.Agree());
        QTest::mouseClick(lic.picButton, Qt::LeftButton);
    });
    lic.Show(1);
    EXPECT_TRUE(script.done());
}

// A settings file that cannot be written stops the sign-in from going on
// as if the figures were kept: the user hears what failed and where, and
// chooses between leaving and going on without saving.
TEST_F(ProfilesTest, ASignInThatCannotBeWrittenSaysWhatFailedAndWhere)
{
    const char* const settingsFailure =
        "Varnelle|Your profile couldn't be written to the file C:\\WINDOWS\\varnelle.ini (No "
        "space left on device).";
    const char* const workbookFailure =
        "Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts for your information couldn't be "
        "created (No space left on device).";
    const struct
    {
        const char* file; // the file whose write fails
        int worked;       // writes of it that work before
        int mode;
        const char* failure;
    } cases[] = {
        {"varnelle.ini", 1, 0, settingsFailure}, // the profile's second key
        {"varnelle.ini", 4, 1, settingsFailure}, // File of the floppy user
        {"varnelle.ini", 6, 0, settingsFailure}, // the list of names, last
        {"varnelle.vts", 0, 0, workbookFailure},
        {"varnelle.vts", 0, 2, workbookFailure},
    };
    for (const auto& c : cases)
        for (const int button : {0, 1}) {
            SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(c.mode) + " button " +
                         std::to_string(button));
            QDir(program).removeRecursively();
            QDir().mkpath(program + "/Admin");
            writeFile(program + "/Admin/varnelle.vts", templateBytes);
            multiUser("BOB;");
            resetGlobals();
            strHomePath = "D:";
            script.messages.clear();
            int writes = 0;
            const QString failing = QString::fromLatin1(c.file);
            sheet::setWriteFault([&](const QString& path, sheet::WriteStep step) {
                if (!path.endsWith(failing) || step != sheet::WriteStep::Flush)
                    return QString();
                return ++writes > c.worked ? QStringLiteral("No space left on device")
                                           : QString();
            });
            newUserWindows(true, c.mode);
            script.answer(button);
            const bool leftTheProgram = ends([] { users::LoadProfile("Anna", true); });
            sheet::setWriteFault(nullptr);
            EXPECT_TRUE(script.done());
            ASSERT_EQ(script.messages.size(), 1);
            EXPECT_TRUE(script.messages[0].startsWith(QString::fromUtf8(c.failure)))
                << script.messages[0].toStdString();
            EXPECT_TRUE(script.messages[0].endsWith(
                "Varnelle hasn't added you to its list of users and won't keep the information "
                "you enter. Would you like to use Varnelle without saving it?"));
            EXPECT_EQ(setting("USERS", "Names"), "BOB;") << "the name is not listed";
            EXPECT_FALSE(QFileInfo::exists(programChild("Anna"))) << "the new folder went";
            EXPECT_EQ(leftTheProgram, button == 1);
            if (button == 0) {
                EXPECT_FALSE(bSaveData);
                EXPECT_EQ(strUserName, "ANNA");
                EXPECT_EQ(strDataFile, "C:\\VARNELLE\\Admin\\varnelle.vts");
            }
        }
}

// The disk fills up under the sign-up and under the save at exit: every
// file that was there stays whole, and the user is told each time.
TEST_F(ProfilesTest, AFullDiskLosesNoProfileAndSaysSo)
{
    const QString disk = SmallDisk::enter(96);
    if (disk.isEmpty())
        return;
    windows = disk + "/windows";
    program = disk + "/program";
    QDir().mkpath(windows);
    QDir().mkpath(program + "/Admin");
    QDir().mkpath(program + "/Anna");
    qputenv("VARNELLE_WINDOWS", windows.toUtf8());
    qputenv("VARNELLE_PROGRAM", program.toUtf8());
    writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
    writeFile(program + "/Admin/varnelle.vts", templateBytes);
    QByteArray names = "ANNA;", sections;
    for (int i = 0; i < 40; ++i) {
        names += "USER" + QByteArray::number(i) + ';';
        sections += "[USER" + QByteArray::number(i) + "]\nPath=C:\\VARNELLE\\User" +
                    QByteArray::number(i) + "\nFile=C:\\VARNELLE\\User" + QByteArray::number(i) +
                    "\\varnelle.vts\nSave=1\nStoryboard=m3_sb130\nSound=1\nTips=1\n";
    }
    writeIni("[USERS]\nMultiUser=1\nNames=" + names + "\n[PATH]\nPath=D:\n" + sections +
             "[ANNA]\nPath=C:\\VARNELLE\\Anna\nFile=C:\\VARNELLE\\Anna\\varnelle.vts\nSave=1\n"
             "Storyboard=m1_sb100\nSound=1\nTips=1\n");
    platform::Spreadsheet figures;
    figures.setText(1, 2, "1500");
    ASSERT_EQ(figures.write(program + "/Anna/varnelle.vts"), 0);
    const QByteArray settings = ini(), workbook = readFile(program + "/Anna/varnelle.vts");
    SmallDisk::fill(disk);

    // A new user signs up on the full disk.
    newUserWindows(true, 0);
    script.answer(1);
    EXPECT_TRUE(ends([] { users::LoadProfile("Carol", true); }));
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_TRUE(script.messages[0].contains("No space left on device"))
        << script.messages[0].toStdString();
    EXPECT_EQ(ini(), settings);

    // Anna leaves with her figures changed: both questions come, and both
    // files stay as they were.
    resetGlobals();
    users::LoadProfile("ANNA", false);
    figures.setText(1, 2, "2500");
    script.messages.clear();
    script.answer(0).answer(0);
    EXPECT_TRUE(users::SaveProfile("m2_sb200", figures));
    EXPECT_EQ(script.messages,
              QStringList({"Varnelle|Your profile couldn't be updated. Proceed to exit Varnelle?",
                           "Varnelle|The file C:\\VARNELLE\\Anna\\varnelle.vts containing your "
                           "information couldn't be saved. Proceed to exit Varnelle?"}));
    EXPECT_EQ(ini(), settings);
    EXPECT_EQ(readFile(program + "/Anna/varnelle.vts"), workbook);
}

TEST_F(ProfilesTest, ReturningUserProfileFillsTheRunTimeState)
{
    writeIni("[USERS]\nNetwork=1\n[ANNA]\nFile=A:\\varnelle.vts\nStoryboard=m3_sb120\nSave=1\n"
             "Sound=1\nTips=1\n[BOB]\nFile=C:\\VARNELLE\\Bob\\varnelle.vts\nSave=0\nSound=0\n"
             "Tips=0\nStoryboard=m1_sb100\n");
    bWaveDevice = false;
    users::LoadProfile("anna", false);
    EXPECT_EQ(strUserName, "ANNA");
    EXPECT_EQ(strDataFile, "A:\\varnelle.vts");
    EXPECT_EQ(strStoryboard, "m3_sb120");
    EXPECT_TRUE(bSaveData);
    EXPECT_TRUE(bShowTips);
    EXPECT_FALSE(bPlaySounds) << "no wave device";
    EXPECT_TRUE(bNetwork);

    // Off switches leave the state as it was; Network follows the file.
    bWaveDevice = true;
    bShowTips = bPlaySounds = true;
    writeIni("[BOB]\nFile=C:\\VARNELLE\\Bob\\varnelle.vts\nSave=0\nSound=0\nTips=0\n");
    users::LoadProfile("BOB", false);
    EXPECT_FALSE(bSaveData);
    EXPECT_TRUE(bShowTips);
    EXPECT_TRUE(bPlaySounds);
    EXPECT_FALSE(bNetwork);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ProfilesTest, EmptyFileOfAReturningUserEndsWithTheProfileMessage)
{
    writeIni("[ANNA]\nFile=\n");
    EXPECT_TRUE(ends([] { users::LoadProfile("ANNA", false); }));
    EXPECT_EQ(boxes, QStringList("Varnelle|An unrecoverable error occurred while retrieving your "
                                 "profile. Varnelle cannot proceeed. Please restart Varnelle and "
                                 "login as a new user. Thank You."));
}

TEST_F(ProfilesTest, SingleUserShowsNoWindowAndStartsWithSavingOff)
{
    writeIni("[USERS]\nNetwork=0\n[ADMIN]\nFile=C:\\VARNELLE\\ADMIN\\varnelle.vts\n"
             "Storyboard=m2_sb110\nTips=1\nSound=0\nSave=1\n");
    bSaveData = true;
    users::SignIn();
    EXPECT_TRUE(platform::Forms::loaded().empty());
    EXPECT_EQ(strUserName, "ADMIN");
    EXPECT_EQ(strDataFile, "C:\\VARNELLE\\ADMIN\\varnelle.vts");
    EXPECT_EQ(strStoryboard, "m2_sb110");
    EXPECT_TRUE(bPlaySounds) << "the Sound key is not consulted";
    EXPECT_TRUE(bShowTips);
    EXPECT_FALSE(bSaveData);
}

TEST_F(ProfilesTest, LeavingTheLoginWindowEndsTheProgram)
{
    multiUser("ANNA;");
    script.on("frmLogin", [](platform::Form& f) {
        QTest::mouseClick(static_cast<frmLogin&>(f).picButton[1], Qt::LeftButton);
    });
    EXPECT_TRUE(ends([] { users::SignIn(); }));
    EXPECT_FALSE(platform::Forms::ifLoaded<frmLogin>()) << "through ExitProgram";
}

TEST_F(ProfilesTest, ReturningUserSignsInFromTheList)
{
    multiUser("ANNA;BOB;");
    writeIni(ini() + "[BOB]\nFile=C:\\VARNELLE\\Bob\\varnelle.vts\nStoryboard=m1_sb100\n");
    script.on("frmLogin", [](platform::Form& f) {
        auto& l = static_cast<frmLogin&>(f);
        EXPECT_FALSE(l.NewUser());
        l.cmbUserName->setCurrentIndex(l.cmbUserName->findText("BOB"));
        QTest::mouseClick(l.picButton[0], Qt::LeftButton);
    });
    users::SignIn();
    EXPECT_EQ(strUserName, "BOB");
    EXPECT_EQ(strStoryboard, "m1_sb100");
    EXPECT_FALSE(platform::Forms::ifLoaded<frmLogin>());
}

// Names that the settings file cannot hold as typed are refused in the
// login window; the others are kept exactly, with every other section of
// the file intact and the folder directly below the program folder.
TEST_F(ProfilesTest, AwkwardNamesAreKeptFaithfullyOrRefusedWithAMessage)
{
    const QString others =
        "[USERS]\nMultiUser=1\nNames=ANNA;\n[PATH]\nPath=D:\n"
        "[ANNA]\nPath=C:\\VARNELLE\\Anna\nFile=C:\\VARNELLE\\Anna\\varnelle.vts\n"
        "Save=1\nStoryboard=m2_sb110\nSound=1\nTips=0\n";
    const struct
    {
        QString name;
        bool kept;
        const char* folder; // for a kept name
    } cases[] = {
        {"Ann]e", false, ""},
        {"[Bob", false, ""},
        {"Jo;Ann", false, ""},
        {"Ann\nX", false, ""},
        {"Ann\rX", false, ""},
        {QString("Ann") + QChar(7), false, ""},
        {QString("Ann") + QChar(0), false, ""},
        {QString("Tab\tby"), false, ""},
        {QString(300, u'z'), false, ""},
        {"...", false, ""},
        // Nothing to see, or text that reads otherwise than it is kept.
        {QString(QChar(0x200B)), false, ""},
        {QString(QChar(0x200B)) + QChar(0x2060) + QChar(0xFEFF), false, ""},
        {QString(QChar(0x3164)) + QChar(0x3164), false, ""},
        {QString(QChar(0x0301)) + QChar(0x0308), false, ""},
        {QString(QChar(0x202E)) + "annA", false, ""},
        {"Ann" + QString(QChar(0x2067)) + "a", false, ""},
        {"Ann" + QString(QChar(0x200F)), false, ""},
        {"users", false, ""},
        {" Path ", false, ""},
        {"Admin", false, ""},
        {"a=b", true, "a=b"},
        {"../x", true, "x"},
        {"a\\b", true, "ab"},
        {"C:x", true, "Cx"},
        {"Zoë", true, "Zoë"},
        {"Мария", true, "Мария"},
        {"李明", true, "李明"},
        {QString(64, u'y'), true, "yyyyyyyy"},
        // Cut after eight characters as a reader counts them: never half of
        // one, and the folder and the profile's path are one string.
        {"Melanie🌸", true, "Melanie🌸"},
        {"Melanie🌸🌸", true, "Melanie🌸"},
        {"Zoe\u0301 Zoe\u0301 Zoe\u0301", true, "Zoe\u0301Zoe\u0301Zo"},
        {"👩‍👩‍👧 Family", true, "👩‍👩‍👧Family"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QDir(program).removeRecursively();
        QDir().mkpath(program + "/Admin");
        writeFile(program + "/Admin/varnelle.vts", templateBytes);
        writeIni(others.toUtf8());
        resetGlobals();
        strHomePath = "D:";
        bool refused = false;
        script.on("frmLogin", [&](platform::Form& f) {
            auto& l = static_cast<frmLogin&>(f);
            l.setNewUser(true);
            l.txtUserName->setText(c.name);
            if (l.txtUserName->text() != c.name) {
                ADD_FAILURE() << "the field changed the name";
                l.Hide();
                return;
            }
            l.ExitDialog(1);
            if (l.isVisible()) {
                refused = true;
                l.ExitDialog(2);
            }
        });
        if (!c.kept)
            script.answer(0);
        else
            newUserWindows(true, 0);
        const bool signInEnded = ends([] { users::SignIn(); });
        script.steps.clear();
        if (!c.kept) {
            EXPECT_TRUE(refused);
            EXPECT_TRUE(signInEnded) << "Cancel after the message";
            ASSERT_EQ(script.messages.size(), 1);
            EXPECT_TRUE(script.messages.takeFirst().startsWith("Name Not Accepted|"));
            EXPECT_EQ(ini(), others.toUtf8()) << "nothing written";
            continue;
        }
        EXPECT_FALSE(refused);
        EXPECT_FALSE(signInEnded);
        script.messages.clear();
        const QString upper = c.name.trimmed().toUpper();
        // Every other section reads as before.
        EXPECT_EQ(setting("PATH", "Path"), "D:");
        EXPECT_EQ(setting("USERS", "MultiUser"), "1");
        EXPECT_EQ(setting("ANNA", "File"), "C:\\VARNELLE\\Anna\\varnelle.vts");
        EXPECT_EQ(setting("ANNA", "Storyboard"), "m2_sb110");
        EXPECT_EQ(setting("ANNA", "Tips"), "0");
        // The new user is listed once, under the name as typed.
        EXPECT_EQ(setting("USERS", "Names"), "ANNA;" + upper + ';');
        frmLogin& l = platform::Forms::get<frmLogin>();
        l.setUserList(setting("USERS", "Names"));
        EXPECT_NE(l.cmbUserName->findText(upper), -1);
        platform::Forms::Unload(l);
        // The folder lies directly below the program folder.
        const QString path = setting(upper, "Path");
        EXPECT_EQ(path, "C:\\VARNELLE\\" + QString::fromUtf8(c.folder));
        const QFileInfo folder(platform::dos::hostPath(path));
        EXPECT_TRUE(folder.isDir());
        EXPECT_EQ(QDir(folder.absolutePath()).canonicalPath(), QDir(program).canonicalPath());
        // Signing in again as a returning user finds the profile.
        resetGlobals();
        users::LoadProfile(upper, false);
        EXPECT_EQ(strDataFile, path + "\\varnelle.vts");
        EXPECT_TRUE(bSaveData);
    }
}

// A new user's folder never takes the place of the empty workbook's, of
// the floppy drive's stand-in or of another user's folder, even where no
// folder of that name exists yet.
TEST_F(ProfilesTest, NoUsersFolderIsTheEmptyWorkbooksTheFloppysOrAnotherUsers)
{
    writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\nA=removable," +
                      program.toUtf8() + "/Floppy\n");
    writeIni("[USERS]\nMultiUser=1\nNames=GONE;\n[GONE]\nPath=C:\\VARNELLE\\Gone\n"
             "File=C:\\VARNELLE\\Gone\\varnelle.vts\n[ADMIN]\nPath=C:\\VARNELLE\\SINGLE\n");
    writeFile(home + "/Admin/varnelle.vts", templateBytes);
    QDir(program + "/Admin").removeRecursively();
    QDir(floppy).removeRecursively();
    const struct
    {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Ad min", "Admi1"},   // the empty workbook's folder
        {"floppy", "flopp1"},  // A:'s stand-in, its disk out
        {"Gone", "Gon1"},      // a listed user whose folder was removed
        {"Single", "Singl1"},  // the single user's
        {"Adminton", "Adminton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(users::CreateProfile(QString::fromUtf8(c.name)));
        EXPECT_EQ(setting(QString::fromUtf8(c.name).toUpper(), "Path"),
                  "C:\\VARNELLE\\" + QString::fromUtf8(c.folder));
    }
    // The empty set is still the title's own, unchanged.
    EXPECT_EQ(users::TemplateFile(), "D:\\Admin\\varnelle.vts");
    EXPECT_FALSE(QFileInfo::exists(program + "/Admin"));
}

TEST_F(ProfilesTest, AFullListOfUsersTakesNoNewName)
{
    QString names;
    while (names.size() < 4090)
        names += "USER" + QString::number(names.size()) + ';';
    EXPECT_FALSE(users::NameProblem("Zed", names).isEmpty());
    EXPECT_TRUE(users::NameProblem("Zed", names.left(4000)).isEmpty());
}

TEST_F(ProfilesTest, FirstSaveChoiceTakesEscapeAsCancelAndLeavesEnterAlone)
{
    frmFirstSave& fs = platform::Forms::get<frmFirstSave>();
    EXPECT_EQ(fs.Caption(), "File Save Options");
    EXPECT_EQ(fs.lblPrompt->Caption(), frmFirstSave::PromptText());
    fs.Show();
    fs.Action = 0;
    QTest::keyRelease(&fs, Qt::Key_Return);
    EXPECT_TRUE(fs.isVisible());
    EXPECT_EQ(fs.Action, 0);
    QTest::keyPress(&fs, Qt::Key_Escape);
    EXPECT_TRUE(fs.isVisible()) << "on release, not on press";
    QTest::keyRelease(&fs, Qt::Key_Escape);
    EXPECT_FALSE(fs.isVisible());
    EXPECT_EQ(fs.Action, 2);
}
