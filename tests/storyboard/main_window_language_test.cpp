// The main window in another language: the Options window switches it on
// the screen the user is on, with the user's figures, the calculator's
// labels of the language and the buttons' words; the screens the home has
// in that language show from its title and the others wholly in English;
// a workbook saved in one language opens with the other's labels.
#include "app/common.h"
#include "app/language.h"
#include "fixtures/window_script.h"
#include "main_window_fixture.h"
#include "users/data_file.h"
#include "users/frm_save_opt.h"

#include <QFile>
#include <QTest>

namespace {

using app::Language;

struct MainWindowLanguage : MainWindowTest
{
    WindowScript script;

    static QString frenchTopics()
    {
        return QStringLiteral(
            "@topic m0_sb000\n@title Table des matières\n@body\n"
            "<p><a href=\"'m1_sb100' 'master'\">Vos objectifs</a></p>\n"
            "@topic m1_sb100\n@title Vos objectifs\n@body\n<p>Notez vos objectifs.</p>\n"
            "@topic m1_sb110\n@title Valeur nette\n@body\n<p>Ce que vous possédez.</p>\n");
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The sample title's templates, English and French; the user's
        // workbook is a copy of the English one.
        const QString shipped = QStringLiteral(VARNELLE_BUILD "/home/Admin");
        ASSERT_TRUE(QFile::exists(shipped + "/fr/varnelle.vts"))
            << "build the sample home first (target sample_home)";
        QFile::remove(home + "/Admin/varnelle.vts");
        ASSERT_TRUE(QFile::copy(shipped + "/varnelle.vts", home + "/Admin/varnelle.vts"));
        QDir().mkpath(home + "/Admin/fr");
        ASSERT_TRUE(QFile::copy(shipped + "/fr/varnelle.vts", home + "/Admin/fr/varnelle.vts"));
        QDir().mkpath(program + "/Anna");
        ASSERT_TRUE(QFile::copy(shipped + "/varnelle.vts", program + "/Anna/varnelle.vts"));
        app::strUserName = QStringLiteral("ANNA");
        app::WriteSetting("ANNA", "Path", "C:\\VARNELLE\\Anna");
        app::WriteSetting("ANNA", "File", "C:\\VARNELLE\\Anna\\varnelle.vts");
        app::strDataFile = QStringLiteral("C:\\VARNELLE\\Anna\\varnelle.vts");
        app::bSaveData = true;

        hypertext::TitleCompiler c;
        c.setLanguage(*hypertext::SearchLanguage::find(QStringLiteral("fr")));
        c.addSource(QStringLiteral("fr.txt"), frenchTopics(), home);
        QDir().mkpath(home + "/Content/fr");
        ASSERT_TRUE(c.compile(home + "/Content/fr/varnelle.m14"));

        // The net worth statement beside m1_sb110.
        LayoutBook book;
        fillLayout(book);
        book.calculator(1, QStringLiteral("m1_sb110"), QStringLiteral("1"), 300, 50, 250, 300);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(), home + "/program/layout.vts"));
        app::strStoryboard = QStringLiteral("m1_sb110");
    }

    // Chooses a language in the Options window and presses OK.
    void chooseInOptions(frmMain& w, Language language)
    {
        script.on("frmSaveOpt", [language](platform::Form& f) {
            auto& o = static_cast<frmSaveOpt&>(f);
            QTest::mouseClick(o.m_language->lbl[language == Language::English ? 0 : 1],
                              Qt::LeftButton);
            QTest::mouseClick(o.picButton[0], Qt::LeftButton);
        });
        w.imgBtnOptions_Click();
        ASSERT_TRUE(script.done());
    }
};

} // namespace

TEST_F(MainWindowLanguage, OptionsSwitchTheScreenOnScreenKeepingTheFiguresAndThePlace)
{
    frmMain& w = open();
    expose(w);
    ASSERT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
    typeInto(w, 4, 3, QStringLiteral("1500"));
    ASSERT_EQ(w.ssObject->number(4, 3), 1500);
    ASSERT_EQ(w.ssObject->text(4, 2), QStringLiteral("Chequing and savings"));

    chooseInOptions(w, Language::French);
    EXPECT_EQ(app::CurrentLanguage(), Language::French);
    EXPECT_EQ(app::ReadSetting("ANNA", "Language"), QStringLiteral("fr"));
    // The same screen, the same figure, in French.
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
    EXPECT_EQ(w.ScreenLanguage(), Language::French);
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Valeur nette"));
    EXPECT_TRUE(w.mvPaneMaster->titleFile().endsWith(QStringLiteral("\\fr\\varnelle.m14")));
    EXPECT_EQ(w.ssObject->number(4, 3), 1500);
    EXPECT_EQ(w.ssObject->text(4, 2), QStringLiteral("Comptes chèques et épargne"));
    EXPECT_EQ(w.ssObject->text(4, 3), QStringLiteral("1\u00a0500,00\u00a0$ "));
    EXPECT_EQ(w.imgBtnExit->accessibleName(), QStringLiteral("Quitter"));
    EXPECT_EQ(w.imgTab[3]->accessibleName(), QStringLiteral("Suivi"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Varnelle\u00a0: Fixer ses objectifs"));
    // Each button's and tab's word can be read on its face: at 9 pixels
    // bold at the least, with a margin either side.
    QFont small(QStringLiteral("Verdana"));
    small.setBold(true);
    small.setPixelSize(9);
    for (QWidget* b : std::initializer_list<QWidget*>{
             w.imgBtnTOC, w.imgBtnGlossary, w.imgBtnOptions, w.imgBtnSearch, w.imgBtnBinder,
             w.imgBtnExit, w.imgTab[0], w.imgTab[1], w.imgTab[2], w.imgTab[3]})
        EXPECT_LE(QFontMetrics(small).horizontalAdvance(b->accessibleName()), b->width() - 12)
            << b->accessibleName().toStdString();
    EXPECT_TRUE(w.ssObjectView->isVisible());

    // Back to English: nothing of the figures or the place is lost.
    chooseInOptions(w, Language::English);
    EXPECT_EQ(app::ReadSetting("ANNA", "Language"), QStringLiteral("en"));
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
    EXPECT_EQ(w.ScreenLanguage(), Language::English);
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Ranking your goals"));
    EXPECT_EQ(w.ssObject->number(4, 3), 1500);
    EXPECT_EQ(w.ssObject->text(4, 2), QStringLiteral("Chequing and savings"));
    EXPECT_EQ(w.ssObject->text(4, 3), QStringLiteral("$1,500.00 "));
    EXPECT_EQ(w.imgBtnExit->accessibleName(), QStringLiteral("Exit"));

    // The exit keeps the place and the figures, as in any language.
    chooseInOptions(w, Language::French);
    script.answer(0);
    EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded);
    EXPECT_EQ(app::ReadSetting("ANNA", "Storyboard"), QStringLiteral("m1_sb110"));
    platform::Spreadsheet saved;
    ASSERT_EQ(saved.read(program + "/Anna/varnelle.vts"), 0);
    EXPECT_EQ(saved.number(4, 3), 1500);
}

TEST_F(MainWindowLanguage, AWorkbookSavedInFrenchOpensWithTheLabelsOfTheLanguageSpoken)
{
    app::SetLanguage(Language::French);
    {
        frmMain& w = open();
        typeInto(w, 5, 3, QStringLiteral("2500,5"));
        EXPECT_EQ(w.ssObject->number(5, 3), 2500.5);
        ASSERT_TRUE(users::SaveProfile(w.lblCurrentStoryboard(), *w.ssObject));
        delete &w;
    }
    app::SetLanguage(Language::English);
    frmMain& w = open();
    EXPECT_EQ(w.ssObject->number(5, 3), 2500.5);
    EXPECT_EQ(w.ssObject->text(5, 2), QStringLiteral("GICs and term deposits"));
    EXPECT_EQ(w.ssObject->text(2, 2), QStringLiteral("Net worth statement"));
}

TEST_F(MainWindowLanguage, AScreenIsInFrenchOnlyWhenTheHomeHasEveryFileOfIt)
{
    app::SetLanguage(Language::French);
    app::strStoryboard = QStringLiteral("m0_sb000");
    frmMain& w = open();
    EXPECT_EQ(w.ScreenLanguage(), Language::French);
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Table des matières"));

    // m1_sb100's topic is French, its picture is not: the whole screen is
    // English, its topic and title included.
    ASSERT_TRUE(w.colStoryboards->JumpTo(QStringLiteral("m1_sb100")));
    EXPECT_EQ(w.ScreenLanguage(), Language::English);
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Setting your goals"));
    EXPECT_FALSE(w.mvPaneMaster->titleFile().contains(QStringLiteral("\\fr\\")));

    // With its picture in French too, it is French.
    QDir().mkpath(home + "/Images/fr");
    ASSERT_TRUE(QFile::copy(home + "/Images/pic1.bmp", home + "/Images/fr/pic1.bmp"));
    ASSERT_TRUE(QFile::copy(home + "/Images/pic1.bmp", home + "/Images/fr/missing.bmp"));
    ASSERT_TRUE(w.colStoryboards->JumpTo(QStringLiteral("m1_sb100")));
    EXPECT_EQ(w.ScreenLanguage(), Language::French);
    EXPECT_EQ(w.lblTitleBar->Caption(), QStringLiteral("Vos objectifs"));

    // A storyboard the French title lacks shows from the English one.
    ASSERT_TRUE(w.colStoryboards->JumpTo(QStringLiteral("m1_sb120")));
    EXPECT_EQ(w.ScreenLanguage(), Language::English);
}
