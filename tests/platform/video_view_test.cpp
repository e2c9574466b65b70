// Video frames become images on the CPU in the colours they carry, for
// every pixel layout a decoder hands over.
#include "platform/video_view.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using platform::VideoView;

namespace {

using Fill = std::function<void(QVideoFrame&)>;

QImage convert(QVideoFrameFormat::PixelFormat format, const Fill& fill)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(4, 2), format));
    // An ASSERT cannot be used in a function that returns a value, so a failed mapping is recorded
    // and the code goes on.
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    fill(frame);
    // The write mapping has to end before the conversion, which needs to read the same frame.
    frame.unmap();
    return VideoView::toImage(frame);
}

// Every pixel of a 32-bit layout given as its four bytes in memory order.
Fill bytes32(uchar a, uchar b, uchar c, uchar d)
{
    // The bytes are captured by value because the returned function runs after the parameters are
    // gone.
    return [=](QVideoFrame& f) {
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                // Rows are found by the frame's own stride, which may be longer than the visible
                // pixels.
                uchar* p = f.bits(0) + y * f.bytesPerLine(0) + x * 4;
                p[0] = a, p[1] = b, p[2] = c, p[3] = d;
            }
    };
}

// Limited-range BT.601 orange: R 240, G 120, B 30.
constexpr int kY = 141, kU = 71, kV = 187;
// Worked back for red: 1.164 * (141 - 16) + 1.596 * (187 - 128) is about 239.7, which rounds to
// 240.
const QColor kOrange(240, 120, 30);

void fillPlane(QVideoFrame& f, int plane, int rows, uchar value)
{
    // Whole strides are filled, padding included, so rows must be the plane's own number of rows
    // and not the frame's.
    std::memset(f.bits(plane), value, static_cast<size_t>(f.bytesPerLine(plane) * rows));
}

Fill planar(int uPlane, int vPlane)
{
    return [=](QVideoFrame& f) {
        fillPlane(f, 0, f.height(), kY);
        // Chroma has half the height: one row for this frame of two. The caller gives the plane
        // numbers because YV12 stores V before U.
        fillPlane(f, uPlane, f.height() / 2, kU);
        fillPlane(f, vPlane, f.height() / 2, kV);
    };
}

Fill interleavedChroma(bool vFirst)
{
    return [=](QVideoFrame& f) {
        fillPlane(f, 0, f.height(), kY);
        // One U and V pair serves a block of 2 by 2 pixels, so a 4 by 2 frame has a single chroma
        // row of two pairs.
        for (int y = 0; y < f.height() / 2; ++y)
            for (int x = 0; x < f.width() / 2; ++x) {
                uchar* c = f.bits(1) + y * f.bytesPerLine(1) + x * 2;
                c[0] = vFirst ? kV : kU;
                c[1] = vFirst ? kU : kV;
            }
    };
}

Fill packed(bool yFirst)
{
    return yFirst ? bytes32(kY, kU, kY, kV) : bytes32(kU, kY, kV, kY);
}

// Rounding to 8-bit YUV and back shifts a channel slightly, hence the margin of 3. Alpha is not
// compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

TEST(VideoViewTest, EveryLayoutGivesTheColoursOfTheFrame)
{
    struct Case
    {
        const char* name;
        QVideoFrameFormat::PixelFormat format;
        Fill fill;
        QColor expected;
    };
    // The three channels lie at least 20 apart, so swapping any two of them goes well beyond the
    // margin.
    const QColor teal(20, 140, 160);
    // The X layouts carry 0 in their unused byte, and the colour must come out the same as with an
    // alpha of 255.
    const Case cases[] = {
        {"ARGB", QVideoFrameFormat::Format_ARGB8888, bytes32(255, 20, 140, 160), teal},
        {"XRGB", QVideoFrameFormat::Format_XRGB8888, bytes32(0, 20, 140, 160), teal},
        {"BGRA", QVideoFrameFormat::Format_BGRA8888, bytes32(160, 140, 20, 255), teal},
        {"BGRX", QVideoFrameFormat::Format_BGRX8888, bytes32(160, 140, 20, 0), teal},
        {"RGBA", QVideoFrameFormat::Format_RGBA8888, bytes32(20, 140, 160, 255), teal},
        {"RGBX", QVideoFrameFormat::Format_RGBX8888, bytes32(20, 140, 160, 0), teal},
        {"ABGR", QVideoFrameFormat::Format_ABGR8888, bytes32(255, 160, 140, 20), teal},
        {"XBGR", QVideoFrameFormat::Format_XBGR8888, bytes32(0, 160, 140, 20), teal},
        {"YUV420P", QVideoFrameFormat::Format_YUV420P, planar(1, 2), kOrange},
        {"YV12", QVideoFrameFormat::Format_YV12, planar(2, 1), kOrange},
        {"NV12", QVideoFrameFormat::Format_NV12, interleavedChroma(false), kOrange},
        {"NV21", QVideoFrameFormat::Format_NV21, interleavedChroma(true), kOrange},
        {"YUYV", QVideoFrameFormat::Format_YUYV, packed(true), kOrange},
        {"UYVY", QVideoFrameFormat::Format_UYVY, packed(false), kOrange},
    };
    for (const Case& c : cases) {
        const QImage img = convert(c.format, c.fill);
        ASSERT_FALSE(img.isNull()) << c.name;
        EXPECT_EQ(img.size(), QSize(4, 2)) << c.name;
        // The opposite corners are enough to show a wrong stride or a lost last row.
        for (QPoint p : {QPoint(0, 0), QPoint(3, 1)})
            EXPECT_TRUE(near(img.pixelColor(p), c.expected))
                << c.name << ": " << img.pixelColor(p).name().toStdString();
    }
}

TEST(VideoViewTest, AFrameItCannotReadGivesNoPicture)
{
    EXPECT_TRUE(VideoView::toImage(QVideoFrame()).isNull());
    // The content does not matter here: the frame is valid and can be mapped, but its format is
    // not one that is converted.
    const QImage img = convert(QVideoFrameFormat::Format_Y16, [](QVideoFrame&) {});
    EXPECT_TRUE(img.isNull());
}
