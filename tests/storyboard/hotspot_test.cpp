// Hotspots in the two panes: what each pane word does in the Master and in
// the Details pane, malformed hotspot text, and the pop-up placed by the
// pointer.
#include "main_window_fixture.h"

namespace {

// The main window with its example and tip windows written down instead of
// shown (those windows are not part of this test).
class RecordingMain : public frmMain
{
public:
    QStringList calls;
    void ShowExample(const QString& strName) override { calls << "example " + strName; }
    void ShowTipFromTOC(const QString& strName) override { calls << "tip " + strName; }
};

struct Hotspots : MainWindowTest
{
    RecordingMain* w = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        app::strStoryboard = QStringLiteral("m1_sb100");
        w = new RecordingMain;
        platform::Forms::Load(*w);
    }

    // Sends a hotspot notification of a pane; returns the handled flag.
    int16_t click(bool master, const char* data, int32_t kind = 0, int16_t handled = 0)
    {
        if (master)
            w->mvPaneMaster_HotspotClick(kind, data, handled);
        else
            w->mvPaneDetails_HotspotClick(kind, data, handled);
        return handled;
    }
    // What is on screen: the storyboard, the Details pane's topic or "-",
    // and the calls to the example and tip windows.
    QString state() const
    {
        return w->lblCurrentStoryboard() + u' ' +
               (w->mvPaneDetails->isHidden() ? QStringLiteral("-")
                                             : w->mvPaneDetails->contextString()) +
               (w->calls.isEmpty() ? QString() : u' ' + w->calls.join(u','));
    }
};

} // namespace

TEST_F(Hotspots, PaneWordsInTheMasterAndTheDetailsPane)
{
    const struct
    {
        bool master;
        const char* data;
        const char* after; // state() afterwards, from m1_sb100 with nothing open
    } cases[] = {
        {true, "'m1_sb110' 'master'", "m1_sb110 -"},
        {false, "'m1_sb110' 'master'", "m1_sb100 -"},
        {true, "'m1_sb190' 'details'", "m1_sb100 m1_sb190"},
        {false, "'m1_sb190' 'details'", "m1_sb100 -"},
        {true, "'ex1' 'example'", "m1_sb100 - example ex1"},
        {false, "'ex1' '  example '", "m1_sb100 - example ex1"},
        {true, "'tip1.bmp' 'tips'", "m1_sb100 - tip tip1.bmp"},
        {false, "'tip1.bmp' 'tips'", "m1_sb100 -"},
        // Pane words are compared exactly.
        {true, "'m1_sb110' 'Master'", "m1_sb100 -"},
        {true, "'m1_sb110' 'masters'", "m1_sb100 -"},
        {true, "'m1_sb110'", "m1_sb100 -"},
    };
    for (const auto& c : cases) {
        w->colStoryboards->JumpTo(QStringLiteral("m1_sb100")); // nothing open
        w->calls.clear();
        ASSERT_EQ(state(), QStringLiteral("m1_sb100 -"));
        EXPECT_EQ(click(c.master, c.data), -1) << c.data;
        EXPECT_EQ(state(), QLatin1String(c.after)) << (c.master ? "Master " : "Details ") << c.data;
    }
}

TEST_F(Hotspots, OnlyTextHotspotsAreHandledAndMalformedOnesDoNothing)
{
    for (int32_t kind : {1, 2, 3, 7}) {
        EXPECT_EQ(click(true, "'m1_sb110' 'master'", kind, 0), 0) << kind;
        EXPECT_EQ(click(true, "'m1_sb110' 'master'", kind, -1), -1) << kind;
    }
    EXPECT_EQ(state(), QStringLiteral("m1_sb100 -"));
    for (const char* data : {"no quotes", "'m1_sb110' 'master", "", "'"})
        EXPECT_EQ(click(true, data), -1) << data;
    EXPECT_EQ(state(), QStringLiteral("m1_sb100 -"));
}

TEST_F(Hotspots, AClickOnALinkOfTheMasterPaneJumps)
{
    expose(*w);
    platform::HypertextRegion* body = w->mvPaneMaster->bodyRegion();
    QPoint at(-1, -1);
    for (int y = 0; y < body->height() && at.x() < 0; y += 2)
        for (int x = 0; x < body->width(); x += 3)
            if (body->hotspotAt(QPoint(x, y)) == QLatin1String("'m1_sb190' 'details'")) {
                at = QPoint(x, y);
                break;
            }
    ASSERT_GE(at.x(), 0) << "the link is not on screen";
    QTest::mouseClick(body, Qt::LeftButton, {}, at);
    EXPECT_EQ(state(), QStringLiteral("m1_sb100 m1_sb190"));
}

TEST_F(Hotspots, APopupStandsAboveAndLeftOfThePointerAndInsideTheWindow)
{
    expose(*w);
    platform::HypertextControl& pane = *w->mvPaneMaster;
    // Far from the edges its lower right corner is 20 pixels from the
    // pointer: the hidden search control measures it right the first time.
    const QPoint pointer(600, 440);
    w->ShowPopup(pane, QStringLiteral("M8_SB110"), pointer);
    ASSERT_NE(pane.popup(), nullptr);
    const QRect popup(w->mapFromGlobal(pane.popup()->pos()), pane.popup()->size());
    EXPECT_EQ(popup.bottomRight() + QPoint(1, 1), pointer - QPoint(20, 20));
    EXPECT_EQ(w->mvSearch->size(), QSize(640, 480));
    EXPECT_TRUE(w->mvSearch->isHidden());
    // Near the top left corner the pop-up is moved to the window's edge.
    w->ShowPopup(pane, QStringLiteral("m8_sb110"), QPoint(30, 25));
    ASSERT_NE(pane.popup(), nullptr);
    EXPECT_EQ(pane.popupX(), -pane.x());
    EXPECT_EQ(pane.popupY(), -pane.y());
    EXPECT_EQ(pane.popup()->pos(), w->mapToGlobal(QPoint(0, 0)));
}

TEST_F(Hotspots, APopupOfATargetThatIsNotInTheTitleShowsNothing)
{
    expose(*w);
    w->ShowPopup(*w->mvPaneMaster, QStringLiteral("m8_sb11"), QPoint(300, 300));
    EXPECT_EQ(w->mvPaneMaster->popup(), nullptr);
    EXPECT_EQ(click(true, "'m8_sb999' 'popup'"), -1);
    EXPECT_EQ(w->mvPaneMaster->popup(), nullptr);
    // In the Details pane the pop-up belongs to that pane.
    w->colStoryboards->ShowDetailsTopic(QStringLiteral("m1_sb190"));
    w->ShowPopup(*w->mvPaneDetails, QStringLiteral("m8_sb110"), QPoint(300, 300));
    EXPECT_NE(w->mvPaneDetails->popup(), nullptr);
    EXPECT_EQ(w->mvPaneMaster->popup(), nullptr);
}
