/*
 * Checks screen capabilities, system metrics and window placement against the screen and the frame
 * metrics that forms use.
 */
#include "platform/display.h"
#include "platform/forms.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

TEST(DisplayTest, CapabilitiesComeFromTheScreenUnlessATestSetsThem)
{
    // The offscreen screen: 96 logical pixels per inch, 32 bits per pixel.
    EXPECT_EQ(GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(999), 0);
    setDisplayCapsForTesting(DisplayCaps{120, 4});
    EXPECT_EQ(GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(BITSPIXEL), 4);
    // An empty optional drops the override, so the values 120 and 4 do not carry over into later
    // tests.
    setDisplayCapsForTesting(std::nullopt);
    EXPECT_EQ(GetDeviceCaps(LOGPIXELSX), 96);
}

TEST(DisplayTest, SystemMetricsMatchTheWindowFrames)
{
    const FrameMetrics dialog = frameMetrics(BorderStyle::FixedDialog, true);
    // Subtracting the bottom frame from the top one leaves just the caption height.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), dialog.top - dialog.bottom);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), dialog.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
}

TEST(DisplayTest, TopmostKeepsPlaceAndSize)
{
    QWidget w;
    w.setGeometry(40, 50, 200, 100);
    w.show();
    // The two flags make the zero position and size ignored; without them the window would be
    // moved and shrunk.
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(200, 100));
    EXPECT_EQ(ScreenToClient(w, w.mapToGlobal(QPoint(7, 9))), QPoint(7, 9));
}
