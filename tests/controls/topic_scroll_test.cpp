// A topic pane of the program scrolled through its scroll bar: the real
// display control and pane wrapper, the bar's own pictures, the mouse on the
// bar. With VARNELLE_SHOT_DIR set the test also leaves a picture of the
// dragged bar there (topic_scroll_dpr<N>.png) for a person to look at.
#include "controls/pane_scroll_handler.h"
#include "controls/scroll_bar_art.h"
#include "hypertext/test_title.h"
#include "platform/controls.h"
#include "platform/hypertext.h"
#include "platform/slider.h"
#include "topics/mv_panes.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Members are destroyed in reverse order: the handler, the bar and the panes go before the window,
// which deletes its four child controls through Qt parentage, and the directory with the title
// file goes last.
struct TopicScrollTest : ::testing::Test
{
    QTemporaryDir dir;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    platform::HypertextControl* mv = new platform::HypertextControl(window.get());
    platform::PictureBox* up = new platform::PictureBox(window.get());
    platform::PictureBox* down = new platform::PictureBox(window.get());
    platform::Slider* track = new platform::Slider(window.get());
    MVPanes panes;
    GScrollBar bar;
    // The pane is looked up by name on use, so this adapter can be built before SetUp adds
    // "Master".
    ScrollablePaneOf<MVPane> master{[this] { return panes.Item(QStringLiteral("Master")); }};
    PaneScrollHandler handler{bar, master};

    void SetUp() override
    {
        // The body has to be long enough to overflow the pane, because FitToPane returns false,
        // and SetUp fails, when there is nothing to scroll.
        const QString path = testing_title::build(
            dir, QStringLiteral("@topic m1_sb100\n@title Goals\n@heading\n<h1>Setting goals</h1>\n"
                                "@body\n") +
                     testing_title::longBody(60));
        window->resize(638, 456);
        mv->setGeometry(20, 50, 400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(mv->setTitleFile(path), 0);
        ASSERT_TRUE(panes.Add(QStringLiteral("Master"), mv));
        // The topic must be showing before FitToPane runs below: both the scroll range and the
        // heading height passed there come from it.
        ASSERT_TRUE(panes.Item(QStringLiteral("Master"))->GotoTopicContext("m1_sb100"));
        using art::ArrowDirection;
        ASSERT_TRUE(bar.Init(1, art::ScrollArrow(ArrowDirection::Up, false),
                             art::ScrollArrow(ArrowDirection::Up, true),
                             art::ScrollArrow(ArrowDirection::Down, false),
                             art::ScrollArrow(ArrowDirection::Down, true),
                             art::ScrollTrack(Qt::Vertical), art::ScrollThumb(), up, down, track));
        handler.Connect();
        // Without this connection a scroll that starts in the topic itself, such as its own wheel,
        // would leave the knob where it was.
        QObject::connect(mv, &platform::HypertextControl::scrolled, &handler,
                         &PaneScrollHandler::PaneScrolled);
        ASSERT_TRUE(handler.FitToPane(20, 50, 400, 300, mv->topOffset()));
    }
    // Read from the pane and not from the bar, so that comparing it with bar.Value() checks two
    // separate states.
    int32_t position() { return panes.Item(QStringLiteral("Master"))->GetYScrollPos(); }
};

} // namespace

TEST_F(TopicScrollTest, TheBarStandsBesideTheTopicBelowItsHeading)
{
    int32_t x = 0, range = 0;
    panes.Item(QStringLiteral("Master"))->GetScrollRanges(x, range);
    ASSERT_GT(range, 300);
    EXPECT_GT(mv->topOffset(), 0);
    EXPECT_EQ(bar.Max(), range);
    // The bar starts one pixel right of the pane: 20 + 400 + 1 = 421. The lower arrow ends at the
    // pane's bottom edge: 50 + 300 - 17 = 333.
    EXPECT_EQ(up->geometry(), QRect(421, 50 + mv->topOffset(), 17, 17));
    EXPECT_EQ(down->geometry(), QRect(421, 333, 17, 17));
    EXPECT_EQ(track->geometry().top(), 50 + mv->topOffset() + 17);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the edge where
    // the arrow begins.
    EXPECT_EQ(track->geometry().bottom() + 1, 333);
    EXPECT_TRUE(track->isVisible());
}

TEST_F(TopicScrollTest, DraggingTheKnobHalfwayShowsTheMiddleOfTheTopic)
{
    const int length = int(track->Height());
    // At value 0 the knob sits at the top of the track, so a press at 2 takes hold of it; a press
    // off the knob would page instead.
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(8, 2));
    ASSERT_TRUE(handler.dragging());
    QTest::mouseMove(track, QPoint(8, length / 2));
    // The release sets only the knob and does not scroll the pane, so it repeats the point of the
    // last move; otherwise position() and bar.Value() would differ.
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(8, length / 2));
    const int32_t half = bar.PosToValue(int16_t(length / 2));
    // One pixel of track stands for about Max / length values, which sets the tolerance: a range
    // of 500 on a track of 236 allows 500 / 236 + 1 = 3.
    EXPECT_NEAR(half, bar.Max() / 2, bar.Max() / length + 1);
    EXPECT_EQ(position(), half);
    EXPECT_EQ(bar.Value(), half);
    EXPECT_NEAR(track->knobCentre(), length / 2, 1);

    if (const QByteArray shots = qgetenv("VARNELLE_SHOT_DIR"); !shots.isEmpty()) {
        QApplication::processEvents();
        window->grab().save(QStringLiteral("%1/topic_scroll_dpr%2.png")
                                .arg(QString::fromLocal8Bit(shots))
                                .arg(qApp->devicePixelRatio()));
    }
}

TEST_F(TopicScrollTest, ArrowsTrackAndThePanesOwnWheelMoveTopicAndKnobTogether)
{
    QTest::mouseClick(down, Qt::LeftButton);
    const int32_t afterLine = position();
    EXPECT_GT(afterLine, 0);
    EXPECT_EQ(bar.Value(), afterLine);

    // Three pixels above the track's end is below the knob, so this click pages down.
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(8, int(track->Height()) - 3));
    const int32_t afterPage = position();
    EXPECT_GT(afterPage, afterLine + 100);
    EXPECT_EQ(bar.Value(), afterPage);

    // The wheel over the topic itself scrolls it; its notification moves the
    // knob.
    QWheelEvent wheel(QPointF(200, 200), mv->mapToGlobal(QPointF(200, 200)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the topic's body and not to the track, so the bar's own wheel handling plays no
    // part. A delta of +120 is one notch upwards, which is why the position must fall.
    QApplication::sendEvent(panes.Item(QStringLiteral("Master"))->MV()->bodyRegion(), &wheel);
    EXPECT_LT(position(), afterPage);
    EXPECT_EQ(bar.Value(), position());

    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(bar.Value(), position());
}
