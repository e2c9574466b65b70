#include "controls/pane_scroll_handler.h"
#include "fixtures/program_env.h"
#include "platform/controls.h"
#include "platform/slider.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

using platform::PictureBox;
using platform::Slider;

namespace {

QPixmap solid(QSize size, QColor colour)
{
    QPixmap pm(size);
    pm.fill(colour);
    return pm;
}

// A pane that scrolls like a topic: lines of 10 pixels, pages of 100,
// positions from 0 to its range; it writes down every call.
struct FakePane : ScrollablePane
{
    int32_t range = 500;
    int32_t pos = 0;
    QStringList calls;

    void GetScrollRanges(int32_t& x, int32_t& y) override
    {
        x = 0;
        y = range;
    }
    int32_t GetYScrollPos() override { return pos; }
    int32_t ScrollY(int16_t code, int32_t thumb, bool update) override
    {
        calls << QStringLiteral("ScrollY(%1,%2,%3)").arg(code).arg(thumb).arg(update);
        const int32_t steps[] = {-10, 10, -100, 100};
        pos = code == 4 ? thumb : pos + (code >= 0 && code < 4 ? steps[code] : 0);
        pos = std::clamp(pos, 0, range);
        return pos;
    }
};

// The Master pane's bar: pane at 20, 50, 400 x 300 with a 30-pixel heading,
// so the bar runs from 421, 80 to 438, 350 and its track is 236 long.
struct PaneScrollTest : ProgramTest
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PictureBox* up = new PictureBox(window.get());
    PictureBox* down = new PictureBox(window.get());
    Slider* track = new Slider(window.get());
    QPixmap upReleased = solid({17, 17}, Qt::white), upPressed = solid({17, 17}, Qt::gray);
    QPixmap downReleased = solid({17, 17}, Qt::cyan), downPressed = solid({17, 17}, Qt::blue);
    GScrollBar bar;
    FakePane pane;
    PaneScrollHandler handler{bar, pane};

    void SetUp() override
    {
        ProgramTest::SetUp();
        window->resize(640, 480);
        ASSERT_TRUE(bar.Init(1, upReleased, upPressed, downReleased, downPressed,
                             solid({17, 32}, Qt::darkBlue), solid({17, 17}, Qt::yellow), up, down,
                             track));
        handler.Connect();
        window->show();
    }
    void fit() { ASSERT_TRUE(handler.FitToPane(20, 50, 400, 300, 30)); }
    // The knob's centre in the slider's own pixels.
    QPoint knob() const { return {8, bar.ValueToPos(bar.Value())}; }
};

} // namespace

TEST_F(PaneScrollTest, ATopicLongerThanItsPaneGetsTheBarBesideIt)
{
    fit();
    EXPECT_EQ(QRectF(up->Left() / 15, up->Top() / 15, 17, 17), QRectF(421, 80, 17, 17));
    EXPECT_EQ(down->Top() / 15, 333);
    EXPECT_EQ(track->geometry(), QRect(421, 97, 17, 236));
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 500);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_TRUE(bar.Visible());
    EXPECT_TRUE(track->isVisible());

    // A shorter topic hides it, and a long one after a scrolled one starts
    // at the top again.
    pane.range = 0;
    EXPECT_FALSE(handler.FitToPane(20, 50, 400, 300, 30));
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(up->isVisible());
    pane.range = -1;
    EXPECT_FALSE(handler.FitToPane(20, 50, 400, 300, 30));
    pane.range = 800;
    bar.setVisible(true);
    bar.setValue(300);
    EXPECT_TRUE(handler.FitToPane(20, 50, 400, 300, 30));
    EXPECT_EQ(bar.Max(), 800);
    EXPECT_EQ(bar.Value(), 0);
}

TEST_F(PaneScrollTest, FittingRoundsEachSumHalfToEven)
{
    const struct
    {
        double left, top, width, height, offset;
        double barLeft, barTop, barBottom;
    } cases[] = {
        // Left and right round each on its own: 110.5 -> 110 and 127.5 ->
        // 128 make the bar 18 wide, and the arrows are centred in it.
        {9.5, 50, 100, 300, 30, 110.5, 80, 350},
        {10.5, 50, 100, 300, 30, 111.5, 80, 350}, // 111.5 -> 112, 128.5 -> 128
        {10, 50.5, 100, 299, 29, 111, 80, 350},   // 79.5 -> 80, 349.5 -> 350
        {10, 49.5, 100, 300, 30, 111, 80, 350},   // 79.5 -> 80, 349.5 -> 350
        {10, 48.5, 100, 300, 30, 111, 78, 348},   // 78.5 -> 78, 348.5 -> 348
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " offset " << c.offset);
        ASSERT_TRUE(handler.FitToPane(c.left, c.top, c.width, c.height, c.offset));
        EXPECT_EQ(up->Left() / 15, c.barLeft);
        EXPECT_EQ(up->Top() / 15, c.barTop);
        EXPECT_EQ(down->Top() / 15 + 17, c.barBottom);
    }
}

TEST_F(PaneScrollTest, ArrowsShowTheirPressedFaceAndScrollALine)
{
    fit();
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_EQ(down->Picture().cacheKey(), downPressed.cacheKey());
    EXPECT_EQ(up->Picture().cacheKey(), upReleased.cacheKey());
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_EQ(down->Picture().cacheKey(), downReleased.cacheKey());
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(1,0,1)"});
    EXPECT_EQ(bar.Value(), 10);

    QTest::mousePress(up, Qt::LeftButton);
    EXPECT_EQ(up->Picture().cacheKey(), upPressed.cacheKey());
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_EQ(up->Picture().cacheKey(), upReleased.cacheKey());
    EXPECT_EQ(pane.calls.last(), "ScrollY(0,0,1)");
    EXPECT_EQ(bar.Value(), 0);

    // The knob takes what the pane reports, even when the pane goes nowhere.
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(pane.calls.size(), 3);
    EXPECT_EQ(bar.Value(), 0);
}

TEST_F(PaneScrollTest, AClickOnTheTrackPagesOnceAndTheKnobGoesWhereThePaneWent)
{
    fit();
    // Below the knob: 150 of 236 is value 318, the pane pages down to 100.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(8, 150));
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(3,0,1)"});
    EXPECT_EQ(bar.Value(), 100);
    EXPECT_FALSE(handler.dragging());
    // Above the knob pages up.
    pane.calls.clear();
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(2,0,1)"});
    EXPECT_EQ(bar.Value(), 0);
    // The release point decides the direction, not the press point.
    pane.calls.clear();
    bar.setValue(pane.pos = 250);
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(8, 200));
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(8, 20));
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(2,0,1)"});
    EXPECT_EQ(bar.Value(), 150);
}

TEST_F(PaneScrollTest, DraggingTheKnobScrollsThePaneAndTheReleaseSetsTheKnobOnly)
{
    fit();
    bar.setValue(pane.pos = 100);
    const QPoint start = knob() + QPoint(0, 6); // on the knob, below its centre
    QTest::mousePress(track, Qt::LeftButton, {}, start);
    EXPECT_TRUE(handler.dragging());
    EXPECT_TRUE(pane.calls.isEmpty());
    QTest::mouseMove(track, QPoint(8, 118)); // half-way: value 250
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(4,250,1)"});
    EXPECT_EQ(bar.Value(), 250);
    QTest::mouseMove(track, QPoint(8, -20)); // above the track: the lower limit
    EXPECT_EQ(pane.calls.last(), "ScrollY(4,0,1)");
    EXPECT_EQ(bar.Value(), 0);
    QTest::mouseMove(track, QPoint(8, 177)); // 375
    EXPECT_EQ(bar.Value(), 375);
    pane.calls.clear();
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(8, 180)); // 381
    EXPECT_TRUE(pane.calls.isEmpty());
    EXPECT_EQ(bar.Value(), 381);
    EXPECT_EQ(pane.pos, 375);
    EXPECT_FALSE(handler.dragging());
    // Moving afterwards scrolls nothing.
    QTest::mouseMove(track, QPoint(8, 30));
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST_F(PaneScrollTest, TheKnobFollowsWhatThePaneReportsWhileDragging)
{
    fit();
    pane.range = 300; // the pane stops short of the bar's upper limit
    QTest::mousePress(track, Qt::LeftButton, {}, knob());
    QTest::mouseMove(track, QPoint(8, 230)); // 487: the pane stops at 300
    EXPECT_EQ(pane.calls, QStringList{"ScrollY(4,487,1)"});
    EXPECT_EQ(bar.Value(), 300);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(8, 230));
}

TEST_F(PaneScrollTest, OnlyTheLeftButtonActsOnTheTrack)
{
    fit();
    QTest::mouseClick(track, Qt::RightButton, {}, QPoint(8, 150));
    QTest::mousePress(track, Qt::RightButton, {}, knob());
    EXPECT_FALSE(handler.dragging());
    QTest::mouseMove(track, QPoint(8, 150));
    QTest::mouseRelease(track, Qt::RightButton, {}, QPoint(8, 150));
    EXPECT_TRUE(pane.calls.isEmpty());
    EXPECT_EQ(bar.Value(), 0);
    // A release without a press (the press went to another control) does
    // not page either.
    handler.SliderMouseUp(1, 150);
    EXPECT_TRUE(pane.calls.isEmpty());
}

TEST_F(PaneScrollTest, TheWheelOverTheBarScrollsThreeLinesANotch)
{
    fit();
    QWheelEvent towards(QPointF(8, 100), QPointF(8, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(track, &towards);
    EXPECT_EQ(pane.calls, QStringList(3, "ScrollY(1,0,1)"));
    EXPECT_EQ(bar.Value(), 30);
    pane.calls.clear();
    handler.SliderWheel(2);
    EXPECT_EQ(pane.calls, QStringList(6, "ScrollY(0,0,1)"));
    EXPECT_EQ(bar.Value(), 0);
}

TEST_F(PaneScrollTest, ThePanesOwnScrollingMovesTheKnobWhileTheBarIsShown)
{
    fit();
    pane.pos = 220;
    handler.PaneScrolled();
    EXPECT_EQ(bar.Value(), 220);
    bar.setVisible(false);
    pane.pos = 40;
    handler.PaneScrolled();
    EXPECT_EQ(bar.Value(), 220);
}

TEST_F(PaneScrollTest, AnAbsentPaneAnswersAsAPaneWithoutATopic)
{
    std::shared_ptr<FakePane> found;
    ScrollablePaneOf<FakePane> lookup([&found] { return found; });
    int32_t x = 7, y = 7;
    lookup.GetScrollRanges(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(lookup.GetYScrollPos(), -1);
    EXPECT_EQ(lookup.ScrollY(3, 0, true), 0);

    found = std::make_shared<FakePane>();
    found->pos = 30;
    lookup.GetScrollRanges(x, y);
    EXPECT_EQ(y, 500);
    EXPECT_EQ(lookup.GetYScrollPos(), 30);
    EXPECT_EQ(lookup.ScrollY(3, 0, true), 130);
    EXPECT_EQ(found->calls, QStringList{"ScrollY(3,0,1)"});
}
