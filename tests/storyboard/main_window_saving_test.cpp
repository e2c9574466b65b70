// The main window's saving: the exit question that writes the resume point
// and the user's workbook when saving is on, and the Options button.
#include "app/common.h"
#include "fixtures/window_script.h"
#include "main_window_fixture.h"
#include "users/frm_save_opt.h"

#include <QTest>

namespace {

struct MainWindowSaving : MainWindowTest
{
    WindowScript script;
    QString annaBook;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Anna keeps her figures on the hard disk.
        annaBook = program + QStringLiteral("/Anna/varnelle.vts");
        QDir().mkpath(program + QStringLiteral("/Anna"));
        QFile::copy(home + QStringLiteral("/Admin/varnelle.vts"), annaBook);
        app::strUserName = QStringLiteral("ANNA");
        app::WriteSetting("ANNA", "Path", "C:\\VARNELLE\\Anna");
        app::WriteSetting("ANNA", "File", "C:\\VARNELLE\\Anna\\varnelle.vts");
        app::strDataFile = QStringLiteral("C:\\VARNELLE\\Anna\\varnelle.vts");
        app::bSaveData = true;
        app::strStoryboard = QStringLiteral("m1_sb110");
    }
    QString savedA1()
    {
        platform::Spreadsheet back;
        return back.read(annaBook) == 0 ? back.text(1, 1) : QStringLiteral("<unreadable>");
    }
};

} // namespace

TEST_F(MainWindowSaving, ExitWithYesSavesTheStoryboardOnScreenAndTheFigures)
{
    frmMain& w = open();
    w.ssObject->setText(1, 1, QStringLiteral("Anna's goals"));
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb120"));
    script.answer(0);
    EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded);
    EXPECT_EQ(script.messages, QStringList("Varnelle|Are you sure you want to exit Varnelle?"));
    EXPECT_EQ(app::ReadSetting("ANNA", "Storyboard"), QStringLiteral("m1_sb120"));
    EXPECT_EQ(savedA1(), QStringLiteral("Anna's goals"));
}

TEST_F(MainWindowSaving, AFailedSaveTheUserWillNotLeaveBehindKeepsTheWindowOpen)
{
    frmMain& w = open();
    app::WriteSetting("ANNA", "File", "C:\\VARNELLE\\Gone\\varnelle.vts");
    script.answer(0).answer(1);
    w.imgBtnExit_Click();
    EXPECT_EQ(script.messages.size(), 2);
    EXPECT_FALSE(ended);
    EXPECT_EQ(loaded(), &w);
}

TEST_F(MainWindowSaving, OptionsButtonOpensTheOptionsAndAppliesThemOnOk)
{
    frmMain& w = open();
    script.on("frmSaveOpt", [](platform::Form& f) {
        auto& o = static_cast<frmSaveOpt&>(f);
        EXPECT_EQ(o.SaveMode(), 0);
        QTest::mouseClick(o.m_modes->lblSaveMode[2], Qt::LeftButton);
        QTest::mouseClick(o.picButton[0], Qt::LeftButton);
    });
    w.imgBtnOptions_Click();
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(app::bSaveData);
    EXPECT_EQ(app::ReadSetting("ANNA", "Save"), QStringLiteral("0"));
    // Saving off: the exit writes nothing.
    const QString before = app::ReadSetting("ANNA", "Storyboard");
    script.answer(0);
    EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded);
    EXPECT_EQ(app::ReadSetting("ANNA", "Storyboard"), before);
}
