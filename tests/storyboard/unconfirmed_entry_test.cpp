// A figure typed into a calculator cell and left without Enter: every way
// out of the grid takes it through the entry rules first, as Enter would,
// and a message the rules show while another is open gets its own answer.
// The grid's own editor is open in each case (a click on the cell, keys
// typed into it), and the way out is taken as the user takes it.
#include "app/common.h"
#include "fixtures/trace_log.h"
#include "fixtures/window_script.h"
#include "main_window_fixture.h"
#include "platform/chart.h"
#include "platform/trace.h"
#include "sheet/number_format.h"
#include "topics/frm_mv_search.h"
#include "users/frm_save_opt.h"

#include <QFile>
#include <QLineEdit>

namespace {

constexpr int kMortgage = 21;
constexpr int kAssetMix = 38;

struct UnconfirmedEntry : MainWindowTest
{
    QString annaBook;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(useShippedWorkbook());
        // The mortgage on the first two storyboards of module 1, the asset
        // mix after them and its chart at the start of module 2.
        LayoutBook book;
        fillLayout(book);
        book.calculator(1, QStringLiteral("m1_sb100"), QStringLiteral("21"), 290, 60, 0, 0);
        book.calculator(2, QStringLiteral("m1_sb110"), QStringLiteral("21"), 300, 50, 0, 0);
        book.calculator(3, QStringLiteral("m1_sb120"), QStringLiteral("38"), 300, 50, 0, 0);
        book.calculator(4, QStringLiteral("m2_sb100"), QStringLiteral("69"), 300, 50, 0, 0);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));

        // Anna keeps her figures on the hard disk.
        annaBook = program + QStringLiteral("/Anna/varnelle.vts");
        QDir().mkpath(program + QStringLiteral("/Anna"));
        ASSERT_TRUE(QFile::copy(home + QStringLiteral("/Admin/varnelle.vts"), annaBook));
        app::strUserName = QStringLiteral("ANNA");
        app::WriteSetting("ANNA", "Path", "C:\\VARNELLE\\Anna");
        app::WriteSetting("ANNA", "File", "C:\\VARNELLE\\Anna\\varnelle.vts");
        app::strDataFile = QStringLiteral("C:\\VARNELLE\\Anna\\varnelle.vts");
        app::bSaveData = true;
    }

    frmMain& windowAt(const QString& key)
    {
        app::strStoryboard = key;
        frmMain& w = open();
        expose(w);
        return w;
    }

    static void typeWithEnter(frmMain& w, int row, int column, const QString& text)
    {
        if (QLineEdit* edit = typeWithoutEnter(w, row, column, text))
            QTest::keyClick(edit, Qt::Key_Return);
    }

    // A cell of a sheet of the workbook the window holds, whichever sheet
    // is active.
    static QString shown(const sheet::Workbook& book, int sheetNumber, int row, int column)
    {
        const sheet::Sheet& s = book.sheet(sheetNumber);
        return sheet::NumberFormat(s.style(row, column).numberFormat)
            .format(s.value(row, column))
            .text;
    }
    static QString cell(frmMain& w, int sheetNumber, int row, int column)
    {
        return shown(w.ssObject->workbook(), sheetNumber, row, column);
    }
    QString savedCell(int sheetNumber, int row, int column)
    {
        platform::Spreadsheet back;
        if (back.read(annaBook) != 0)
            return QStringLiteral("<unreadable>");
        return shown(back.workbook(), sheetNumber, row, column);
    }
};

// Each way out of a storyboard with the mortgage on screen, taken with a
// figure in the amount of option B (D2) typed and not confirmed.
struct Road
{
    const char* name;
    const char* start;
    std::function<void(UnconfirmedEntry&, frmMain&)> take;
};

void clickFirstLink(frmMain& w, const QString& target)
{
    platform::HypertextRegion* body = w.mvPaneMaster->bodyRegion();
    for (int y = 0; y < body->height(); y += 2)
        for (int x = 0; x < body->width(); x += 3)
            if (body->hotspotAt(QPoint(x, y)) == target) {
                QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(x, y));
                return;
            }
    ADD_FAILURE() << "the link " << target.toStdString() << " is not on screen";
}

const Road kRoads[] = {
    {"Next", "m1_sb110", [](auto&, frmMain& w) { QTest::mouseClick(w.imgRight, Qt::LeftButton); }},
    {"Back", "m1_sb110", [](auto&, frmMain& w) { QTest::mouseClick(w.imgLeft, Qt::LeftButton); }},
    {"AltRight", "m1_sb110",
     [](auto&, frmMain&) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
     }},
    {"Tab", "m1_sb110", [](auto&, frmMain& w) { QTest::mouseClick(w.imgTab[2], Qt::LeftButton); }},
    {"Contents", "m1_sb110",
     [](auto&, frmMain& w) { QTest::mouseClick(w.imgBtnTOC, Qt::LeftButton); }},
    {"Glossary", "m1_sb110",
     [](auto&, frmMain& w) { QTest::mouseClick(w.imgBtnGlossary, Qt::LeftButton); }},
    {"Bookmark", "m1_sb110",
     [](auto&, frmMain& w) {
         app::strBookmark = QStringLiteral("m2_sb100");
         w.imgBookmark->show();
         QTest::mouseClick(w.imgBookmark, Qt::LeftButton);
     }},
    {"MasterHotspot", "m1_sb100",
     [](auto&, frmMain& w) { clickFirstLink(w, QStringLiteral("'m1_sb190' 'details'")); }},
    {"SearchCancelled", "m1_sb110",
     [](auto&, frmMain& w) {
         WindowScript script;
         script.on("frmMVSearch", [](platform::Form& f) {
             QTest::mouseClick(static_cast<frmMVSearch&>(f).picButton[1], Qt::LeftButton);
         });
         QTest::mouseClick(w.imgBtnSearch, Qt::LeftButton);
         EXPECT_TRUE(script.done());
     }},
    {"OptionsCancelled", "m1_sb110",
     [](auto&, frmMain& w) {
         WindowScript script;
         script.on("frmSaveOpt", [](platform::Form& f) {
             QTest::mouseClick(static_cast<frmSaveOpt&>(f).picButton[1], Qt::LeftButton);
         });
         QTest::mouseClick(w.imgBtnOptions, Qt::LeftButton);
         EXPECT_TRUE(script.done());
     }},
};

} // namespace

TEST_F(UnconfirmedEntry, EveryWayOutOfTheGridKeepsTheFigure)
{
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        frmMain& w = windowAt(QString::fromLatin1(road.start));
        ASSERT_EQ(w.ssObject->sheet(), kMortgage);
        ASSERT_TRUE(typeWithoutEnter(w, 2, 4, QStringLiteral("777")));
        road.take(*this, w);
        EXPECT_EQ(cell(w, kMortgage, 2, 4), QStringLiteral("$777.00 "));
        delete &w;
        app::strBookmark.clear();
    }
}

TEST_F(UnconfirmedEntry, AFigureTheRulesRefuseIsRefusedOnTheWayOutAsWithEnter)
{
    frmMain& w = windowAt(QStringLiteral("m1_sb110"));
    typeWithEnter(w, 2, 4, QStringLiteral("500"));
    ASSERT_EQ(w.ssObject->text(2, 4), QStringLiteral("$500.00 "));
    // Not a number, and money of 100 million or more.
    ASSERT_TRUE(typeWithoutEnter(w, 2, 4, QStringLiteral("abc")));
    QTest::mouseClick(w.imgRight, Qt::LeftButton);
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb120")) << "the way out is taken";
    EXPECT_EQ(cell(w, kMortgage, 2, 4), QStringLiteral("$500.00 "));
    QTest::mouseClick(w.imgLeft, Qt::LeftButton);
    ASSERT_TRUE(typeWithoutEnter(w, 2, 4, QStringLiteral("100000000")));
    QTest::mouseClick(w.imgBtnTOC, Qt::LeftButton);
    EXPECT_EQ(cell(w, kMortgage, 2, 4), QStringLiteral("$500.00 "));
}

TEST_F(UnconfirmedEntry, TheChartShowsTheShareTypedBeforeNext)
{
    frmMain& w = windowAt(QStringLiteral("m1_sb120"));
    ASSERT_EQ(w.ssObject->sheet(), kAssetMix);
    typeWithEnter(w, 6, 3, QStringLiteral("10000"));               // equities held
    ASSERT_TRUE(typeWithoutEnter(w, 11, 3, QStringLiteral("50"))); // equities: half, ideally
    QTest::mouseClick(w.imgRight, Qt::LeftButton);
    ASSERT_FALSE(w.chart69->isHidden());
    EXPECT_EQ(cell(w, kAssetMix, 11, 3), QStringLiteral("50.0%"));
    // Row 3 (equities), column 2 (ideal): the total times the share.
    EXPECT_DOUBLE_EQ(w.chart69->value(3, 2), 5000);
}

TEST_F(UnconfirmedEntry, SaveNowInTheOptionsWritesTheFigure)
{
    frmMain& w = windowAt(QStringLiteral("m1_sb110"));
    ASSERT_TRUE(typeWithoutEnter(w, 2, 4, QStringLiteral("777")));
    WindowScript script;
    script.on("frmSaveOpt", [](platform::Form& f) {
        auto& o = static_cast<frmSaveOpt&>(f);
        QTest::mouseClick(o.imgSave, Qt::LeftButton);
        QTest::mouseClick(o.picButton[1], Qt::LeftButton);
    });
    QTest::mouseClick(w.imgBtnOptions, Qt::LeftButton);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(savedCell(kMortgage, 2, 4), QStringLiteral("$777.00 "));
}

// Exit with Yes and the desktop's close both write the figure.
TEST_F(UnconfirmedEntry, ExitAndTheDesktopsCloseSaveTheFigure)
{
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "close" : "Exit");
        frmMain& w = windowAt(QStringLiteral("m1_sb110"));
        ASSERT_TRUE(typeWithoutEnter(w, 2, 4, desktop ? QStringLiteral("888") : "777"));
        WindowScript script;
        script.answer(0);
        if (desktop)
            EXPECT_THROW(w.close(), ProgramEnded);
        else
            EXPECT_THROW(QTest::mouseClick(w.imgBtnExit, Qt::LeftButton), ProgramEnded);
        EXPECT_EQ(script.messages, QStringList("Varnelle|Are you sure you want to exit Varnelle?"));
        EXPECT_EQ(savedCell(kMortgage, 2, 4), desktop ? "$888.00 " : "$777.00 ");
        delete &w;
        ended = false;
    }
}

// A payment that does not cover the interest, typed and left, then Exit:
// the mortgage notice comes first with its own OK, then the exit question,
// whose Yes ends the program with the raised payment saved.
TEST_F(UnconfirmedEntry, TheMortgageNoticeDoesNotTakeTheExitQuestionsAnswer)
{
    frmMain& w = windowAt(QStringLiteral("m1_sb110"));
    typeWithEnter(w, 2, 3, QStringLiteral("400000"));
    typeWithEnter(w, 4, 3, QStringLiteral("12"));
    typeWithEnter(w, 5, 3, QStringLiteral("5"));
    typeWithEnter(w, 6, 3, QStringLiteral("2"));
    ASSERT_TRUE(typeWithoutEnter(w, 3, 3, QStringLiteral("1000")));
    TraceLog trace{"msgbox", "answer"};
    WindowScript script;
    script.answer(0).answer(0);
    EXPECT_THROW(QTest::mouseClick(w.imgBtnExit, Qt::LeftButton), ProgramEnded);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.messages,
              (QStringList{"Varnelle|The payment entered will not cover the interest on the "
                           "mortgage.\nTherefore it was changed to the minimum amount required.",
                           "Varnelle|Are you sure you want to exit Varnelle?"}));
    EXPECT_EQ(savedCell(kMortgage, 3, 3), QStringLiteral("$1,654.57 "));
    EXPECT_EQ(trace.lines, (QStringList{"msgbox The payment entered will not cover the interest "
                                        "on the mortgage.\nTherefore it was changed to the "
                                        "minimum amount required.\t64\tVarnelle",
                                        "answer 1",
                                        "msgbox Are you sure you want to exit Varnelle?\t292\t"
                                        "Varnelle",
                                        "answer 6"}));
}
