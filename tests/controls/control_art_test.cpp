// The pictures of the tabs and scroll bars. These tests run twice: at the
// screen's own pixel ratio and, as "dpr2.", at a device pixel ratio of 2.
#include "controls/g_scroll_bar.h"
#include "controls/scroll_bar_art.h"
#include "controls/tab_art.h"
#include "platform/controls.h"
#include "platform/slider.h"

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

qreal ratio()
{
    return qApp->devicePixelRatio();
}

QSize device(QSize logical)
{
    return QSize(int(std::ceil(logical.width() * ratio())),
                 int(std::ceil(logical.height() * ratio())));
}

bool isTextYellow(QRgb c)
{
    return qAlpha(c) > 200 && qRed(c) > 225 && qGreen(c) > 225 && qBlue(c) > 140 &&
           qBlue(c) < qRed(c) - 10;
}

} // namespace

TEST(ControlArt, TabFacesAreNumberedByTabAndLook)
{
    EXPECT_TRUE(art::TabFace(0).isNull());
    EXPECT_TRUE(art::TabFace(17).isNull());
    EXPECT_EQ(art::TabCaption(0), "Basics");
    EXPECT_EQ(art::TabCaption(1), "Details");
    EXPECT_EQ(art::TabCaption(2), "Strategies");
    EXPECT_EQ(art::TabCaption(3), "Monitoring");
    EXPECT_TRUE(art::TabCaption(4).isEmpty());
    for (int t = 0; t < 4; ++t) {
        std::vector<QImage> looks;
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(testing::Message() << "picture " << 4 * t + k);
            const QPixmap face = art::TabFace(4 * t + k);
            EXPECT_EQ(face.deviceIndependentSize(), QSizeF(98, 41));
            EXPECT_EQ(face.size(), device({98, 41}));
            EXPECT_EQ(face.devicePixelRatio(), ratio());
            const QImage img = face.toImage();
            // Outside the rounded bottom corners the window shows through.
            EXPECT_EQ(qAlpha(img.pixel(int(2 * ratio()), img.height() - 1)), 0);
            EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
            for (const QImage& other : looks)
                EXPECT_NE(img, other) << "two looks are alike";
            looks.push_back(img);
        }
    }
    // Faces are painted once and handed out again.
    EXPECT_EQ(art::TabFace(7).cacheKey(), art::TabFace(7).cacheKey());
    // A face shows its own word: the tabs' pictures in one look all differ.
    for (int k = 1; k <= 4; ++k)
        for (int t = 1; t < 4; ++t)
            EXPECT_NE(art::TabFace(4 * t + k).toImage(), art::TabFace(k).toImage());
}

TEST(ControlArt, TheWordOnATabIsLightYellowAndKeepsClearOfItsSides)
{
    for (int picture = 1; picture <= 16; ++picture) {
        SCOPED_TRACE(picture);
        const QImage img = art::TabFace(picture).toImage();
        // The word's letters: light yellow in the middle band of the face.
        int letters = 0, left = img.width(), right = 0;
        for (int y = int(12 * ratio()); y < int(30 * ratio()); ++y) {
            for (int x = int(8 * ratio()); x < int(90 * ratio()); ++x) {
                if (isTextYellow(img.pixel(x, y))) {
                    ++letters;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_GT(letters, 60 * ratio() * ratio());
        // Centred, with a margin inside the slanted sides.
        EXPECT_GT(left, 10 * ratio());
        EXPECT_LT(right, 88 * ratio());
        EXPECT_LT(std::abs((left + right) / 2.0 - img.width() / 2.0), 3 * ratio());
    }
}

TEST(ControlArt, ArrowsThumbAndTracksHaveTheBarsBreadth)
{
    using art::ArrowDirection;
    std::vector<QImage> faces;
    for (auto d :
         {ArrowDirection::Up, ArrowDirection::Down, ArrowDirection::Left, ArrowDirection::Right}) {
        for (bool pressed : {false, true}) {
            const QPixmap pm = art::ScrollArrow(d, pressed);
            EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(17, 17));
            EXPECT_EQ(pm.size(), device({17, 17}));
            const QImage img = pm.toImage();
            for (const QImage& other : faces)
                EXPECT_NE(img, other);
            faces.push_back(img);
        }
    }
    // The arrowhead points where it says: the up arrow widens downwards,
    // the left one to the right.
    const QImage upArrow = art::ScrollArrow(ArrowDirection::Up, false).toImage();
    const auto px = [](const QImage& img, double x, double y) {
        return img.pixel(int(x * ratio()), int(y * ratio()));
    };
    EXPECT_GT(qRed(px(upArrow, 8.5, 7)), 200);
    EXPECT_LT(qRed(px(upArrow, 5, 7)), 150);
    EXPECT_GT(qRed(px(upArrow, 5, 10.5)), 200);
    const QImage leftArrow = art::ScrollArrow(ArrowDirection::Left, false).toImage();
    EXPECT_GT(qRed(px(leftArrow, 7, 8.5)), 200);
    EXPECT_LT(qRed(px(leftArrow, 7, 5)), 150);
    EXPECT_GT(qRed(px(leftArrow, 10.5, 5)), 200);

    EXPECT_EQ(art::ScrollThumb().deviceIndependentSize(), QSizeF(17, 17));
    EXPECT_EQ(art::ScrollTrack(Qt::Vertical).deviceIndependentSize(), QSizeF(17, 32));
    EXPECT_EQ(art::ScrollTrack(Qt::Horizontal).deviceIndependentSize(), QSizeF(32, 17));
    // Through the scroll bar's picture sizes they keep their pixels.
    EXPECT_EQ(HimetricToPixelsX(PictureWidthHimetric(art::ScrollThumb())), 17);
    EXPECT_EQ(HimetricToPixelsY(PictureHeightHimetric(art::ScrollTrack(Qt::Vertical))), 32);
}

TEST(ControlArt, TracksTileWithoutASeam)
{
    for (auto o : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(o);
        QImage img = art::ScrollTrack(o).toImage().convertToFormat(QImage::Format_ARGB32);
        if (o == Qt::Horizontal)
            img = img.transformed(QTransform().rotate(90));
        // The pattern repeats every 8 pixels along the track, so the last
        // rows run on into the first rows of the next tile.
        const int period = int(8 * ratio());
        for (int y = 0; y < img.height(); ++y) {
            const int next = (y + period) % img.height();
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(img.pixel(x, y), img.pixel(x, next)) << x << "," << y;
        }
    }
}

TEST(ControlArt, ASliderDrawsTheKnobPixelForPixel)
{
    // A bar laid out as the Master pane's, its knob a third of the way down:
    // where the knob picture is opaque, the screen shows exactly its pixels.
    auto window = std::make_unique<QWidget>();
    window->resize(200, 400);
    auto* up = new platform::PictureBox(window.get());
    auto* down = new platform::PictureBox(window.get());
    auto* track = new platform::Slider(window.get());
    GScrollBar bar;
    const QPixmap thumb = art::ScrollThumb();
    ASSERT_TRUE(bar.Init(1, art::ScrollArrow(art::ArrowDirection::Up, false),
                         art::ScrollArrow(art::ArrowDirection::Up, true),
                         art::ScrollArrow(art::ArrowDirection::Down, false),
                         art::ScrollArrow(art::ArrowDirection::Down, true),
                         art::ScrollTrack(Qt::Vertical), thumb, up, down, track));
    bar.SetPosition(20, 10, 37, 310);
    bar.setMax(300);
    bar.setValue(100);
    bar.setVisible(true);
    window->show();
    const QImage shot = track->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage knob = thumb.toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.devicePixelRatio(), ratio());
    const double top = std::floor((track->knobCentre() - 8.5) * ratio() + 0.5);
    int opaque = 0;
    for (int y = 0; y < knob.height(); ++y) {
        for (int x = 0; x < knob.width(); ++x) {
            if (qAlpha(knob.pixel(x, y)) < 255)
                continue;
            ++opaque;
            ASSERT_EQ(shot.pixel(x, int(top) + y), knob.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(opaque, knob.width() * knob.height() / 2);
}
