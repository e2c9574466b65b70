#include "controls/c_tab_strip.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>

namespace {

// The window as the tab strip sees it: the picture each tab shows, every
// picture change and every jump in order.
struct RecordingTabs : TabStripView
{
    std::array<int, 4> faces{0, 0, 0, 0};
    QStringList calls;
    QString current = QStringLiteral("m3_sb45");

    void setTabPicture(int tab, int picture) override
    {
        faces[size_t(tab)] = picture;
        calls << QStringLiteral("tab %1 = %2").arg(tab).arg(picture);
    }
    QString lblCurrentStoryboard() const override { return current; }
    void JumpToStoryboard(const QString& key) override { calls << "jump " + key; }
};

struct TabStripTest : ::testing::Test
{
    RecordingTabs view;
    CTabStrip strip{view};
    // The faces at rest with tab 0 selected.
    void SetUp() override
    {
        strip.OnMouseMoveA();
        view.calls.clear();
    }
};

} // namespace

TEST_F(TabStripTest, TheFirstFacesShowTabZeroSelected)
{
    EXPECT_EQ(strip.currentTab(), 0);
    EXPECT_EQ(view.faces, (std::array<int, 4>{1, 6, 10, 14}));
}

TEST_F(TabStripTest, EveryModuleAndTabLeadsToItsStoryboard)
{
    const char* table[7][4] = {
        {"m1_sb100", "m1_sb185", "m1_sb370", "m1_sb430"},
        {"m2_sb20", "m2_sb186", "m2_sb330", "m2_sb350"},
        {"m3_sb20", "m3_sb45", "m3_sb450", "m3_sb480"},
        {"m4_sb20", "m4_sb135", "m4_sb480", "m4_sb500"},
        {"m5_sb20", "m5_sb55", "m5_sb460", "m5_sb500"},
        {"m6_sb20", "m6_sb75", "m6_sb520", "m6_sb565"},
        {"m7_sb20", "m7_sb108", "m7_sb250", "m7_sb290"},
    };
    for (int module = 1; module <= 7; ++module) {
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(testing::Message() << "module " << module << " tab " << tab);
            // From a storyboard somewhere in the module, by a click.
            view.current = QStringLiteral("m%1_sb999b").arg(module);
            view.calls.clear();
            strip.OnClick(tab);
            ASSERT_FALSE(view.calls.isEmpty());
            EXPECT_EQ(view.calls.last(), QStringLiteral("jump ") + table[module - 1][tab]);
            EXPECT_EQ(strip.currentTab(), tab);
        }
    }
    EXPECT_EQ(CTabStrip::Target(0, 1), "");
    EXPECT_EQ(CTabStrip::Target(8, 1), "");
    EXPECT_EQ(CTabStrip::Target(3, 4), "");
}

TEST_F(TabStripTest, ATabClickSelectsThenJumps)
{
    view.current = "m3_sb45";
    strip.OnClick(2);
    EXPECT_EQ(view.calls, (QStringList{"tab 0 = 2", "tab 2 = 9", "jump m3_sb450"}));
    EXPECT_EQ(strip.currentTab(), 2);
}

TEST_F(TabStripTest, AClickOnTheSelectedTabStillJumps)
{
    view.current = "m5_sb470";
    strip.OnClick(0);
    EXPECT_EQ(view.calls, QStringList{"jump m5_sb20"});
    strip.OnClick(0);
    EXPECT_EQ(view.calls, (QStringList{"jump m5_sb20", "jump m5_sb20"}));
}

TEST_F(TabStripTest, AKeyOutsideTheTabbedModulesJumpsNowhere)
{
    // The window hides the tabs there; a click that comes anyway selects
    // the tab and goes nowhere.
    for (const char* key : {"m0_sb000", "m8_sb100", "", "m", "mx_sb1", "Begin"}) {
        SCOPED_TRACE(key);
        view.current = key;
        view.calls.clear();
        strip.OnClick(1);
        for (const QString& call : view.calls)
            EXPECT_FALSE(call.startsWith("jump")) << call.toStdString();
    }
    EXPECT_EQ(strip.currentTab(), 1);
    // The tips index m10_sb100 reads as module 1, as its second character
    // says.
    view.current = "m10_sb100";
    strip.OnClick(3);
    EXPECT_EQ(view.calls.last(), "jump m1_sb430");
}

TEST_F(TabStripTest, SelectingSwapsOnlyTheTwoFacesThatChange)
{
    strip.SelectTab(3);
    EXPECT_EQ(view.calls, (QStringList{"tab 0 = 2", "tab 3 = 13"}));
    EXPECT_EQ(view.faces, (std::array<int, 4>{2, 6, 10, 13}));
    view.calls.clear();
    strip.SelectTab(3);
    EXPECT_TRUE(view.calls.isEmpty());
    // No such tab: nothing.
    strip.SelectTab(4);
    strip.SelectTab(-1);
    strip.OnClick(7);
    strip.OnMouseMove(4);
    EXPECT_TRUE(view.calls.isEmpty());
    EXPECT_EQ(strip.currentTab(), 3);
}

TEST_F(TabStripTest, TheMouseOverATabHighlightsIt)
{
    strip.SelectTab(1);
    // Over the selected tab: its selected-highlighted face.
    strip.OnMouseMove(1);
    EXPECT_EQ(view.faces, (std::array<int, 4>{2, 8, 10, 14}));
    // Over another: that tab highlighted, the selected one plainly selected.
    strip.OnMouseMove(3);
    EXPECT_EQ(view.faces, (std::array<int, 4>{2, 5, 10, 15}));
    strip.OnMouseMove(0);
    EXPECT_EQ(view.faces, (std::array<int, 4>{3, 5, 10, 14}));
    // Every tab at rest again.
    strip.OnMouseMoveA();
    EXPECT_EQ(view.faces, (std::array<int, 4>{2, 5, 10, 14}));
}

TEST_F(TabStripTest, TabsAreNamedByTheWordOnTheirFace)
{
    const char* names[] = {"Basics", "Details", "Strategies", "Monitoring"};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(CTabStrip::TabName(t), names[t]);
        EXPECT_FALSE(CTabStrip::TabDescription(t).isEmpty());
    }
    EXPECT_TRUE(CTabStrip::TabName(4).isEmpty());
    EXPECT_TRUE(CTabStrip::TabDescription(-1).isEmpty());
}
