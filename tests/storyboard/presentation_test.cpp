#include "app/globals.h"
#include "app/language.h"
#include "media/media_files.h"
#include "media/video_operations.h"
#include "platform/clock.h"
#include "platform/mci_devices.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "storyboard/frm_disclaimer.h"
#include "storyboard/frm_presentation.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <gtest/gtest.h>
#include <set>

using namespace platform;

namespace {

struct Ended
{
    int code;
};

// A home directory with every picture the sample content names (tiny
// bitmaps), narrations of 2 s and videos of 3 s.
struct PresentationFixture : ::testing::Test
{
    TestClock clock{1000};
    SimulatedMediaBackend backend;
    QTemporaryDir home;
    frmPresentation* pres = nullptr;
    std::vector<QString> log; // "seg N", "pic NAME", "play FILE", "end FILE" with "@t"
    std::set<QString> contentPictures;
    // Callbacks run hookDelay ms after a media event ("play sb04.avi").
    std::vector<std::pair<QString, std::function<void()>>> mediaHooks;
    uint32_t hookDelay = 0;

    static constexpr int kNarrationMs = 2000;
    static constexpr int kVideoMs = 3000;

    void SetUp() override
    {
        setClock(&clock);
        clock.setAutoAdvance(true);
        setMediaBackend(&backend);
        const QString sampler = home.filePath(QStringLiteral("Sampler"));
        QDir().mkpath(sampler);
        QFile list(
            qEnvironmentVariable("VARNELLE_TEST_SOURCE", QStringLiteral(VARNELLE_SOURCE_DIR)) +
            QStringLiteral("/content/sampler/pictures.txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&list);
        QImage tiny(4, 4, QImage::Format_RGB32);
        tiny.fill(Qt::blue);
        while (!in.atEnd()) {
            // Each picture's block starts with "picture NAME".
            const QString line = in.readLine().trimmed();
            if (!line.startsWith(QLatin1String("picture ")))
                continue;
            const QString name = line.mid(8).trimmed();
            contentPictures.insert(name);
            ASSERT_TRUE(tiny.save(sampler + QLatin1Char('/') + name + QStringLiteral(".bmp")));
        }
        for (const char* n :
             {"demosb01", "demosb02", "demosb05", "demosb06", "demosb09", "demosb11", "demosb15",
              "demosb18", "demosb21", "demosb25", "demosb27"})
            ASSERT_TRUE(testmedia::writeWave(sampler + QLatin1Char('/') + QLatin1String(n) +
                                                 QStringLiteral(".wav"),
                                             kNarrationMs));
        for (const char* v : {"sb04", "sb14", "sb17", "sb20"}) {
            ASSERT_TRUE(testmedia::writeAvi(
                sampler + QLatin1Char('/') + QLatin1String(v) + QStringLiteral(".avi"), 30, 10));
            ASSERT_TRUE(tiny.save(sampler + QLatin1Char('/') + QLatin1String(v) +
                                  QStringLiteral("vid.bmp")));
        }
        app::strHomePath = home.path();
        app::strCommandLine.clear();
        setMediaObserver([this](const QString& e, const QString& p) {
            if (e != QLatin1String("play") && e != QLatin1String("end"))
                return;
            const QString what = e + QLatin1Char(' ') + QFileInfo(p).fileName();
            note(what);
            for (auto& [when, fn] : mediaHooks)
                if (when == what && fn) {
                    clock.schedule(hookDelay, fn);
                    fn = nullptr;
                }
        });
        setEndProgramHandler([](int code) { throw Ended{code}; });
    }

    void TearDown() override
    {
        delete pres;
        setEndProgramHandler(nullptr);
        setMediaObserver(nullptr);
        MciDevices::closeAll();
        setMediaBackend(nullptr);
        setClock(nullptr);
        app::strHomePath.clear();
        app::strCommandLine.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void note(const QString& what)
    {
        log.push_back(what + QStringLiteral(" @") + QString::number(clock.now()));
    }

    // Loads the window with or without a wave device.
    void load(bool waveDevice, const QString& commandLine = QString())
    {
        backend.setAudioOutputCount(waveDevice ? 1 : 0);
        app::strCommandLine = commandLine;
        pres = new frmPresentation;
        QObject::connect(pres->Label1, &Label::Change, [this]() {
            note(QStringLiteral("seg") + pres->Label1->Caption().mid(10));
        });
        QObject::connect(pres->imgMain, &ImageEffectControl::Change, [this]() {
            note(QStringLiteral("pic ") +
                 QFileInfo(pres->imgMain->PictureFile().section(QLatin1Char('\\'), -1))
                     .completeBaseName() +
                 QStringLiteral(" e") + QString::number(pres->imgMain->Effect()));
        });
        Forms::Load(*pres);
        pres->Show();
    }

    // The segment numbers in the order they started.
    std::vector<int> segments() const
    {
        std::vector<int> s;
        for (const QString& l : log)
            if (l.startsWith(QLatin1String("seg ")))
                s.push_back(l.section(QLatin1Char(' '), 1, 1).toInt());
        return s;
    }
    // Time of the first log line that starts with what (after index from).
    uint32_t timeOf(const QString& what, size_t from = 0) const
    {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].section(QStringLiteral(" @"), 0, 0) == what)
                return log[i].section(QLatin1Char('@'), 1).toUInt();
        ADD_FAILURE() << "no " << what.toStdString();
        return 0;
    }
    // Calls fn once, when a segment starts for the n-th time, after delayMs.
    void onSegment(int segment, uint32_t delayMs, std::function<void()> fn, int nth = 1)
    {
        auto seen = std::make_shared<int>(0);
        QObject::connect(pres->Label1, &Label::Change, [=, this]() {
            if (pres->Label1->Caption() ==
                    QStringLiteral("StoryBoard ") + QString::number(segment) &&
                ++*seen == nth)
                clock.schedule(delayMs, fn);
        });
    }
    static std::vector<int> range(int a, int b)
    {
        std::vector<int> r;
        for (int i = a; i <= b; ++i)
            r.push_back(i);
        return r;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

} // namespace

TEST_F(PresentationFixture, AutomaticRunPlaysEverySegmentAndWaitsForItsMedia)
{
    load(true);
    EXPECT_TRUE(pres->bWithSound);
    EXPECT_TRUE(pres->imgBack->isHidden());
    EXPECT_FALSE(pres->imgBack->isEnabled());
    EXPECT_TRUE(pres->imgNext->isHidden());
    EXPECT_FALSE(pres->imgNext->isEnabled());
    EXPECT_EQ(pres->imgRestart->pos(), QPoint(560, 244));
    EXPECT_EQ(pres->imgExit->pos(), QPoint(560, 298));
    const int palettesBefore = PalettesCreated();

    pres->RunWholePres();

    EXPECT_EQ(segments(), range(1, 28));
    // Segment 1: two pictures with their pauses, then the narration; the
    // next segment starts 650 ms after the narration's end.
    const uint32_t t0 = timeOf(QStringLiteral("seg 1"));
    EXPECT_EQ(timeOf(QStringLiteral("pic Sb01a e0")), t0);
    EXPECT_EQ(timeOf(QStringLiteral("pic Sb01b e0")), t0 + 1500);
    EXPECT_EQ(timeOf(QStringLiteral("play demosb01.wav")), t0 + 2000);
    EXPECT_EQ(timeOf(QStringLiteral("seg 2")), t0 + 2000 + kNarrationMs + 650);
    // Segment 3 does not wait: 4 follows its last picture at once.
    EXPECT_EQ(timeOf(QStringLiteral("seg 4")), timeOf(QStringLiteral("pic Sb03c e0")));
    // The video of segment 4 ends before 5 begins.
    EXPECT_EQ(timeOf(QStringLiteral("seg 5")),
              timeOf(QStringLiteral("play sb04.avi")) + kVideoMs + 650);
    // Effects apply to the picture they were set for.
    EXPECT_EQ(timeOf(QStringLiteral("pic Sb02 e24")), timeOf(QStringLiteral("seg 2")));
    EXPECT_NE(timeOf(QStringLiteral("pic Sb05b e3")), 0u);
    EXPECT_NE(timeOf(QStringLiteral("pic Sb05c e5")), 0u);
    EXPECT_NE(timeOf(QStringLiteral("pic Sb18c e22")), 0u);
    EXPECT_NE(timeOf(QStringLiteral("pic Sb27 e23")), 0u);
    EXPECT_NE(timeOf(QStringLiteral("pic Sb06a e0")), 0u);
    EXPECT_EQ(pres->imgMain->EffectParam(), 10);
    // Segment 25 waits inside itself for its narration.
    EXPECT_EQ(timeOf(QStringLiteral("pic Sb25c e1")),
              timeOf(QStringLiteral("play demosb25.wav")) + kNarrationMs + 650);
    // The run returns 650 ms after segment 28's narration (demosb27) ended.
    EXPECT_EQ(clock.now(), timeOf(QStringLiteral("end demosb27.wav")) + 650);
    EXPECT_EQ(pres->intSegment, 28);

    // Every picture of the script is in the sample content, and the other
    // way round.
    std::set<QString> shown;
    int pictures = 0;
    for (const QString& l : log)
        if (l.startsWith(QLatin1String("pic "))) {
            shown.insert(l.section(QLatin1Char(' '), 1, 1));
            ++pictures;
        }
    EXPECT_EQ(pictures, 97);
    EXPECT_EQ(shown, contentPictures);
    // Four videos, one palette.
    EXPECT_EQ(PalettesCreated() - palettesBefore, 1);
    EXPECT_TRUE(IsPalette(pres->hPalette));
    EXPECT_TRUE(pres->picVideo->isHidden());
}

TEST_F(PresentationFixture, VideoPlaysInItsPictureAtTheScriptsPlace)
{
    load(true);
    QPoint placeDuringPlay;
    bool visibleDuringPlay = false;
    hookDelay = 1000;
    mediaHooks.push_back({QStringLiteral("play sb14.avi"), [&]() {
                              placeDuringPlay = pres->picVideo->pos();
                              visibleDuringPlay = !pres->picVideo->isHidden();
                          }});
    pres->RunWholePres();
    EXPECT_TRUE(visibleDuringPlay);
    EXPECT_EQ(placeDuringPlay, QPoint(337, 128));
    EXPECT_EQ(pres->picVideo->size(), QSize(160, 120));
}

TEST_F(PresentationFixture, LoopSwitchIgnoresCase)
{
    struct Case
    {
        const char* commandLine;
        bool loops;
    };
    for (const Case& c : {Case{" k", true}, Case{"/x K", true}, Case{"-k", false}, Case{"k", false},
                          Case{"", false}}) {
        load(true, QString::fromLatin1(c.commandLine));
        EXPECT_EQ(pres->bLoop, c.loops) << c.commandLine;
        delete pres;
        pres = nullptr;
    }
}

TEST_F(PresentationFixture, LoopingRunBeginsAgainAfterSegment28)
{
    load(true, QStringLiteral(" K"));
    // Stop looping once the second round has begun.
    onSegment(
        1, 0, [&]() { pres->bLoop = false; }, 2);
    pres->RunWholePres();
    EXPECT_EQ(segments(), join(range(1, 28), range(1, 28)));
    size_t second = 0;
    for (size_t i = 0, seen = 0; i < log.size(); ++i)
        if (log[i].startsWith(QLatin1String("seg 1 ")) && ++seen == 2)
            second = i;
    EXPECT_EQ(timeOf(QStringLiteral("seg 1"), second),
              timeOf(QStringLiteral("end demosb27.wav")) + 650);
}

TEST_F(PresentationFixture, RestartDuringARunBeginsAtOne)
{
    struct Case
    {
        int segment;
        uint32_t after; // ms after the segment started
    };
    // In a pause; waiting for a narration; as a video starts; in segment
    // 25's own wait.
    for (const Case& c : {Case{6, 100}, Case{1, 2500}, Case{4, 0}, Case{25, 2000}}) {
        log.clear();
        load(true);
        onSegment(c.segment, c.after, [&]() { pres->imgRestart_Click(); });
        pres->RunWholePres();
        EXPECT_EQ(segments(), join(range(1, c.segment), range(1, 28))) << c.segment;
        delete pres;
        pres = nullptr;
    }
}

TEST_F(PresentationFixture, RestartDuringAVideoClosesIt)
{
    load(true);
    bool closedAndHidden = false;
    hookDelay = 500;
    mediaHooks.push_back({QStringLiteral("play sb17.avi"), [&]() {
                              ASSERT_FALSE(pres->picVideo->isHidden());
                              pres->imgRestart_Click();
                              closedAndHidden =
                                  pres->mmVideo->Mode() == QStringLiteral("not open") &&
                                  pres->picVideo->isHidden();
                          }});
    pres->RunWholePres();
    EXPECT_TRUE(closedAndHidden);
    EXPECT_EQ(segments(), join(range(1, 17), range(1, 28)));
}

TEST_F(PresentationFixture, RestartAfterTheRunPlaysItAgain)
{
    load(true);
    pres->RunWholePres();
    pres->imgRestart_Click();
    EXPECT_EQ(segments(), join(range(1, 28), range(1, 28)));
}

TEST_F(PresentationFixture, InteractiveNextSkipsTheVideosAndBackMirrorsIt)
{
    load(false);
    EXPECT_FALSE(pres->bWithSound);
    EXPECT_EQ(pres->imgBack->pos(), QPoint(65, 421));
    EXPECT_EQ(pres->imgNext->pos(), QPoint(490, 421));
    EXPECT_FALSE(pres->imgBack->isHidden());
    // Next 100 ms into each segment up to 21, then Back down to 3, then out.
    auto clicks = std::make_shared<std::function<void()>>();
    bool goingBack = false;
    QObject::connect(pres->Label1, &Label::Change, [&, clicks]() {
        const int seg = pres->intSegment;
        clock.schedule(100, [&, seg]() {
            if (pres->intSegment != seg)
                return;
            if (!goingBack && seg == 21)
                goingBack = true;
            if (goingBack && seg == 3) {
                // Leave the loop the only way it can be left.
                pres->intSegment = 28;
                pres->intStep = 1;
                pres->bStepRequested = true;
                return;
            }
            goingBack ? pres->imgBack_Click() : pres->imgNext_Click();
        });
    });
    pres->DoUserInteraction();
    std::vector<int> expected = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 18, 19,
                                 21, 19, 18, 16, 15, 13, 12, 11, 10, 9,  8,  7,  6,  5,  3,  29};
    EXPECT_EQ(segments(), expected);
    // No sound and no video in this mode.
    for (const QString& l : log)
        EXPECT_FALSE(l.startsWith(QLatin1String("play"))) << l.toStdString();
}

TEST_F(PresentationFixture, InteractiveNextEndsThePauseAtOnceAnd28Follows27)
{
    load(false);
    // Back at 1 does nothing.
    pres->imgBack_Click();
    EXPECT_FALSE(pres->bStepRequested);
    EXPECT_EQ(pres->intSegment, 1);
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        const int seg = pres->intSegment;
        if (seg < 27)
            clock.schedule(100, [&, seg]() {
                if (pres->intSegment == seg)
                    pres->imgNext_Click();
            });
        if (seg == 28)
            clock.schedule(20000, [&]() {
                // Next at 28 does nothing.
                pres->imgNext_Click();
                EXPECT_EQ(pres->intSegment, 28);
                EXPECT_FALSE(pres->bStepRequested);
                pres->intStep = 1;
                pres->bStepRequested = true;
            });
    });
    pres->DoUserInteraction();
    const std::vector<int> s = segments();
    ASSERT_GE(s.size(), 4u);
    // Segment 8 was cut short 100 ms in: 9 starts then, Sb08b never shows.
    EXPECT_EQ(timeOf(QStringLiteral("seg 9")), timeOf(QStringLiteral("seg 8")) + 100);
    for (const QString& l : log)
        EXPECT_FALSE(l.startsWith(QLatin1String("pic Sb08b"))) << l.toStdString();
    // 28 comes by itself, right after 27's only picture.
    EXPECT_EQ(timeOf(QStringLiteral("seg 28")), timeOf(QStringLiteral("pic Sb27 e23")));
    EXPECT_EQ(s[s.size() - 3], 27);
    EXPECT_EQ(s[s.size() - 2], 28);
    EXPECT_EQ(s.back(), 29);
}

TEST_F(PresentationFixture, BackFromTheLastSegmentShowsTheOneBeforeItAndStaysThere)
{
    load(false);
    // Right 100 ms into each segment to 26 (28 follows 27 by itself); then
    // at 28 Left; at 27, a while later, Right; at 28 Left again; at 27 Left.
    int at28 = 0, at27back = 0;
    std::vector<int> stillAt27; // the segment on screen 5 s after Back
    QString pictureAt27;        // and its picture
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        const int seg = pres->intSegment;
        const auto key = [&, seg](uint32_t delay, Qt::Key k) {
            clock.schedule(delay, [&, seg, k]() {
                if (pres->intSegment == seg)
                    QTest::keyClick(pres, k);
            });
        };
        if (seg < 27 && at28 == 0) {
            key(100, Qt::Key_Right);
        } else if (seg == 28) {
            // Twice; a third time would mean Back could not stay at 27.
            if (++at28 <= 2) {
                key(1000, Qt::Key_Left);
            } else {
                pres->intStep = 1;
                pres->bStepRequested = true;
            }
        } else if (seg == 27 && at28 > 0) {
            ++at27back;
            if (at27back == 1) {
                clock.schedule(5000, [&]() {
                    stillAt27.push_back(pres->intSegment);
                    pictureAt27 =
                        QFileInfo(pres->imgMain->PictureFile().section(QLatin1Char('\\'), -1))
                            .completeBaseName();
                    QTest::keyClick(pres, Qt::Key_Right);
                });
            } else {
                key(100, Qt::Key_Left);
            }
        } else if (seg == 26 && at28 > 0) {
            // Leave the loop the only way it can be left.
            pres->intSegment = 28;
            pres->intStep = 1;
            pres->bStepRequested = true;
        }
    });
    // Should a key do nothing, the loop is left after ten minutes.
    clock.schedule(600000, [this]() {
        pres->intSegment = 28;
        pres->intStep = 1;
        pres->bStepRequested = true;
    });
    pres->DoUserInteraction();
    const std::vector<int> s = segments();
    ASSERT_GE(s.size(), 8u);
    EXPECT_EQ(std::vector<int>(s.end() - 8, s.end()),
              (std::vector<int>{26, 27, 28, 27, 28, 27, 26, 29}));
    EXPECT_EQ(stillAt27, std::vector<int>{27}) << "Back shows 27 and stays there";
    EXPECT_EQ(pictureAt27, QStringLiteral("Sb27"));
}

TEST_F(PresentationFixture, InteractiveRestartPlaysOneThenNextGoesToTwo)
{
    load(false);
    bool restarted = false;
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        const int seg = pres->intSegment;
        if (seg == 5 && !restarted) {
            restarted = true;
            clock.schedule(300, [&]() { pres->imgRestart_Click(); });
        } else if (seg < 5 || restarted) {
            clock.schedule(50, [&, seg]() {
                if (pres->intSegment != seg)
                    return;
                if (restarted && seg == 3) {
                    pres->intSegment = 28;
                    pres->intStep = 1;
                    pres->bStepRequested = true;
                    return;
                }
                pres->imgNext_Click();
            });
        }
    });
    pres->DoUserInteraction();
    EXPECT_EQ(segments(), (std::vector<int>{1, 2, 3, 5, 1, 2, 3, 29}));
    // Segment 5 stopped at once: its second picture never came.
    for (const QString& l : log)
        EXPECT_FALSE(l.startsWith(QLatin1String("pic Sb05b"))) << l.toStdString();
}

TEST_F(PresentationFixture, MakeDelayWaitsItsTimeOrUntilCleared)
{
    load(false);
    struct Case
    {
        int16_t ms;
        bool enabled;
        uint32_t passes;
    };
    for (const Case& c :
         {Case{0, true, 0}, Case{-5, true, 0}, Case{500, true, 500}, Case{500, false, 0}}) {
        pres->bDelayEnabled = c.enabled;
        const uint32_t before = clock.now();
        int16_t ms = c.ms;
        pres->MakeDelay(ms);
        EXPECT_EQ(clock.now() - before, c.passes) << c.ms;
    }
    // Clearing the flag from a handler ends the pause then.
    pres->bDelayEnabled = true;
    const uint32_t before = clock.now();
    clock.schedule(120, [&]() { pres->bDelayEnabled = false; });
    int16_t ms = 5000;
    pres->MakeDelay(ms);
    EXPECT_EQ(clock.now() - before, 120u);
}

TEST_F(PresentationFixture, MakeDelayEndsWhenTheClockPassesTheEndBetweenTwoReads)
{
    load(false);
    // Real time passes between two reads of the clock: here 2 ms each.
    clock.setStepPerRead(2);
    bool stalled = false;
    for (int16_t delay = 1; delay <= 16; ++delay) {
        // A guard in real time ends a pause that would not end by itself.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            stalled = true;
            pres->bDelayEnabled = false;
        });
        guard.start(2000);
        pres->bDelayEnabled = true;
        const uint32_t before = clock.now();
        int16_t ms = delay;
        pres->MakeDelay(ms);
        EXPECT_FALSE(stalled) << "a pause of " << delay << " ms never ended";
        EXPECT_GE(clock.now() - before, uint32_t(delay));
        if (stalled)
            break;
    }
    clock.setStepPerRead(0);
}

TEST_F(PresentationFixture, ExitClosesTheMediaShowsTheDisclaimerAndEnds)
{
    load(true);
    bool disclaimerShown = false;
    QTimer::singleShot(0, [&]() {
        auto* d = Forms::ifLoaded<frmDisclaimer>();
        disclaimerShown = d && d->isVisible() && d->IsModal();
        if (d)
            d->imgOK_Click();
    });
    pres->sndMain->setFileName(home.filePath(QStringLiteral("Sampler/demosb01.wav")));
    ASSERT_TRUE(pres->sndMain->IsPlaying());
    EXPECT_THROW(pres->imgExit_Click(), Ended);
    EXPECT_TRUE(disclaimerShown);
    EXPECT_FALSE(pres->sndMain->IsOpen());
    if (auto* d = Forms::ifLoaded<frmDisclaimer>()) {
        EXPECT_EQ(d->Width(), 6345);
        EXPECT_EQ(d->Height(), 4425);
        EXPECT_EQ(d->imgOK->geometry(), QRect(171, 250, 99, 43));
        Forms::Unload(*d);
    }
}

TEST_F(PresentationFixture, AWindowManagerCloseIsTheExitAndTheDisclaimerWaitsForOk)
{
    load(false);
    bool disclaimerShown = false, disclaimerStayed = false;
    QTimer::singleShot(0, [&]() {
        auto* d = Forms::ifLoaded<frmDisclaimer>();
        disclaimerShown = d && d->isVisible() && d->IsModal();
        if (!d)
            return;
        // The disclaimer has no control box either: only OK ends it.
        d->windowHandle()->close();
        QCoreApplication::processEvents();
        disclaimerStayed = d->IsLoaded() && d->isVisible() && d->IsModal();
        if (disclaimerStayed)
            d->imgOK_Click();
    });
    ASSERT_NE(pres->windowHandle(), nullptr);
    EXPECT_THROW(
        {
            pres->windowHandle()->close();
            QCoreApplication::processEvents();
        },
        Ended);
    EXPECT_TRUE(disclaimerShown);
    EXPECT_TRUE(disclaimerStayed);
    if (auto* d = Forms::ifLoaded<frmDisclaimer>())
        Forms::Unload(*d);
}

TEST_F(PresentationFixture, ArrowKeysAreNextAndBackWhereTheButtonsAre)
{
    load(false);
    // One key 100 ms into each segment: Right from 3 passes the video to
    // 5, Left from 5 passes it back to 3, Escape is Exit.
    std::deque<Qt::Key> keys{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left,
                             Qt::Key_Escape};
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        if (keys.empty())
            return;
        const Qt::Key key = keys.front();
        keys.pop_front();
        clock.schedule(100, [this, key]() { QTest::keyClick(pres, key); });
    });
    bool disclaimer = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        if (auto* d = Forms::ifLoaded<frmDisclaimer>(); d && d->isVisible()) {
            disclaimer = true;
            QTest::keyClick(d, Qt::Key_Return);
        }
    });
    answer.start(0);
    // Should the keys do nothing, the run ends after ten minutes.
    clock.schedule(600000, [this]() { pres->imgExit_Click(); });
    EXPECT_THROW(pres->DoUserInteraction(), Ended);
    EXPECT_EQ(segments(), (std::vector<int>{1, 2, 3, 5, 3}));
    EXPECT_TRUE(disclaimer) << "Escape is Exit, through the disclaimer";
}

TEST_F(PresentationFixture, ArrowKeysDoNothingInTheAutomaticRun)
{
    load(true);
    pres->intSegment = 5;
    QTest::keyClick(pres, Qt::Key_Right);
    QTest::keyClick(pres, Qt::Key_Left);
    EXPECT_EQ(pres->intSegment, 5);
    EXPECT_FALSE(pres->bStepRequested);
}

TEST_F(PresentationFixture, ButtonsAreNamedPushButtonsThatCanBePressed)
{
    load(false);
    for (auto [button, name] :
         {std::pair{pres->imgRestart, "Restart"}, std::pair{pres->imgExit, "Exit"},
          std::pair{pres->imgBack, "Back"}, std::pair{pres->imgNext, "Next"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromLatin1(name));
        EXPECT_EQ(a->role(), QAccessible::Button) << name;
        ASSERT_NE(a->actionInterface(), nullptr);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // Pressing Next through the accessible interface is a click.
    pres->intSegment = 3;
    QAccessible::queryAccessibleInterface(pres->imgNext)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(pres->intSegment, 4);
    EXPECT_TRUE(pres->bStepRequested);
    // The picture of a video is no button.
    EXPECT_NE(QAccessible::queryAccessibleInterface(pres->picVideo)->role(), QAccessible::Button);
}

TEST_F(PresentationFixture, TheSegmentsPictureIsAnImageReadByItsWordsAsTheSegmentsChange)
{
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile f(home.filePath(QStringLiteral("Sampler/") + QLatin1String(name) +
                              QStringLiteral(".txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Segment 1 shows Sb01a, then Sb01b; segment 2 shows Sb02, which has
    // no words; segment 3 begins with Sb03a.
    write("Sb01a", "Varnelle\nPersonal financial planning.\n");
    write("Sb01b", "Meet Maya and Jordan\nWelcome.\nFamily: Maya 34, Jordan 36.\n");
    write("Sb03a", "Fixer ses objectifs\nD\xC3\xA9"
                   "cidez ce que vous voulez.\n");
    load(false);
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(pres->imgMain);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    // What a reader finds on the picture a little after each one is shown.
    QStringList read;
    QObject::connect(pres->imgMain, &ImageEffectControl::Change, [&]() {
        clock.schedule(50, [&]() {
            read << picture->text(QAccessible::Name) + u'|' +
                        picture->text(QAccessible::Description);
        });
    });
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        const int seg = pres->intSegment;
        clock.schedule(2500, [&, seg]() {
            if (pres->intSegment != seg)
                return;
            if (seg == 3) {
                pres->intSegment = 28;
                pres->intStep = 1;
                pres->bStepRequested = true;
                return;
            }
            pres->imgNext_Click();
        });
    });
    pres->DoUserInteraction();
    ASSERT_GE(read.size(), 4);
    EXPECT_EQ(read.mid(0, 4),
              (QStringList{"Varnelle|Personal financial planning.",
                           "Meet Maya and Jordan|Welcome.\nFamily: Maya 34, Jordan 36.", "|",
                           QString::fromUtf8("Fixer ses objectifs|D\xC3\xA9"
                                             "cidez ce que vous voulez.")}));
}

TEST(VideoOperations, PaletteCommandHasTwoBlanksBeforeTheDigits)
{
    EXPECT_EQ(media::VideoOperations::paletteCommand(QStringLiteral("D:\\Sampler\\sb04.avi"), 2606),
              QStringLiteral("setvideo D:\\Sampler\\sb04.avi palette handle to  2606"));
    EXPECT_EQ(media::Str(-3), QStringLiteral("-3"));
    EXPECT_EQ(media::Str(0), QStringLiteral(" 0"));
}

TEST_F(PresentationFixture, OpenVideoBuildsThePaletteOnceAndGivesItToTheVideo)
{
    QWidget window;
    MciControl mm(&window);
    QWidget display(&window);
    int16_t hPalette = 0;
    media::VideoOperations ops(window, hPalette);
    const int before = PalettesCreated();
    const QString a = home.filePath(QStringLiteral("Sampler/sb04.avi"));
    const QString b = home.filePath(QStringLiteral("Sampler/sb14.avi"));
    EXPECT_TRUE(ops.OpenVideo(mm, display, a));
    const int16_t first = hPalette;
    ASSERT_NE(first, 0);
    ASSERT_NE(MciDevices::find(a), nullptr);
    EXPECT_EQ(MciDevices::find(a)->palette, first);
    EXPECT_FALSE(mm.Wait());
    EXPECT_EQ(mm.hWndDisplay(), &display);
    EXPECT_TRUE(ops.OpenVideo(mm, display, b));
    EXPECT_EQ(hPalette, first);
    EXPECT_EQ(PalettesCreated() - before, 1);
    EXPECT_EQ(MciDevices::find(a), nullptr); // closed before the second open
    EXPECT_EQ(MciDevices::find(b)->palette, first);
    // A missing video is passed over.
    EXPECT_TRUE(ops.OpenVideo(mm, display, home.filePath(QStringLiteral("nothere.avi"))));
    // Rebuilding replaces the palette.
    EXPECT_TRUE(ops.CreateVideoPalette());
    EXPECT_NE(hPalette, first);
    EXPECT_FALSE(IsPalette(first));
    EXPECT_EQ(PaletteEntries(hPalette).size(), 236u);
    EXPECT_FALSE(ops.SendMciCommand(0, QStringLiteral("play nobody")));
    EXPECT_TRUE(ops.SendMciCommand(-1, QStringLiteral("play nobody")));
    EXPECT_TRUE(ops.SendMciCommand(0, QStringLiteral("close all")));
    DeleteObject(hPalette);
}

// The Guide button leaves the demonstration for the guide: no disclaimer,
// the media closed, the window unloaded before the guide starts, and the
// run in progress over.
struct GuideButtonTest : PresentationFixture
{
    int guideStarts = 0;
    bool presentationGoneAtStart = false;
    bool disclaimerAtStart = false;
    bool ended = false;

    void SetUp() override
    {
        PresentationFixture::SetUp();
        frmPresentation::guideStarter() = [this] {
            ++guideStarts;
            presentationGoneAtStart = !Forms::find(QStringLiteral("frmPresentation"));
            disclaimerAtStart = Forms::find(QStringLiteral("frmDisclaimer")) != nullptr;
        };
        setEndProgramHandler([this](int code) {
            ended = true;
            throw Ended{code};
        });
    }
    void TearDown() override
    {
        frmPresentation::guideStarter() = nullptr;
        PresentationFixture::TearDown();
    }
    // The window is released by the event loop after an unload; the
    // fixture must not delete it again.
    void forgetUnloaded()
    {
        if (!Forms::find(QStringLiteral("frmPresentation")))
            pres = nullptr;
    }
    bool visible(QWidget* w) const { return w->isVisibleTo(pres); }
};

TEST_F(GuideButtonTest, IsANamedButtonWhereverTheArrowsAreAndOnTheLastAutomaticSegment)
{
    load(false);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pres->imgGuide);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Guide"));
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_TRUE(visible(pres->imgGuide)) << "step by step, the Guide button is always there";
    // It stands with Restart and Exit and covers neither.
    EXPECT_EQ(pres->imgGuide->geometry(), QRect(560, 190, 70, 33));
    EXPECT_FALSE(pres->imgGuide->geometry().intersects(pres->imgRestart->geometry()));
    delete pres;
    pres = nullptr;

    load(true);
    std::vector<std::pair<int, bool>> seen; // segment, Guide shown while it plays
    QObject::connect(pres->Label1, &Label::Change, [&]() {
        seen.push_back({pres->intSegment, visible(pres->imgGuide)});
    });
    EXPECT_FALSE(visible(pres->imgGuide)) << "the automatic run starts without it";
    pres->RunWholePres();
    ASSERT_EQ(seen.size(), 28u);
    for (const auto& [segment, shown] : seen)
        EXPECT_EQ(shown, segment == 28) << "segment " << segment;
    EXPECT_TRUE(visible(pres->imgGuide)) << "and it stays with the last picture";
}

TEST_F(GuideButtonTest, LeavesAStepByStepRunForTheGuideWithoutTheDisclaimer)
{
    load(false);
    QPointer<frmPresentation> window(pres);
    // A click on the button's face in the middle of segment 2's pause.
    onSegment(2, 300,
              [this]() { QTest::mouseClick(pres->imgGuide, Qt::LeftButton, {}, QPoint(35, 16)); });
    onSegment(1, 100, [this]() { pres->imgNext_Click(); });
    pres->DoUserInteraction();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_TRUE(presentationGoneAtStart) << "the demonstration is unloaded first";
    EXPECT_FALSE(disclaimerAtStart);
    EXPECT_FALSE(ended);
    EXPECT_EQ(segments(), (std::vector<int>{1, 2})) << "no segment plays after the click";
    forgetUnloaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "and released";
}

TEST_F(GuideButtonTest, EndsAnAutomaticRunInItsNarrationAndClosesIt)
{
    load(true);
    // Pressed while segment 1's narration plays.
    hookDelay = 500;
    mediaHooks.push_back({QStringLiteral("play demosb01.wav"), [this]() {
                              EXPECT_TRUE(pres->sndMain->IsPlaying());
                              pres->imgGuide_Click();
                              EXPECT_FALSE(pres->sndMain->IsOpen()) << "the narration stops";
                          }});
    pres->RunWholePres();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_TRUE(presentationGoneAtStart);
    EXPECT_FALSE(disclaimerAtStart);
    EXPECT_EQ(segments(), std::vector<int>{1});
    forgetUnloaded();
}

TEST_F(GuideButtonTest, AfterTheAutomaticRunHasEndedEntersTheGuideAtOnce)
{
    load(true);
    pres->RunWholePres();
    ASSERT_EQ(guideStarts, 0);
    pres->imgGuide_Click();
    EXPECT_EQ(guideStarts, 1);
    EXPECT_TRUE(presentationGoneAtStart);
    EXPECT_FALSE(ended);
    // A second press before the window is released does nothing more.
    if (!Forms::find(QStringLiteral("frmPresentation")) && pres) {
        pres->imgGuide_Click();
        EXPECT_EQ(guideStarts, 1);
    }
    forgetUnloaded();
}

namespace {

// Puts the program back into English whatever a test does.
struct SpeakingFrench
{
    SpeakingFrench() { app::SetLanguage(app::Language::French); }
    ~SpeakingFrench() { app::SetLanguage(app::Language::English); }
};

} // namespace

TEST_F(PresentationFixture, PlaysTheFrenchMediaOnlyWhereTheHomeHasEveryOneInFrench)
{
    const SpeakingFrench speaking;
    const QDir sampler(home.filePath(QStringLiteral("Sampler")));
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("program/fr"))));
    ASSERT_TRUE(tiny.save(home.filePath(QStringLiteral("program/present.bmp"))));
    const struct
    {
        const char* missing; // a French file the home lacks
        bool inFrench;
    } cases[] = {
        {nullptr, true},
        {"Sampler/fr/demosb27.wav", false}, // a narration of the last segment
        {"Sampler/fr/sb20.avi", false},     // a video
        {"Sampler/fr/sb04vid.bmp", false},  // a video's still
        {"Sampler/fr/Sb13d_4.bmp", false},  // one picture of a segment
        {"program/fr/present.bmp", false},  // the window's background
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing ? c.missing : "every file in French");
        // Every file of the demonstration, again in French.
        QDir(home.filePath(QStringLiteral("Sampler/fr"))).removeRecursively();
        ASSERT_TRUE(sampler.mkpath(QStringLiteral("fr")));
        for (const QString& f : sampler.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sampler.filePath(f), sampler.filePath(QStringLiteral("fr/") + f)));
        QFile::remove(home.filePath(QStringLiteral("program/fr/present.bmp")));
        ASSERT_TRUE(tiny.save(home.filePath(QStringLiteral("program/fr/present.bmp"))));
        if (c.missing) {
            ASSERT_TRUE(QFile::remove(home.filePath(QString::fromLatin1(c.missing))));
        }

        std::vector<QString> files; // every picture shown and medium played
        setMediaObserver([&](const QString& e, const QString& p) {
            if (e == QLatin1String("play"))
                files.push_back(p);
        });
        load(true);
        QObject::connect(pres->imgMain, &ImageEffectControl::Change,
                         [&]() { files.push_back(pres->imgMain->PictureFile()); });
        pres->RunWholePres();
        delete pres;
        pres = nullptr;
        MciDevices::closeAll();
        setMediaObserver(nullptr);

        size_t inFrench = 0;
        for (const QString& f : files)
            inFrench += QString(f).replace(u'\\', u'/').contains(QLatin1String("/fr/"));
        EXPECT_GT(files.size(), 100u);
        EXPECT_EQ(inFrench, c.inFrench ? files.size() : 0u) << "a demonstration in two languages";
    }
}

TEST_F(PresentationFixture, TheDemonstrationIsFrenchOnlyWhenTheHomeHasAllOfItInFrench)
{
    // The French media, one picture short to begin with, and the window's
    // French background.
    const QDir sampler(home.filePath(QStringLiteral("Sampler")));
    QDir().mkpath(sampler.filePath(QStringLiteral("fr")));
    QDir().mkpath(home.filePath(QStringLiteral("program/fr")));
    QImage background(4, 4, QImage::Format_RGB32);
    background.fill(Qt::red);
    ASSERT_TRUE(background.save(home.filePath(QStringLiteral("program/fr/present.bmp"))));
    for (const QString& f : sampler.entryList(QDir::Files)) {
        if (f != QLatin1String("Sb01a.bmp")) {
            ASSERT_TRUE(
                QFile::copy(sampler.filePath(f), sampler.filePath(QStringLiteral("fr/") + f)));
        }
    }
    const auto folder = [this] {
        load(false);
        const QString f = pres->SamplerFolder();
        delete pres;
        pres = nullptr;
        return f;
    };
    struct English
    {
        ~English() { app::SetLanguage(app::Language::English); }
    } restore;
    EXPECT_EQ(folder(), QStringLiteral("\\Sampler\\"));
    app::SetLanguage(app::Language::French);
    EXPECT_EQ(folder(), QStringLiteral("\\Sampler\\"));
    ASSERT_TRUE(QFile::copy(sampler.filePath(QStringLiteral("Sb01a.bmp")),
                            sampler.filePath(QStringLiteral("fr/Sb01a.bmp"))));
    EXPECT_EQ(folder(), QStringLiteral("\\Sampler\\fr\\"));
    app::SetLanguage(app::Language::English);
    EXPECT_EQ(folder(), QStringLiteral("\\Sampler\\"));
}
