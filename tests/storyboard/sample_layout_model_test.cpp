// The sample title's layout table as the build puts it into the home
// directory: its sheets and headings, and what the guide reads from it.
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "layout_fixture.h"
#include "storyboard/frm_resources.h"

#include <set>

namespace {

// Works on the built sample home instead of a table made for the test. load() goes through the
// view as the model would, and the callback set in SetUp fills the model's storyboards from the
// form's layout.
struct SampleLayout : ProgramTest
{
    // Refers to the form that Forms::get() hands out; the fixture does not delete it.
    frmResources* res = nullptr;
    RecordingView view;
    QString caption;

    void SetUp() override
    {
        ProgramTest::SetUp();
        const QString home = QStringLiteral(VARNELLE_BUILD) + "/home";
        ASSERT_TRUE(QFileInfo::exists(home + "/program/layout.vts"))
            << "build the sample home first (target sample_home)";
        // The drive and the home path have to be in place before the form is fetched below,
        // because the layout is read through them.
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
        // LoadData() takes the name by reference and may change it, so it gets a copy.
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
        // Selects the sheet that text(), number() and lastRow() refer to from here on.
        ASSERT_TRUE(t.setSheet(s));
        EXPECT_EQ(t.workbook().sheet(s).name(), LayoutBook::sheetName(s));
        const QStringList headings = LayoutBook::headings(s);
        // Column 1 holds the two numbers checked below, so the first heading stands in column 2.
        for (int c = 0; c < headings.size(); ++c)
            EXPECT_EQ(t.text(1, 2 + c), headings[c]);
        EXPECT_EQ(t.number(1, 1), 2);
        // A2 names the last row that holds a storyboard key (1 when the
        // sheet has none yet).
        int last = 1;
        // The key is in column 2 on the first sheet and in column 3 on the others. Empty rows in
        // between do not matter: keys in rows 2, 3 and 5 give 5.
        for (int r = 2; r <= t.lastRow(); ++r)
            if (!t.text(r, s == 1 ? 2 : 3).isEmpty())
                last = r;
        EXPECT_EQ(t.number(2, 1), last);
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
    // The limit ends the walk if the links run in a circle; the key is then not "End" and the
    // check below fails.
    for (int steps = 0; key != QLatin1String("End") && steps < 1000; ++steps) {
        // The first two characters name the module, "m1" for "m1_sb110". Loading it at every step
        // lets a link lead into another module.
        load(key.left(2));
        const auto b = boards().Item(key);
        // Fatal, since the next key is taken from this storyboard.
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

TEST_F(SampleLayout, WhatTheGuideReadsOfAModule)
{
    load("m1");
    // The tips index is loaded with module m1; the storyboards keep the
    // table's order.
    EXPECT_EQ(boards().Item(1)->id(), QStringLiteral("m1_sb100"));
    EXPECT_EQ(boards().Item(boards().Count())->id(), QStringLiteral("m10_sb100"));
    // A storyboard's line and the lines of its elements.
    const QStringList all = LayoutFixture::describe(boards());
    auto board = [&](const char* key) {
        QStringList out;
        for (qsizetype i = 0; i < all.size(); ++i) {
            // The blank after the key keeps "m1_sb220" from matching "m1_sb220a". Lines of
            // elements begin with a blank, so the inner loop stops at the next storyboard. An
            // unknown key gives an empty list.
            if (!all[i].startsWith(QLatin1String(key) + u' '))
                continue;
            out << all[i];
            while (++i < all.size() && all[i].startsWith(u' '))
                out << all[i];
            break;
        }
        return out;
    };
    // After the key come the storyboard before it (<) and the one after it (>), then the topic
    // with its title and place.
    EXPECT_EQ(board("m1_sb100"),
              QStringList({"m1_sb100 <Begin >m1_sb110 topic m1_sb100 'Why make a plan' s0 "
                           "16,46,258,330",
                           "  pic 1 [0] m1_gr1.bmp 296,46,0,0"}));
    EXPECT_EQ(board("m1_sb110"), QStringList({"m1_sb110 <m1_sb100 >m1_sb120 topic m1_sb110 "
                                              "'Where you stand: net worth' s0 12,46,232,330",
                                              "  calc m1_sb110 #1 270,46,0,0"}));
    EXPECT_EQ(board("m1_sb140"), QStringList({"m1_sb140 <m1_sb135 >m1_sb150 topic m1_sb140 "
                                              "'A goal needs a figure and a date' s0 "
                                              "16,46,508,330",
                                              "  tip m1_sb140 m1_tip1.bmp ''"}));
    // A calculator as wide as 330 pixels beside a narrow topic.
    EXPECT_EQ(board("m1_sb135"), QStringList({"m1_sb135 <m1_sb130 >m1_sb140 topic m1_sb135 "
                                              "'Your goals checklist' s0 12,46,160,330",
                                              "  calc m1_sb135 #2 196,46,0,0"}));
    // Both links lead to m1_sb220, so this page is a side step that returns to where it was
    // opened.
    EXPECT_EQ(board("m1_sb220a"), QStringList({"m1_sb220a <m1_sb220 >m1_sb220 topic m1_sb220a "
                                               "'The rule of 72' s1 296,46,227,330"}));
    // Both links are empty: the tips index stands outside the reading order.
    EXPECT_EQ(board("m10_sb100"),
              QStringList({"m10_sb100 < > topic m10_sb100 'Tips index' s0 16,46,508,330"}));
    // The chart is calculator 69.
    load("m4");
    EXPECT_EQ(boards().Item("m4_sb485")->calculator().lngIndex, 69);
    EXPECT_TRUE(boards().Item("m4_sb485")->calculator().bIsValid);
    // A storyboard without a calculator still returns an object, so bIsValid has to be checked
    // before its other fields are used.
    EXPECT_FALSE(boards().Item("m4_sb490")->calculator().bIsValid);
}

} // namespace
