// With a real audio output and the desktop's media stack, a narration and a
// video of the sample home play and report their end. Skipped where the
// machine has no audio output (run it through with-pipewire.sh to get one).
#include "platform/mci_control.h"
#include "platform/media_backend.h"
#include "platform/media_controls.h"
#include "platform/sound.h"
#include "platform/video_view.h"
#include "real_time.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct DeviceFixture : ::testing::Test
{
    QString sampler;

    // GTEST_SKIP returns from SetUp and gtest then runs no test body, but TearDown still runs, so
    // the back-end choice is put back on machines without sound too.
    void SetUp() override
    {
        qputenv("VARNELLE_MEDIA", "qt");
        if (QMediaDevices::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output device on this machine";
        // The environment variable, when set, overrides the build folder compiled into the test.
        sampler = qEnvironmentVariable("VARNELLE_BUILD", QStringLiteral(VARNELLE_BUILD_DIR)) +
                  QStringLiteral("/home/Sampler/");
        if (!QFileInfo::exists(sampler + QStringLiteral("demosb01.wav")))
            GTEST_SKIP() << "the sample home is not built (target sample_home)";
    }
    void TearDown() override { qputenv("VARNELLE_MEDIA", "simulated"); }

    static bool waitFor(const std::function<bool()>& done, int ms)
    {
        return realtime::waitFor(done, ms);
    }
};

} // namespace

TEST_F(DeviceFixture, NarrationPlaysAndReportsItsEnd)
{
    EXPECT_GE(waveOutGetNumDevs(), 1u);
    const QString file = sampler + QStringLiteral("demosb01.wav");
    // The file's stated length sets the limits below: for 3000 ms the end must come within 8000
    // ms, and no sooner than 2900 ms after the name is set.
    const int64_t duration = readMediaInfo(file).durationMs;
    ASSERT_GT(duration, 1000);
    SoundControl snd;
    snd.setAutoPlay(true);
    snd.setNotifyEnd(true);
    bool ended = false;
    // Connected before setFileName, because with auto play on, naming the file is what starts the
    // sound; no play call follows.
    QObject::connect(&snd, &SoundControl::Done, [&]() { ended = true; });
    QElapsedTimer t;
    t.start();
    snd.setFileName(file);
    ASSERT_EQ(snd.Error(), 0);
    ASSERT_TRUE(waitFor([&]() { return ended; }, int(duration) + 5000));
    EXPECT_GE(t.elapsed(), duration - 100);
}

TEST_F(DeviceFixture, VideoPlaysInItsDisplayAndReportsSuccess)
{
    const QString file = sampler + QStringLiteral("sb04.avi");
    const int64_t duration = readMediaInfo(file).durationMs;
    ASSERT_GT(duration, 1000);
    QWidget window;
    window.resize(320, 240);
    QWidget display(&window);
    display.setGeometry(10, 10, 160, 120);
    MciControl mm(&window);
    window.show();
    // Stays 0 until Done reports, so a nonzero code ends the wait and the check for 1 then tells
    // success from another outcome.
    int code = 0;
    QObject::connect(&mm, &MciControl::Done, [&](int c) { code = c; });
    mm.setWait(true);
    mm.setFileName(file);
    mm.setCommand(QStringLiteral("open"));
    ASSERT_EQ(mm.Error(), 0);
    mm.sethWndDisplay(&display);
    // Open ran with Wait on, so its error could be read straight after. PLAY runs with Wait off
    // and Notify on: the test goes on while the video plays and hears of the end through Done.
    mm.setWait(false);
    mm.setNotify(true);
    QElapsedTimer t;
    t.start();
    mm.setCommand(QStringLiteral("PLAY"));
    ASSERT_EQ(mm.Error(), 0);
    // Halfway, the display shows a decoded frame, painted without OpenGL.
    waitFor([]() { return false; }, int(duration / 2));
    auto* view = display.findChild<VideoView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->frame().isNull());
    EXPECT_EQ(view->frame().size(), QSize(160, 120));
    const QImage shown = display.grab().toImage();
    // Every fourth pixel each way is enough: a 160 by 120 picture gives 40 times 30, or 1200
    // samples. More than 20 distinct colours rules out a plain background.
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4)
            colours.insert(shown.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << "the display does not show a picture";
    ASSERT_TRUE(waitFor([&]() { return code != 0; }, int(duration) + 5000));
    EXPECT_EQ(code, 1);
    EXPECT_GE(t.elapsed(), duration - 100);
    mm.setCommand(QStringLiteral("close"));
}
