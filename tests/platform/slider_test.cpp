#include "platform/slider.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

using platform::Slider;

namespace {

QPixmap solid(QSize size, QColor colour)
{
    QPixmap pm(size);
    pm.fill(colour);
    return pm;
}

struct SliderTest : ::testing::Test
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Slider* slider = new Slider(window.get());

    void SetUp() override { window->resize(300, 300); }
    // Knob red 17 x 17, track blue 17 x 8, vertical, 17 x 200 pixels.
    void dress()
    {
        slider->setKnobPicture(solid({17, 17}, Qt::red));
        slider->setBackPicture(solid({17, 8}, Qt::blue));
        slider->Move(10, 20, 17, 200);
        slider->setKnobXScale(1.0);
        slider->setKnobYScale(17.0 / 200);
    }
};

} // namespace

TEST_F(SliderTest, AFreshSliderHasAPlacedControlsSize)
{
    EXPECT_EQ(slider->Orientation(), Slider::kVertical);
    EXPECT_EQ(slider->Width(), 17);
    EXPECT_EQ(slider->Height(), 100);
    EXPECT_EQ(slider->Min(), 0);
    EXPECT_EQ(slider->Max(), 10);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_TRUE(slider->Visible());
    EXPECT_FALSE(slider->setOrientation(2));
    EXPECT_EQ(slider->Orientation(), Slider::kVertical);
    EXPECT_TRUE(slider->setOrientation(Slider::kHorizontal));
    EXPECT_EQ(slider->trackLength(), 17);
}

TEST_F(SliderTest, PlaceIsKeptExactlyAndCoversTheNearestPixels)
{
    slider->Move(10.5, 20.25, 17, 99.75);
    EXPECT_EQ(slider->Left(), 10.5);
    EXPECT_EQ(slider->Top(), 20.25);
    EXPECT_EQ(slider->Height(), 99.75);
    EXPECT_EQ(slider->geometry(), QRect(11, 20, 17, 100));
    slider->setHeight(-4);
    EXPECT_EQ(slider->Height(), 0);
    EXPECT_EQ(slider->height(), 0);
}

TEST_F(SliderTest, KnobCentreFollowsTheValueBetweenTheLimitsInsideTheTrack)
{
    dress();
    const struct
    {
        int min, max, value;
        double centre;
    } cases[] = {
        {0, 50, 25, 100},   // the middle of 200 pixels
        {0, 50, 10, 40},    // 10 / 50 of the track
        {0, 50, 0, 8.5},    // the knob stays inside at the top ...
        {0, 50, 2, 8.5},    // ... until its centre can follow
        {0, 50, 50, 191.5}, // and at the bottom
        {0, 50, 80, 191.5}, // a value beyond the limits stays at the end
        {1, 11, 6, 100},    // the lower limit counts for drawing
        {5, 5, 5, 8.5},     // no span: at the start
        {0, 50, -10, 8.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " = " << c.value);
        slider->setMin(c.min);
        slider->setMax(c.max);
        slider->setValue(c.value);
        EXPECT_DOUBLE_EQ(slider->knobLength(), 17);
        EXPECT_DOUBLE_EQ(slider->knobCentre(), c.centre);
    }
}

TEST_F(SliderTest, DrawsTrackAndKnobWhereTheValueIs)
{
    dress();
    slider->setMax(50);
    slider->setValue(25);
    const QImage img = slider->grab().toImage();
    const qreal r = img.devicePixelRatio();
    EXPECT_EQ(img.size(), QSize(qRound(17 * r), qRound(200 * r)));
    const auto at = [&](double x, double y) {
        return QColor(img.pixel(int(x * r), int(y * r))).name();
    };
    EXPECT_EQ(at(8, 100), QColor(Qt::red).name());
    // 91.5 to 108.5 starts on a whole pixel: 92 to 108 at one pixel per
    // pixel, exactly the half-pixels at two.
    EXPECT_EQ(at(8, 92), QColor(Qt::red).name());
    EXPECT_EQ(at(8, 108.2), QColor(Qt::red).name());
    EXPECT_EQ(at(8, 91), QColor(Qt::blue).name());
    EXPECT_EQ(at(8, 109.5), QColor(Qt::blue).name());
    EXPECT_EQ(at(0, 2), QColor(Qt::blue).name());
    EXPECT_EQ(at(16, 198), QColor(Qt::blue).name());
}

TEST_F(SliderTest, DrawsOnAndOffPicturesEitherSideOfTheKnob)
{
    dress();
    slider->setOnPicture(solid({17, 8}, Qt::green));
    slider->setOffPicture(solid({17, 8}, Qt::yellow));
    slider->setMax(50);
    slider->setValue(25);
    const QImage img = slider->grab().toImage();
    const qreal r = img.devicePixelRatio();
    EXPECT_EQ(QColor(img.pixel(int(8 * r), int(50 * r))), QColor(Qt::green));
    EXPECT_EQ(QColor(img.pixel(int(8 * r), int(150 * r))), QColor(Qt::yellow));
}

TEST_F(SliderTest, ReportsTheMouseInPixelsAndLeavesItsValueAlone)
{
    dress();
    window->show();
    slider->setMax(50);
    slider->setValue(5);
    QSignalSpy down(slider, &Slider::MouseDown);
    QSignalSpy move(slider, &Slider::MouseMove);
    QSignalSpy up(slider, &Slider::MouseUp);
    QTest::mousePress(slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 150));
    QTest::mouseMove(slider, QPoint(5, 160));
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(6, 170));
    QTest::mousePress(slider, Qt::RightButton, Qt::ControlModifier, QPoint(3, 30));
    QTest::mouseRelease(slider, Qt::RightButton, Qt::ControlModifier, QPoint(3, 30));
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down[0], (QList<QVariant>{1, 1, 4, 150}));
    EXPECT_EQ(down[1], (QList<QVariant>{2, 2, 3, 30}));
    ASSERT_GE(move.count(), 1);
    EXPECT_EQ(move[0][2], 5);
    EXPECT_EQ(move[0][3], 160);
    ASSERT_EQ(up.count(), 2);
    EXPECT_EQ(up[0], (QList<QVariant>{1, 1, 6, 170}));
    EXPECT_EQ(slider->Value(), 5);
}

TEST_F(SliderTest, TheWheelIsReportedInWholeNotches)
{
    dress();
    QSignalSpy wheel(slider, &Slider::MouseWheel);
    const auto turn = [this](QPoint delta) {
        QWheelEvent e(QPointF(5, 50), QPointF(5, 50), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &e);
    };
    turn({0, 60}); // half a notch: nothing yet
    EXPECT_EQ(wheel.count(), 0);
    turn({0, 60});
    turn({0, -240});
    turn({40, 0}); // sideways does not count for a vertical slider
    ASSERT_EQ(wheel.count(), 2);
    EXPECT_EQ(wheel[0][0], 1);
    EXPECT_EQ(wheel[1][0], -2);
    slider->setOrientation(Slider::kHorizontal);
    turn({-120, 0});
    ASSERT_EQ(wheel.count(), 3);
    EXPECT_EQ(wheel[2][0], -1);
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SliderTest, ScreenReadersSeeAScrollBarWithItsValue)
{
    dress();
    slider->setAccessibleName("Topic scroll bar");
    slider->setMin(0);
    slider->setMax(120);
    slider->setValue(40);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ScrollBar);
    EXPECT_EQ(a->text(QAccessible::Name), "Topic scroll bar");
    EXPECT_EQ(a->text(QAccessible::Value), "40");
    QAccessibleValueInterface* v = a->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toInt(), 40);
    EXPECT_EQ(v->minimumValue().toInt(), 0);
    EXPECT_EQ(v->maximumValue().toInt(), 120);
    // The view decides the value; a reader cannot set it behind its back.
    v->setCurrentValue(90);
    EXPECT_EQ(slider->Value(), 40);
}
