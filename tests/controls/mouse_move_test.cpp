#include "app/globals.h"
#include "controls/c_mouse_move.h"
#include "controls/c_tab_strip.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <map>

namespace {

using Button = MouseMoveView::Button;
using Face = MouseMoveView::Face;

// The main window as the handler and the tab strip see it: the face of each
// button and tab, and a count of every picture change (each one a repaint).
struct RecordingWindow : MouseMoveView, TabStripView
{
    std::map<Button, Face> buttons;
    std::array<int, 4> tabs{0, 0, 0, 0};
    int changes = 0;
    bool calculatorVisible = false;
    bool topicVisible = true;

    void setButtonFace(Button b, Face f) override
    {
        buttons[b] = f;
        ++changes;
    }
    bool ControlVisible(MainControl c) const override
    {
        return (c == MainControl::ssObject && calculatorVisible) ||
               (c == MainControl::mvPaneMaster && topicVisible);
    }
    void setTabPicture(int tab, int picture) override
    {
        tabs[size_t(tab)] = picture;
        ++changes;
    }
    QString lblCurrentStoryboard() const override { return QStringLiteral("m1_sb100"); }
    void JumpToStoryboard(const QString&) override {}

    // "TOC=Focus Glossary=Up ..." for the buttons set so far.
    QString faces() const
    {
        static const char* bn[] = {"TOC", "Glossary", "Options", "Search", "Exit", "Binder"};
        static const char* fn[] = {"Up", "Focus", "Down", "Disabled"};
        QStringList out;
        for (const auto& [b, f] : buttons)
            out << QStringLiteral("%1=%2").arg(bn[int(b)], fn[int(f)]);
        return out.join(u' ');
    }
};

struct MouseMoveTest : ::testing::Test
{
    RecordingWindow window;
    CTabStrip tabs{window};
    CMouseMove mouse{window, tabs};

    void SetUp() override
    {
        app::resetGlobals();
        app::bPrintAllowed = true;
        tabs.OnMouseMoveA();
    }
    void TearDown() override { app::resetGlobals(); }
    // Every button at rest, as after the mouse crossed the background.
    void rest()
    {
        mouse.OnMouseMove(11);
        mouse.OnMouseMove(0);
        window.changes = 0;
    }
};

} // namespace

TEST_F(MouseMoveTest, EachNumberHighlightsItsControl)
{
    const struct
    {
        int id;
        const char* buttons;
        std::array<int, 4> tabs;
    } cases[] = {
        {5, "TOC=Focus Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {1, 6, 10, 14}},
        {6, "TOC=Up Glossary=Focus Options=Up Search=Up Exit=Up Binder=Up", {1, 6, 10, 14}},
        {7, "TOC=Up Glossary=Up Options=Focus Search=Up Exit=Up Binder=Up", {1, 6, 10, 14}},
        {8, "TOC=Up Glossary=Up Options=Up Search=Focus Exit=Up Binder=Up", {1, 6, 10, 14}},
        {9, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Focus Binder=Up", {1, 6, 10, 14}},
        {10, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Focus", {1, 6, 10, 14}},
        // Tabs: the buttons are not touched.
        {1, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {4, 6, 10, 14}},
        {2, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {1, 7, 10, 14}},
        {3, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {1, 6, 11, 14}},
        {4, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {1, 6, 10, 15}},
        {0, "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up", {1, 6, 10, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        rest();
        mouse.OnMouseMove(c.id);
        EXPECT_EQ(window.faces(), c.buttons);
        EXPECT_EQ(window.tabs, c.tabs);
        EXPECT_EQ(mouse.lastID(), c.id);
    }
}

TEST_F(MouseMoveTest, TheSameNumberAgainRepaintsNothing)
{
    for (int id : {0, 1, 3, 5, 9, 10, 11}) {
        SCOPED_TRACE(id);
        mouse.OnMouseMove(id == 0 ? 12 : 0);
        mouse.OnMouseMove(id);
        window.changes = 0;
        for (int i = 0; i < 50; ++i)
            mouse.OnMouseMove(id);
        EXPECT_EQ(window.changes, 0);
    }
    // At first the background counts as handled already.
    RecordingWindow fresh;
    CTabStrip freshTabs{fresh};
    CMouseMove freshMouse{fresh, freshTabs};
    freshMouse.OnMouseMove(0);
    EXPECT_EQ(fresh.changes, 0);
}

TEST_F(MouseMoveTest, FromTOCStraightOntoExitTOCStaysLit)
{
    rest();
    mouse.OnMouseMove(5);
    mouse.OnMouseMove(9);
    EXPECT_EQ(window.faces(), "TOC=Focus Glossary=Up Options=Up Search=Up Exit=Focus Binder=Up");
    // Crossing the background puts it out.
    mouse.OnMouseMove(0);
    EXPECT_EQ(window.faces(), "TOC=Up Glossary=Up Options=Up Search=Up Exit=Up Binder=Up");
    // So does passing onto another button.
    mouse.OnMouseMove(6);
    mouse.OnMouseMove(9);
    mouse.OnMouseMove(7);
    EXPECT_EQ(window.faces(), "TOC=Up Glossary=Up Options=Focus Search=Up Exit=Up Binder=Up");
}

TEST_F(MouseMoveTest, TabsHighlightTheSelectedOneDifferently)
{
    tabs.SelectTab(2);
    rest();
    mouse.OnMouseMove(3); // the selected tab
    EXPECT_EQ(window.tabs, (std::array<int, 4>{2, 6, 12, 14}));
    mouse.OnMouseMove(4); // another: the selected one is plainly selected
    EXPECT_EQ(window.tabs, (std::array<int, 4>{2, 6, 9, 15}));
    // From a tab onto a button leaves the tab lit; the background restores it.
    mouse.OnMouseMove(8);
    EXPECT_EQ(window.tabs[3], 15);
    mouse.OnMouseMove(0);
    EXPECT_EQ(window.tabs, (std::array<int, 4>{2, 6, 9, 14}));
}

TEST_F(MouseMoveTest, TheBinderFollowsWhatThereIsToPrint)
{
    const struct
    {
        bool printAllowed, calculator, topic;
        int id;
        const char* binder; // "" when the binder's face is never set
    } cases[] = {
        {true, false, true, 10, "Focus"},    {true, true, false, 10, "Focus"},
        {true, true, true, 0, "Up"},         {true, false, false, 10, "Disabled"},
        {true, false, false, 0, "Disabled"}, {true, false, false, 6, "Disabled"},
        {true, false, true, 9, ""}, // Exit alone changes
        {false, true, true, 10, ""},         {false, true, true, 0, ""},
        {false, false, false, 5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.printAllowed << c.calculator << c.topic << " " << c.id);
        app::bPrintAllowed = c.printAllowed;
        window.calculatorVisible = c.calculator;
        window.topicVisible = c.topic;
        mouse.OnMouseMove(c.id == 11 ? 12 : 11);
        window.buttons.erase(Button::Binder);
        mouse.OnMouseMove(c.id);
        const auto it = window.buttons.find(Button::Binder);
        const char* fn[] = {"Up", "Focus", "Down", "Disabled"};
        EXPECT_EQ(it == window.buttons.end() ? "" : fn[int(it->second)], std::string(c.binder));
    }
}

TEST_F(MouseMoveTest, AnUnknownNumberIsRememberedAndChangesNothing)
{
    rest();
    mouse.OnMouseMove(42);
    EXPECT_EQ(window.changes, 0);
    EXPECT_EQ(mouse.lastID(), 42);
    mouse.OnMouseMove(0);
    EXPECT_GT(window.changes, 0);
}
