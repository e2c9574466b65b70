// The sample title's layout table as the build puts it into the home
// directory: its sheets and headings, and what the guide reads from it.
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "layout_fixture.h"
#include "storyboard/frm_resources.h"

#include <set>

namespace {

struct SampleLayout : ProgramTest
{
    frmResources* res = nullptr;
    RecordingView view;
    QString caption;

    void SetUp() override
    {
        ProgramTest::SetUp();
        const QString home = QStringLiteral(VARNELLE_BUILD) + "/home";
        ASSERT_TRUE(QFileInfo::exists(home + "/program/layout.vts"))
            << "build the sample home first (target sample_home)";
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
        app::strHomePath = "D:";
        res = &platform::Forms::get<frmResources>();
        ASSERT_EQ(res->layoutError(), 0);
        view.onLoadData = [this](QString& m) {
            res->elementLayout().LoadData(m, view.colStoryboards.Storyboards(),
                                          [this](const QString& c) { caption = c; });
        };
    }
    Storyboards& boards() { return view.colStoryboards.Storyboards(); }
    void load(const QString& module)
    {
        QString m = module;
        view.LoadData(m);
    }
};

TEST_F(SampleLayout, SixSheetsWithTheirHeadingsAndDataRows)
{
    platform::Spreadsheet& t = *res->ssElementsLayout;
    ASSERT_EQ(t.sheetCount(), 6);
    for (int s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(t.setSheet(s));
        EXPECT_EQ(t.workbook().sheet(s).name(), LayoutBook::sheetName(s));
        const QStringList headings = LayoutBook::headings(s);
        for (int c = 0; c < headings.size(); ++c)
            EXPECT_EQ(t.text(1, 2 + c), headings[c]);
        EXPECT_EQ(t.number(1, 1), 2);
        // A2 names the last row that holds a row.
        EXPECT_EQ(t.number(2, 1), t.lastRow());
    }
}

TEST_F(SampleLayout, EveryModuleHasStoryboardsAndTheReadingOrderEnds)
{
    for (const char* m : {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}) {
        load(m);
        EXPECT_GT(boards().Count(), 0) << m;
        EXPECT_EQ(caption, ElementLayout::ModuleCaption(m));
    }
    // From the first storyboard of the guide, Next leads through every
    // module from m1 to m7 to "End".
    QString key = "m1_sb100";
    std::set<QString> modules;
    for (int steps = 0; key != QLatin1String("End") && steps < 50; ++steps) {
        load(key.left(2));
        const auto b = boards().Item(key);
        ASSERT_EQ(b->id(), key);
        modules.insert(key.left(2));
        key = b->strNextStoryboard;
    }
    EXPECT_EQ(key, QStringLiteral("End"));
    EXPECT_EQ(modules, (std::set<QString>{"m1", "m2", "m3", "m4", "m5", "m6", "m7"}));
    load("m0");
    EXPECT_EQ(boards().Item("m0_sb000")->strNextStoryboard, QStringLiteral("m1_sb100"));
    load("m8");
    EXPECT_EQ(boards().Item("m8_sb100")->id(), QStringLiteral("m8_sb100"));
}

TEST_F(SampleLayout, EveryKindOfElementAndTheAuthoringCases)
{
    load("m1");
    EXPECT_EQ(
        LayoutFixture::describe(boards()),
        QStringList({
            "m1_sb100 <Begin >m1_sb110 topic m1_sb100 'Setting your goals' s0 50,60,240,320",
            "  pic 1 [0] m1_gr1.bmp 300,46,220,160",
            "  pic 2 [1] m1_gr2.bmp 300,220,0,0",
            "  tip m1_sb100 m1_tip1.bmp ''",
            "  sound m1_sb100 m1_au1.wav",
            "m1_sb110 <m1_sb100 >m2_sb100 topic m1_sb110 'Ranking your goals' s1 50,60,240,320",
            "  calc m1_sb110 #1 300,60,240,260",
            "m10_sb100 < > topic m10_sb100 'Tips index' s0 50,60,240,320",
        }));
    // A picture row of a key the table does not have goes to the first
    // storyboard of its module.
    load("m2");
    ASSERT_EQ(boards().Item(1)->GraphicCount(), 1);
    EXPECT_EQ(boards().Item(1)->Graphics(1)->strName, QStringLiteral("m2_gr1.bmp"));
    // Element keys in another letter case.
    load("m3");
    EXPECT_EQ(boards().Item("m3_sb100")->calculator().lngIndex, 3);
    load("m6");
    EXPECT_EQ(boards().Item("m6_sb100")->tip().strName, QStringLiteral("m6_tip1.bmp"));
    EXPECT_EQ(boards().Item("m6_sb100")->calculator().lngIndex, 69);
    // The second row of a key is left out.
    load("m5");
    EXPECT_EQ(boards().Count(), 1);
    EXPECT_EQ(boards().Item(1)->topic().strTitle, QStringLiteral("Income tax"));
    EXPECT_TRUE(boards().Item(1)->video().bIsValid);
    // A storyboard without a topic pane.
    load("m7");
    EXPECT_EQ(boards().Item("m7_sb110")->topic().intLeft, 0);
    EXPECT_EQ(boards().Item("m7_sb110")->topic().intTop, 0);
}

} // namespace
