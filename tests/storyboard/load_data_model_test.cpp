// LoadData: the module check and caption, the rows of one module from each
// of the six sheets, the elements attached to their storyboards, and the
// rows that are left out. Every case runs with both ways of finding rows.
#include "fixtures/program_env.h"
#include "full_size_table.h"
#include "layout_fixture.h"

#include <QTest>

namespace {

struct LoadData : ProgramTest, LayoutFixture, ::testing::WithParamInterface<ElementLayout::Method>
{
    void SetUp() override
    {
        ProgramTest::SetUp();
        reader.setMethod(GetParam());
        LayoutBook book;
        book.topic("m0_sb000", "", "m1_sb100", "master", "", 0, 0, 0, 0, "Contents", 0);
        book.topic("m1_sb100", "Begin", "m1_sb110", "master", "", 50, 60, 240, 320, "Introduction",
                   0);
        book.topic("m1_sb110", "m1_sb100", "m1_sb120", "master", "", 55, 60, 240, 320, "Goals", 1);
        book.topic("m2_sb100", "m1_sb120", "End", "master", "", 50, 60, 240, 320, "Cash", 2);
        book.topic("m1_sb362", "m1_sb110", "m1_sb110", "pop-up", "m1_sb110", 275, 55, 240, 320,
                   "Marriage", 1);
        book.topic("m1_sb110", "x", "y", "master", "", 1, 2, 3, 4, "Second row", 3); // twice
        book.topic("m3_sb44", "", "", "master", "", 50, 60, 240, 320, "Insurance", 1);
        book.topic("m1_sb120", "m1_sb110", "m2_sb100", "master", "", 50, 60, 240, 320, "", 2);
        book.topic("m10_sb100", "", "", "master", "", 50, 60, 240, 320, "Tips index", 0);
        book.topic("m8_sb100", "", "", "master", "", 50, 60, 240, 320, "Glossary", 0);
        book.topic("m1_sb130", "", "", "master", "", 40000, 60, 240, 320, "Too far", 0);

        book.calculator(31, "m1_sb110", "9", 93, 80, 357, 135);
        book.calculator(32, "m3_Sb44", " 12", 10, 20, 30, 40); // other case
        book.calculator(33, "m2_sb100", "69", 5, 6, 7, 8);
        book.graphic(3, "m1_sb120", "m1_gr17.bmp", 106, 46, 332, 364);
        book.graphic(4, "m1_sb120", "m1_gr18.bmp", 300, 46, 0, 0);
        book.graphic(5, "m1_sb999", "lost.bmp", 1, 1, 1, 1); // unknown key
        book.graphic(6, "m1_sb110", "far.bmp", 1, -40000, 1, 1);
        book.video(1, "m1_sb110", "m1_vi1.avi", 400, 40, 0, 0);
        book.tip(1, "m1_sb110", "m1_tip1.bmp");
        book.tip(2, "ma_sb100", "never.bmp");
        book.tip(3, "M1_sb120", "prefix case.bmp"); // "M1" is not module m1
        book.sound(4, "m1_sb120", "m1_au1.wav");
        // A row after the last data row named in A2 is never read.
        book.workbook().loadValue(1, book.rows(1) + 2, 2, sheet::Value::text("m1_sb900"));
        use(book);
    }
};

TEST_P(LoadData, ModuleCheckAndCaption)
{
    struct Case
    {
        const char* given;
        const char* module; // strModule afterwards
        const char* caption;
        int count;
    };
    const Case cases[] = {
        {"m1", "m1", "Varnelle: Goal Setting", 6},
        {"x7", "m0", "Varnelle: Table of Contents", 1},
        {"m9", "m0", "Varnelle: Table of Contents", 1},
        {"", "", "Varnelle", 0},                   // the empty text is found, and matches nothing
        {"M1", "M1", "Varnelle: Goal Setting", 0}, // not lower-cased for the filter
        {"m1_sb100", "m1_sb100", "Varnelle: Goal Setting", 0}, // longer than a prefix
        {"0m", "0m", "Varnelle", 0},
        {"m8", "m8", "Varnelle: Glossary", 1},
        {"m2", "m2", "Varnelle: Cash Management", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        caption.clear();
        EXPECT_EQ(load(c.given), QLatin1String(c.module));
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_EQ(boards().Count(), c.count);
        // The hourglass while the module loads, the normal pointer after.
        EXPECT_EQ(pointerAtCaption, 11);
        EXPECT_EQ(platform::screenMousePointer(), 0);
    }
}

TEST_P(LoadData, ModuleOneWithItsElements)
{
    load("m1");
    EXPECT_EQ(describe(boards()),
              QStringList({
                  "m1_sb100 <Begin >m1_sb110 topic m1_sb100 'Introduction' s0 50,60,240,320",
                  // The picture of an unknown key goes to the first storyboard.
                  "  pic 5 [0] lost.bmp 1,1,1,1",
                  // The first row of a key that occurs twice stays as it was.
                  "m1_sb110 <m1_sb100 >m1_sb120 topic m1_sb110 'Goals' s1 55,60,240,320",
                  "  calc m1_sb110 #9 93,80,357,135",
                  "  video m1_sb110 m1_vi1.avi 400,40,0,0",
                  "  tip m1_sb110 m1_tip1.bmp ''",
                  "m1_sb362 <m1_sb110 >m1_sb110 topic m1_sb362 'Marriage' s1 275,55,240,320",
                  "m1_sb120 <m1_sb110 >m2_sb100 topic m1_sb120 '' s2 50,60,240,320",
                  "  pic 3 [0] m1_gr17.bmp 106,46,332,364",
                  "  pic 4 [1] m1_gr18.bmp 300,46,0,0",
                  "  sound m1_sb120 m1_au1.wav",
                  "m10_sb100 < > topic m10_sb100 'Tips index' s0 50,60,240,320",
                  // A position beyond 16 bits leaves the topic empty.
                  "m1_sb130 < > topic  '' s0 0,0,0,0",
              }));
}

TEST_P(LoadData, ElementKeysInAnotherCaseAreAttached)
{
    load("m3");
    EXPECT_EQ(describe(boards()),
              QStringList({"m3_sb44 < > topic m3_sb44 'Insurance' s1 50,60,240,320",
                           "  calc m3_Sb44 #12 10,20,30,40"}));
}

TEST_P(LoadData, EachCallReplacesTheModule)
{
    load("m1");
    std::weak_ptr<CStoryboard> old = boards().Item("m1_sb100");
    load("m2");
    EXPECT_EQ(describe(boards()),
              QStringList({"m2_sb100 <m1_sb120 >End topic m2_sb100 'Cash' s2 50,60,240,320",
                           "  calc m2_sb100 #69 5,6,7,8"}));
    EXPECT_EQ(caption, QStringLiteral("Varnelle: Cash Management"));
    if (GetParam() == ElementLayout::Method::EveryRow) {
        EXPECT_TRUE(old.expired());
        return;
    }
    // The index keeps a module's storyboards for the next visit: the same
    // ones come back, until the table changes.
    ASSERT_FALSE(old.expired());
    load("m1");
    EXPECT_EQ(boards().Item("m1_sb100"), old.lock());
    EXPECT_EQ(boards().Count(), 6);
    reader.tableChanged();
    load("m2");
    EXPECT_TRUE(old.expired());
    load("m1");
    EXPECT_EQ(describe(boards()).first(),
              "m1_sb100 <Begin >m1_sb110 topic m1_sb100 'Introduction' s0 50,60,240,320");
}

TEST_P(LoadData, CalculatorNumbersAreReadFromTheirText)
{
    struct Case
    {
        const char* text;
        int index;
    };
    const Case cases[] = {{"9", 9},    {" 12", 12},  {"7abc", 7},  {"", 0},    {"abc", 0},
                          {"1 2", 12}, {"&H1F", 31}, {"&o17", 15}, {"-3", -3}, {"2.5", 2},
                          {"3.5", 4},  {"1e1", 10},  {"84.", 84},  {".", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LayoutBook book;
        book.topic("m4_sb100", "", "", "master", "", 1, 1, 1, 1, "", 0);
        book.calculator(1, "m4_sb100", c.text, 1, 1, 1, 1);
        use(book);
        load("m4");
        ASSERT_EQ(boards().Count(), 1);
        EXPECT_TRUE(boards().Item(1)->calculator().bIsValid);
        EXPECT_EQ(boards().Item(1)->calculator().lngIndex, c.index);
    }
}

TEST_P(LoadData, ElementRowsWithoutStoryboardsGoNowhere)
{
    LayoutBook book;
    book.graphic(1, "m5_sb100", "a.bmp", 0, 0, 0, 0);
    book.tip(1, "m5_sb100", "t.bmp");
    use(book);
    load("m5");
    EXPECT_EQ(boards().Count(), 0);
}

TEST_P(LoadData, AMissingSheetIsPassedOver)
{
    auto wb = std::make_unique<sheet::Workbook>();
    LayoutBook book;
    book.topic("m6_sb100", "", "", "master", "", 1, 1, 1, 1, "Only topics", 0);
    // A table of one sheet: the reader must not read Topics as Calculators.
    wb->addSheet("Topics");
    for (const auto& [key, cell] : book.workbook().sheet(1).cells())
        wb->loadValue(1, sheet::Sheet::keyRow(key), sheet::Sheet::keyColumn(key), cell.value);
    table.setWorkbook(std::move(wb));
    reader.tableChanged();
    load("m6");
    EXPECT_EQ(describe(boards()),
              QStringList({"m6_sb100 < > topic m6_sb100 'Only topics' s0 1,1,1,1"}));
}

TEST_P(LoadData, AJumpAcrossModulesReloadsFromTheTable)
{
    load("m1");
    view.current = "m1_sb120";
    ASSERT_TRUE(view.colStoryboards.JumpTo(boards().Item("m1_sb120")->strNextStoryboard));
    EXPECT_EQ(caption, QStringLiteral("Varnelle: Cash Management"));
    EXPECT_EQ(view.named("ShowCalculator"), QStringList({"ShowCalculator(69,5,6,7,8)"}));
    // Within the module: no reload.
    caption.clear();
    ASSERT_TRUE(view.colStoryboards.JumpTo("m2_sb100"));
    EXPECT_TRUE(caption.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Methods, LoadData,
                         ::testing::Values(ElementLayout::Method::EveryRow,
                                           ElementLayout::Method::ModuleIndex),
                         [](const auto& p) {
                             return p.param == ElementLayout::Method::EveryRow
                                        ? std::string("EveryRow")
                                        : std::string("ModuleIndex");
                         });

} // namespace
