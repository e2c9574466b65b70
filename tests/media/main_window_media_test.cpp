// The main window's sound and video on the simulated back-end and the test
// clock: the storyboard video with its play/pause button and its still
// picture, the pause and resume around dialogs and pop-ups, the storyboard
// sound, the click sounds; and the tip and example windows laid over it.
#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "fixtures/trace_log.h"
#include "media/frm_example.h"
#include "media/frm_tip.h"
#include "media_files.h"
#include "platform/clock.h"
#include "platform/media_backend.h"
#include "storyboard/frm_resources.h"
#include "storyboard/main_window_fixture.h"
#include "users/frm_save_opt.h"

#include <QAccessible>
#include <QFileInfo>
#include <set>

namespace {

constexpr int kVideoMs = 4000; // 60 frames at 15 a second

struct MainWindowMedia : MainWindowTest
{
    platform::TestClock clock;
    // Every start, end and release of a medium: "play m1_v1.avi".
    QStringList media;
    // The modal windows that opened while a test's action ran.
    QStringList modals;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform::setClock(&clock);
        platform::setMediaObserver([this](const QString& event, const QString& path) {
            media << event + u' ' + QFileInfo(path).fileName();
        });
        app::bWaveDevice = true;
        app::bPlaySounds = true;
        // Tips are on in the tests of tips: m1_sb120 holds one.
        app::bShowTips = false;

        LayoutBook book;
        fillLayout(book);
        book.sound(1, "m1_sb100", "m1_s1.wav");
        book.video(1, "m1_sb110", "m1_v1.avi", 330, 60, 160, 120);
        book.tip(1, "m1_sb120", "m1_tip1.bmp");
        book.video(2, "m1_sb120", "m1_v2.avi", 300, 200, 160, 120);
        // Only the still of this one comes with the title.
        book.video(3, "m2_sb100", "m2_v1.avi", 330, 200, 160, 120);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));

        ASSERT_TRUE(testmedia::writeAvi(home + QStringLiteral("/video/m1_v1.avi"), 60, 15));
        ASSERT_TRUE(testmedia::writeAvi(home + QStringLiteral("/video/m1_v2.avi"), 60, 15));
        for (const char* still : {"n1_v1.bmp", "n1_v2.bmp", "n2_v1.bmp"})
            picture(QStringLiteral("/stills/") + QLatin1String(still), QSize(160, 120), Qt::gray);
        ASSERT_TRUE(testmedia::writeWave(home + QStringLiteral("/Audio/m1_s1.wav"), 3000));
        ASSERT_TRUE(testmedia::writeWave(home + QStringLiteral("/Audio/tab.wav"), 100));
        ASSERT_TRUE(testmedia::writeWave(home + QStringLiteral("/Audio/button.wav"), 150));
        picture(QStringLiteral("/Images/m1_tip1.bmp"), QSize(260, 249), Qt::yellow);
        // A card smaller than the tip window, with room beside it.
        picture(QStringLiteral("/Images/m1_tip2.bmp"), QSize(200, 150), Qt::cyan);
        picture(QStringLiteral("/examples/ex_one.bmp"), QSize(461, 312), Qt::white);
    }

    void TearDown() override
    {
        platform::setMediaObserver(nullptr);
        MainWindowTest::TearDown();
        platform::setClock(nullptr);
    }

    void picture(const QString& rel, QSize size, Qt::GlobalColor colour) const
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        QDir().mkpath(QFileInfo(home + rel).absolutePath());
        ASSERT_TRUE(img.save(home + rel));
    }

    // The window open at a storyboard, on screen.
    frmMain& openAt(const char* key)
    {
        app::strStoryboard = QString::fromLatin1(key);
        frmMain& w = open();
        expose(w);
        return w;
    }

    // Options, "Video and Music: Don't Play", then OK.
    void switchSoundsOff(frmMain& w)
    {
        duringModals([&] { w.imgBtnOptions_Click(); },
                     [&](platform::Form& dialog) {
                         auto& options = static_cast<frmSaveOpt&>(dialog);
                         options.setPlaySounds(false);
                         options.ExitDialog(1);
                     });
    }

    // Runs fn; each modal window that opens meanwhile (other than the main
    // window) is named in `modals` and handed to `inside`, which must close
    // it; by default it is hidden, as a dialog's Cancel does.
    void duringModals(const std::function<void()>& fn,
                      const std::function<void(platform::Form&)>& inside = {})
    {
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (platform::Form* f : platform::Forms::loaded()) {
                if (f->Name() == QLatin1String(frmMain::kName) || !f->IsModal() || !f->isVisible())
                    continue;
                modals << f->Name();
                if (inside)
                    inside(*f);
                else
                    f->Hide();
                return;
            }
        });
        watcher.start();
        fn();
    }

    static QString accessibleName(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    }
    static bool accessibleButton(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a && a->role() == QAccessible::Button &&
               a->actionInterface()->actionNames().contains(
                   QAccessibleActionInterface::pressAction());
    }

    // The video button's face: "pause" or "play" (by the picture it shows),
    // with its accessible name.
    static QString face(frmMain& w)
    {
        const frmResources& res = platform::Forms::get<frmResources>();
        const QImage shown = w.imgVideoButton->Picture().toImage();
        const QString look = shown == res.imgVideoPause.toImage()  ? QStringLiteral("pause")
                             : shown == res.imgVideoPlay.toImage() ? QStringLiteral("play")
                                                                   : QStringLiteral("?");
        return look + u'/' + accessibleName(w.imgVideoButton);
    }

    static void clickButton(frmMain& w) { QTest::mouseClick(w.imgVideoButton, Qt::LeftButton); }
};

} // namespace

TEST_F(MainWindowMedia, StillNamesFollowTheVideoName)
{
    const struct
    {
        const char *video, *still;
    } cases[] = {
        {"m3_v1.avi", "n3_v1.bmp"},
        {"m12_intro.avi", "n12_intro.bmp"},
        {"M1_V2.AVI", "n1_V2.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmMain::StillName(QString::fromLatin1(c.video)), QLatin1String(c.still))
            << c.video;
}

TEST_F(MainWindowMedia, AStoryboardVideoPlaysAtItsPlaceWithThePauseButton)
{
    frmMain& w = openAt("m1_sb110");
    EXPECT_FALSE(w.vidAnimation->isHidden());
    EXPECT_EQ(place(w.vidAnimation), QStringLiteral("330,60,160,120"));
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_FALSE(w.imgVideoButton->isHidden());
    EXPECT_EQ(place(w.imgVideoButton), QStringLiteral("576,42,33,32"));
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));
    EXPECT_TRUE(accessibleButton(w.imgVideoButton));
    EXPECT_TRUE(w.imgStill->isHidden());
    EXPECT_TRUE(w.bVideoPlaying);
    EXPECT_FALSE(w.bVideoEnded);
    EXPECT_TRUE(media.contains(QStringLiteral("open m1_v1.avi")));
    EXPECT_TRUE(media.contains(QStringLiteral("play m1_v1.avi")));

    // Leaving the storyboard stops and closes it, and takes the button.
    media.clear();
    w.imgLeft_Click();
    EXPECT_EQ(media.filter(QStringLiteral(".avi")),
              (QStringList{"stop m1_v1.avi", "close m1_v1.avi"}));
    EXPECT_TRUE(w.vidAnimation->isHidden());
    EXPECT_TRUE(w.imgVideoButton->isHidden());
}

TEST_F(MainWindowMedia, WithoutSoundsOrFromTheNetworkTheStillStandsInAndNoButton)
{
    const struct
    {
        bool sounds, network;
    } cases[] = {{false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sounds " << c.sounds << ", network " << c.network);
        app::bPlaySounds = c.sounds;
        app::bNetwork = c.network;
        media.clear();
        frmMain& w = openAt("m1_sb110");
        EXPECT_TRUE(w.vidAnimation->isHidden());
        EXPECT_TRUE(w.imgVideoButton->isHidden());
        ASSERT_FALSE(w.imgStill->isHidden());
        EXPECT_EQ(place(w.imgStill), QStringLiteral("330,60,160,120"));
        EXPECT_FALSE(w.imgStill->Picture().isNull());
        EXPECT_FALSE(media.contains(QStringLiteral("open m1_v1.avi")));
        // Another storyboard takes the still away and releases it.
        w.imgLeft_Click();
        EXPECT_TRUE(w.imgStill->isHidden());
        EXPECT_TRUE(w.imgStill->Picture().isNull());
        delete loaded();
    }
}

TEST_F(MainWindowMedia, AVideoThatCannotBeOpenedShowsItsStillAndIsTriedAgainNextTime)
{
    frmMain& w = openAt("m2_sb100");
    EXPECT_TRUE(w.vidAnimation->isHidden());
    ASSERT_FALSE(w.imgStill->isHidden());
    EXPECT_EQ(place(w.imgStill), QStringLiteral("330,200,160,120"));
    // The still stands in for the whole video: no button beside it.
    EXPECT_TRUE(w.imgVideoButton->isHidden());
    EXPECT_FALSE(w.bVideoPlaying);
    w.PauseVideo();
    w.ResumeVideo();
    EXPECT_TRUE(w.vidAnimation->isHidden());

    // The file arrives; showing the storyboard again plays it.
    ASSERT_TRUE(testmedia::writeAvi(home + QStringLiteral("/video/m2_v1.avi"), 30, 15));
    w.imgLeft_Click();
    w.imgRight_Click();
    EXPECT_FALSE(w.vidAnimation->isHidden());
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_TRUE(w.imgStill->isHidden());
    EXPECT_FALSE(w.imgVideoButton->isHidden());

    // A still that cannot be read leaves its place empty.
    QFile::remove(home + QStringLiteral("/video/m2_v1.avi"));
    QFile::remove(home + QStringLiteral("/stills/n2_v1.bmp"));
    w.imgLeft_Click();
    w.imgRight_Click();
    EXPECT_TRUE(w.vidAnimation->isHidden());
    EXPECT_TRUE(w.imgStill->Picture().isNull());
}

TEST_F(MainWindowMedia, TheButtonPausesResumesAndAfterTheEndPlaysFromTheStart)
{
    frmMain& w = openAt("m1_sb110");
    clock.advance(1000);
    clickButton(w);
    EXPECT_FALSE(w.vidAnimation->IsPlaying());
    EXPECT_FALSE(w.bVideoPlaying);
    EXPECT_EQ(face(w), QStringLiteral("play/Play"));
    // Paused, the video keeps its place: time passes without it.
    clock.advance(10000);
    EXPECT_FALSE(w.bVideoEnded);
    clickButton(w);
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));
    clock.advance(kVideoMs - 1000 - 1);
    EXPECT_FALSE(w.bVideoEnded);
    clock.advance(1);
    EXPECT_TRUE(w.bVideoEnded);
    EXPECT_FALSE(w.bVideoPlaying);
    EXPECT_EQ(face(w), QStringLiteral("play/Play"));
    EXPECT_EQ(media.filter(QStringLiteral("end m1_v1.avi")).size(), 1);

    // After the end the button plays the whole video again.
    clickButton(w);
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_FALSE(w.bVideoEnded);
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));
    clock.advance(kVideoMs - 1);
    EXPECT_FALSE(w.bVideoEnded);
    clock.advance(1);
    EXPECT_TRUE(w.bVideoEnded);
}

TEST_F(MainWindowMedia, TheOptionsPauseThePlayingVideoAndResumeItAfterwards)
{
    frmMain& w = openAt("m1_sb110");
    // The video's state while a dialog the button opens is on screen.
    QStringList during;
    const auto options = [&] {
        duringModals([&] { w.imgBtnOptions_Click(); },
                     [&](platform::Form& dialog) {
                         during << QString::number(w.vidAnimation->IsPlaying()) + face(w);
                         dialog.Hide();
                     });
    };
    media.clear();
    options();
    EXPECT_EQ(media.filter(QStringLiteral("m1_v1.avi")),
              (QStringList{"pause m1_v1.avi", "play m1_v1.avi"}));
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_TRUE(w.bVideoPlaying);
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));

    // A video the viewer had paused plays again after the options.
    clickButton(w);
    ASSERT_FALSE(w.vidAnimation->IsPlaying());
    options();
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));
    // While the options window was open, both times, the video stood paused.
    EXPECT_EQ(during, (QStringList{"0play/Play", "0play/Play"}));

    // A video that has ended stays at its end, ready to play again.
    clock.advance(kVideoMs);
    ASSERT_TRUE(w.bVideoEnded);
    options();
    EXPECT_FALSE(w.vidAnimation->IsPlaying());
    EXPECT_FALSE(w.bVideoPlaying);
    EXPECT_EQ(face(w), QStringLiteral("play/Play"));
    clickButton(w);
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
}

TEST_F(MainWindowMedia, VideoAndMusicSwitchedOffLeaveTheVideoPausedBehindItsStill)
{
    frmMain& w = openAt("m1_sb110");
    ASSERT_TRUE(w.vidAnimation->IsPlaying());
    media.clear();
    switchSoundsOff(w);
    ASSERT_FALSE(app::bPlaySounds);
    EXPECT_FALSE(media.contains(QStringLiteral("play m1_v1.avi")))
        << media.join(u',').toStdString();
    EXPECT_TRUE(media.contains(QStringLiteral("close m1_v1.avi")));
    EXPECT_FALSE(w.vidAnimation->IsPlaying());
    EXPECT_FALSE(w.bVideoPlaying);
    // In its place, as on a storyboard shown with sounds off: the still and
    // no button.
    EXPECT_TRUE(w.vidAnimation->isHidden());
    EXPECT_TRUE(w.imgVideoButton->isHidden());
    ASSERT_FALSE(w.imgStill->isHidden());
    EXPECT_EQ(place(w.imgStill), QStringLiteral("330,60,160,120"));
    EXPECT_FALSE(w.imgStill->Picture().isNull());
    media.clear();
    clock.advance(2 * kVideoMs);
    EXPECT_TRUE(media.filter(QStringLiteral("m1_v1.avi")).isEmpty());
    // Leaving the storyboard takes the still away as ever.
    w.imgLeft_Click();
    EXPECT_TRUE(w.imgStill->isHidden());
}

TEST_F(MainWindowMedia, EnteringTheGuideAtTheContentsKeepsItsMusicPlaying)
{
    ASSERT_TRUE(testmedia::writeWave(home + QStringLiteral("/Audio/short.wav"), 1500));
    app::strStoryboard = QStringLiteral("m0_sb000");
    frmQuickStart& qs = platform::Forms::get<frmQuickStart>();
    qs.Show();
    ASSERT_TRUE(app::bSoundLooping);
    qs.imgVarnelle_Click();
    frmMain* w = loaded();
    ASSERT_NE(w, nullptr);
    media.clear();
    // The guide's window becomes active and closes the quick start.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &activate);
    ASSERT_EQ(platform::Forms::find(QStringLiteral("frmQuickStart")), nullptr);
    EXPECT_TRUE(app::bSoundLooping);
    EXPECT_FALSE(media.contains(QStringLiteral("close short.wav")))
        << media.join(u',').toStdString();
    // It goes on playing, round and round.
    clock.advance(1600);
    EXPECT_TRUE(media.contains(QStringLiteral("play short.wav"))) << media.join(u',').toStdString();
    // Minimised it is stopped, and restored it plays again.
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(app::bSoundSuspended);
    EXPECT_FALSE(app::bSoundLooping);
    w->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(app::bSoundLooping);
}

TEST_F(MainWindowMedia, ACancelledSearchResumesTheVideoItPaused)
{
    frmMain& w = openAt("m1_sb110");
    QStringList during;
    duringModals([&] { w.imgBtnSearch_Click(); },
                 [&](platform::Form& dialog) {
                     during << dialog.Name() + u' ' + QString::number(w.vidAnimation->IsPlaying()) +
                                   face(w);
                     dialog.Hide();
                 });
    EXPECT_EQ(during, QStringList{"frmMVSearch 0play/Play"});
    EXPECT_TRUE(w.vidAnimation->IsPlaying());
    EXPECT_TRUE(w.bVideoPlaying);
    EXPECT_EQ(face(w), QStringLiteral("pause/Pause"));
}

TEST_F(MainWindowMedia, PrintExitAndAPopUpLeaveTheVideoPaused)
{
    frmMain& w = openAt("m1_sb110");
    const auto pausedUntilClicked = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(w.vidAnimation->IsPlaying());
        EXPECT_FALSE(w.bVideoPlaying);
        EXPECT_EQ(face(w), QStringLiteral("play/Play"));
        clock.advance(kVideoMs);
        EXPECT_FALSE(w.bVideoEnded);
        clickButton(w);
        EXPECT_TRUE(w.vidAnimation->IsPlaying());
    };
    duringModals([&] { w.imgBtnBinder_Click(); });
    pausedUntilClicked("print");

    // No to the exit question: the guide stays, its video paused.
    graphicalAnswers = {1};
    answeringBoxes([&] { w.imgBtnExit_Click(); });
    ASSERT_EQ(graphicalBoxes.size(), 1);
    pausedUntilClicked("exit");

    int16_t handled = 0;
    w.mvPaneMaster_HotspotClick(0, "'m8_sb110' 'popup'", handled);
    pausedUntilClicked("pop-up");

    // A video the viewer paused stays paused through all of them.
    clickButton(w);
    media.clear();
    w.PauseVideo();
    EXPECT_TRUE(media.isEmpty());
}

TEST_F(MainWindowMedia, AStoryboardSoundPlaysOnAfterTheStoryboardIsLeft)
{
    frmMain& w = openAt("m1_sb100");
    EXPECT_TRUE(w.sndSound->IsPlaying());
    EXPECT_TRUE(media.contains(QStringLiteral("play m1_s1.wav")));
    w.imgRight_Click();
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb110"));
    EXPECT_TRUE(w.sndSound->IsPlaying());
    clock.advance(3000);
    EXPECT_FALSE(w.sndSound->IsPlaying());
    EXPECT_TRUE(media.contains(QStringLiteral("end m1_s1.wav")));

    // HideSound stops and closes it.
    w.imgLeft_Click();
    ASSERT_TRUE(w.sndSound->IsPlaying());
    media.clear();
    w.HideSound();
    EXPECT_EQ(media, (QStringList{"stop m1_s1.wav", "close m1_s1.wav"}));
    EXPECT_FALSE(w.sndSound->IsOpen());

    // A sound that is missing is not played; nor is any with sounds off.
    w.ShowSound(QStringLiteral("missing.wav"), 1);
    EXPECT_FALSE(w.sndSound->IsOpen());
    app::bPlaySounds = false;
    w.ShowSound(QStringLiteral("m1_s1.wav"), 1);
    EXPECT_FALSE(w.sndSound->IsOpen());
}

TEST_F(MainWindowMedia, SoundsSwitchedOffSilenceASpeakingReminderAndLeaveNothingOpen)
{
    frmMain& w = openAt("m1_sb100");
    ASSERT_TRUE(w.sndSound->IsPlaying());
    media.clear();
    switchSoundsOff(w);
    ASSERT_FALSE(app::bPlaySounds);
    EXPECT_FALSE(w.sndSound->IsPlaying());
    EXPECT_TRUE(media.contains(QStringLiteral("close m1_s1.wav")))
        << media.join(u',').toStdString();

    // Switched off behind the program's back (no options window), the sound
    // is still released when the guide is left.
    app::bPlaySounds = true;
    w.imgRight_Click();
    w.imgLeft_Click();
    ASSERT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb100"));
    ASSERT_TRUE(w.sndSound->IsOpen());
    app::bPlaySounds = false;
    media.clear();
    graphicalAnswers = {0};
    answeringBoxes([&] { EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded); });
    EXPECT_TRUE(media.contains(QStringLiteral("close m1_s1.wav")))
        << media.join(u',').toStdString();
}

TEST_F(MainWindowMedia, LeavingTheGuideStopsItsMediaAndClosesTheClickSounds)
{
    frmMain& w = openAt("m1_sb100");
    w.imgRight_Click();
    ASSERT_TRUE(w.sndSound->IsPlaying());
    ASSERT_TRUE(w.vidAnimation->IsPlaying());
    media.clear();
    graphicalAnswers = {0};
    answeringBoxes([&] { EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded); });
    ASSERT_EQ(graphicalBoxes.size(), 1);
    // The video was paused by the Exit button before the question.
    const QStringList released = {"pause m1_v1.avi", "close tab.wav",  "close button.wav",
                                  "close m1_v1.avi", "stop m1_s1.wav", "close m1_s1.wav"};
    for (const QString& r : released)
        EXPECT_TRUE(media.contains(r)) << r.toStdString();
    // In that order: the click sounds, then the video, then the sound.
    EXPECT_LT(media.indexOf(QStringLiteral("close button.wav")),
              media.indexOf(QStringLiteral("close m1_v1.avi")));
    EXPECT_LT(media.indexOf(QStringLiteral("close m1_v1.avi")),
              media.indexOf(QStringLiteral("close m1_s1.wav")));
}

TEST_F(MainWindowMedia, WithSoundsOffNoClickSoundOpensUntilSoundsAreOnAndAClickWantsOne)
{
    // Sounds off (as without a sound device): the window opens no click
    // sound, and no click opens one; sounds turned on, the first click
    // opens them; leaving closes them, with sounds off again by then too.
    app::bPlaySounds = false;
    frmMain& w = openAt("m1_sb100");
    QCoreApplication::processEvents();
    w.imgTab_Click(1);
    clock.advance(1000);
    EXPECT_TRUE(media.filter(QStringLiteral("tab.wav")).isEmpty()) << media.join(u',').toStdString();
    EXPECT_FALSE(media.contains(QStringLiteral("open button.wav")));
    app::bPlaySounds = true;
    media.clear();
    w.imgTab_Click(2);
    EXPECT_EQ(media.filter(QStringLiteral("tab.wav")),
              QStringList({"open tab.wav", "play tab.wav"}));
    EXPECT_TRUE(media.contains(QStringLiteral("open button.wav")));
    app::bPlaySounds = false;
    media.clear();
    graphicalAnswers = {0};
    answeringBoxes([&] { EXPECT_THROW(w.imgBtnExit_Click(), ProgramEnded); });
    EXPECT_TRUE(media.contains(QStringLiteral("close tab.wav"))) << media.join(u',').toStdString();
    EXPECT_TRUE(media.contains(QStringLiteral("close button.wav")));
}

TEST_F(MainWindowMedia, ClickSoundsOpenOnceTheWindowIsPaintedAndPlayOnlyWithSoundsOn)
{
    for (const bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        app::bPlaySounds = sounds;
        media.clear();
        app::strStoryboard = QStringLiteral("m1_sb100");
        frmMain& w = open();
        EXPECT_FALSE(media.contains(QStringLiteral("open tab.wav")))
            << "the window shows before a click sound opens";
        expose(w);
        QCoreApplication::processEvents();
        EXPECT_FALSE(media.contains(QStringLiteral("open tab.wav")))
            << "the window's first paints come first";
        clock.advance(250);
        EXPECT_EQ(media.contains(QStringLiteral("open tab.wav")), sounds);
        EXPECT_EQ(media.contains(QStringLiteral("open button.wav")), sounds);
        media.clear();
        w.imgTab_Click(1);
        // Each click after the one before has ended.
        duringModals([&] {
            for (void (frmMain::*button)() :
                 {&frmMain::imgBtnSearch_Click, &frmMain::imgBtnBinder_Click,
                  &frmMain::imgBtnOptions_Click}) {
                clock.advance(200);
                (w.*button)();
            }
        });
        EXPECT_EQ(media.filter(QStringLiteral("play tab.wav")).size(), sounds ? 1 : 0);
        EXPECT_EQ(media.filter(QStringLiteral("play button.wav")).size(), sounds ? 3 : 0);
        // Contents plays the click through the MCI device and waits for it.
        clock.advance(200);
        clock.setAutoAdvance(true);
        media.clear();
        w.imgBtnTOC_Click();
        clock.setAutoAdvance(false);
        EXPECT_EQ(media.filter(QStringLiteral("button.wav")),
                  sounds ? QStringList({"open button.wav", "play button.wav", "end button.wav",
                                        "close button.wav"})
                         : QStringList());
        EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m0_sb000"));
        delete loaded();
    }
}

TEST_F(MainWindowMedia, ATipOpensOverTheWindowAndTheVideoStartsWhenItIsClosed)
{
    app::bShowTips = true;
    frmMain& w = openAt("m1_sb110");
    QStringList seen;
    media.clear();
    duringModals([&] { w.imgRight_Click(); },
                 [&](platform::Form& f) {
                     auto& tip = static_cast<frmTip&>(f);
                     seen << tip.Caption() << accessibleName(&tip) << accessibleName(tip.imgTip)
                          << QString::number(accessibleButton(tip.imgTip))
                          << tip.imgTip->PictureFile();
                     EXPECT_EQ(tip.pos(), w.pos() + QPoint(150, 100));
                     EXPECT_EQ(tip.size(), QSize(260, 249));
                     // The storyboard's video waits for the tip.
                     EXPECT_TRUE(w.vidAnimation->isHidden());
                     EXPECT_TRUE(media.filter(QStringLiteral("m1_v2.avi")).isEmpty());
                     QTest::mouseClick(tip.imgTip, Qt::LeftButton, {}, QPoint(100, 100));
                 });
    EXPECT_EQ(modals, QStringList{"frmTip"});
    EXPECT_EQ(seen, (QStringList{"Tip", "Tip", "Tip", "1", "D:\\Images\\m1_tip1.bmp"}));
    // A click on the card unloads the window.
    EXPECT_EQ(platform::Forms::ifLoaded<frmTip>(), nullptr);
    EXPECT_FALSE(w.vidAnimation->isHidden());
    EXPECT_EQ(media.filter(QStringLiteral("m1_v2.avi")),
              (QStringList{"open m1_v2.avi", "play m1_v2.avi"}));
}

TEST_F(MainWindowMedia, WithTipsOffAStoryboardShowsNoTipButTheTipsHotspotDoes)
{
    frmMain& w = openAt("m1_sb110");
    duringModals([&] { w.imgRight_Click(); });
    EXPECT_TRUE(modals.isEmpty());
    EXPECT_TRUE(w.vidAnimation->IsPlaying());

    int16_t handled = 0;
    duringModals([&] { w.mvPaneMaster_HotspotClick(0, "'m1_tip2.bmp' 'tips'", handled); });
    EXPECT_EQ(modals, QStringList{"frmTip"});
    // The name is used as it stands, extension included.
    ASSERT_NE(platform::Forms::ifLoaded<frmTip>(), nullptr);
    EXPECT_EQ(platform::Forms::ifLoaded<frmTip>()->imgTip->PictureFile(),
              QStringLiteral("D:\\Images\\m1_tip2.bmp"));
}

TEST_F(MainWindowMedia, AKeyClosedTipKeepsItsPlaceAndAClickClosedOneIsPlacedAfresh)
{
    app::bShowTips = true;
    frmMain& w = openAt("m0_sb000");
    const QPoint first = w.pos() + QPoint(150, 100);
    // A key hides the window: it stays loaded, with its card.
    duringModals([&] { w.ShowTipFromTOC(QStringLiteral("m1_tip1.bmp")); },
                 [&](platform::Form& f) { QTest::keyClick(&f, Qt::Key_Space); });
    frmTip* tip = platform::Forms::ifLoaded<frmTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(tip->pos(), first);

    // The main window moves; the hidden tip comes back where it was, with
    // the new card, and a card that cannot be read leaves the old one.
    w.move(w.pos() + QPoint(30, 20));
    QStringList cards;
    duringModals(
        [&] {
            w.ShowTipFromTOC(QStringLiteral("m1_tip2.bmp"));
            w.ShowTipFromTOC(QStringLiteral("nothing.bmp"));
        },
        [&](platform::Form& f) {
            EXPECT_EQ(&f, tip);
            EXPECT_EQ(f.pos(), first);
            cards << tip->imgTip->PictureFile();
            // Beside the card (200 x 150 in a window of 260 x 249): hidden.
            QTest::mouseClick(tip->imgTip, Qt::LeftButton, {}, QPoint(230, 200));
        });
    EXPECT_EQ(cards, (QStringList{"D:\\Images\\m1_tip2.bmp", "D:\\Images\\m1_tip2.bmp"}));
    ASSERT_EQ(platform::Forms::ifLoaded<frmTip>(), tip);

    // On the card: unloaded, and the next tip is placed against the main
    // window where it stands now.
    duringModals([&] { w.ShowTipFromTOC(QStringLiteral("m1_tip2.bmp")); },
                 [&](platform::Form&) {
                     QTest::mouseClick(tip->imgTip, Qt::LeftButton, {}, QPoint(50, 50));
                 });
    EXPECT_EQ(platform::Forms::ifLoaded<frmTip>(), nullptr);
    QPoint placed;
    duringModals([&] { w.ShowTipFromTOC(QStringLiteral("m1_tip1.bmp")); },
                 [&](platform::Form& f) {
                     placed = f.pos();
                     f.Hide();
                 });
    EXPECT_EQ(placed, w.pos() + QPoint(150, 100));
    EXPECT_NE(placed, first);
}

TEST_F(MainWindowMedia, NoTipWhileTheWindowIsHiddenOrMinimisedButExamplesRegardless)
{
    app::bShowTips = true;
    frmMain& w = openAt("m0_sb000");
    w.setWindowState(Qt::WindowMinimized);
    duringModals([&] {
        w.ShowTip(QStringLiteral("m1_tip1.bmp"));
        w.ShowTipFromTOC(QStringLiteral("m1_tip1.bmp"));
        w.ShowExample(QStringLiteral("ex_one"));
    });
    w.setWindowState(Qt::WindowNoState);
    w.hide();
    duringModals([&] {
        w.ShowTip(QStringLiteral("m1_tip1.bmp"));
        w.ShowTipFromTOC(QStringLiteral("m1_tip1.bmp"));
        w.ShowExample(QStringLiteral("ex_one"));
    });
    EXPECT_EQ(modals, (QStringList{"frmExample", "frmExample"}));
}

TEST_F(MainWindowMedia, AnExampleAddsItsExtensionAndAClickOrEscapeClosesIt)
{
    frmMain& w = openAt("m0_sb000");
    QStringList seen;
    duringModals([&] { w.ShowExample(QStringLiteral("ex_one")); },
                 [&](platform::Form& f) {
                     auto& ex = static_cast<frmExample&>(f);
                     seen << ex.Caption() << accessibleName(ex.imgExample)
                          << QString::number(accessibleButton(ex.imgExample));
                     EXPECT_EQ(ex.pos(), w.pos() + QPoint(40, 80));
                     EXPECT_EQ(ex.size(), QSize(461, 312));
                     EXPECT_EQ(ex.imgExample->size(), QSize(462, 315));
                     // The picture at its own size, from the top left corner.
                     const QImage shown = ex.imgExample->Picture().toImage();
                     EXPECT_EQ(shown.pixelColor(460, 311), QColor(Qt::white));
                     EXPECT_EQ(shown.pixelColor(461, 314).alpha(), 0);
                     // Other keys leave it; Escape closes it, as the keyboard's
                     // way out.
                     for (Qt::Key k : {Qt::Key_A, Qt::Key_Down, Qt::Key_Tab})
                         QTest::keyClick(&ex, k);
                     EXPECT_TRUE(ex.isVisible());
                     QTest::keyClick(&ex, Qt::Key_Escape);
                 });
    EXPECT_EQ(seen, (QStringList{"Example", "Example", "1"}));
    EXPECT_EQ(platform::Forms::ifLoaded<frmExample>(), nullptr);

    // A missing example shows an empty window, which a click closes.
    bool empty = false;
    duringModals([&] { w.ShowExample(QStringLiteral("ex_none")); },
                 [&](platform::Form& f) {
                     auto& ex = static_cast<frmExample&>(f);
                     empty = ex.imgExample->Picture().isNull();
                     QTest::mouseClick(ex.imgExample, Qt::LeftButton);
                 });
    EXPECT_TRUE(empty);
    EXPECT_EQ(platform::Forms::ifLoaded<frmExample>(), nullptr);
}

TEST_F(MainWindowMedia, ATipCardAndAnExampleAreReadByTheWordsBesideTheirPictures)
{
    const auto write = [&](const QString& rel, const QByteArray& text) {
        QFile f(home + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("/Images/m1_tip1.txt"),
          "Write your goals down\nA goal written down is more likely met.\n");
    write(QStringLiteral("/examples/ex_one.txt"),
          "A net worth statement\nWhat they own.\nHome: $520,000.\n");
    const auto description = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    frmMain& w = openAt("m0_sb000");
    QStringList seen;
    duringModals([&] { w.ShowTipFromTOC(QStringLiteral("m1_tip1.bmp")); },
                 [&](platform::Form& f) {
                     auto& tip = static_cast<frmTip&>(f);
                     seen << accessibleName(&tip) << accessibleName(tip.imgTip)
                          << description(tip.imgTip);
                     QTest::keyClick(&f, Qt::Key_Space);
                 });
    EXPECT_EQ(seen, (QStringList{"Tip: Write your goals down", "Tip: Write your goals down",
                                 "A goal written down is more likely met.\nA tip for this screen; "
                                 "press it to put it away"}));
    // A card without words is the plain "Tip"; a card that cannot be read
    // leaves the one shown before, with its words.
    seen.clear();
    duringModals(
        [&] {
            for (const char* card : {"m1_tip2.bmp", "nothing.bmp", "m1_tip1.bmp", "nothing.bmp"})
                w.ShowTipFromTOC(QLatin1String(card));
        },
        [&](platform::Form& f) {
            seen << accessibleName(static_cast<frmTip&>(f).imgTip);
            f.Hide();
        });
    EXPECT_EQ(seen, (QStringList{"Tip", "Tip", "Tip: Write your goals down",
                                 "Tip: Write your goals down"}));

    seen.clear();
    duringModals([&] { w.ShowExample(QStringLiteral("ex_one")); },
                 [&](platform::Form& f) {
                     auto& ex = static_cast<frmExample&>(f);
                     seen << accessibleName(&ex) << accessibleName(ex.imgExample)
                          << description(ex.imgExample);
                     QTest::keyClick(&ex, Qt::Key_Escape);
                 });
    EXPECT_EQ(seen, (QStringList{"Example: A net worth statement", "Example: A net worth statement",
                                 "What they own.\nHome: $520,000.\nA worked example; press it to "
                                 "close it"}));
}

TEST_F(MainWindowMedia, AKeyOnATabAnArrowOrAButtonPlaysAndTracesWhatAClickDoes)
{
    frmMain& w = openAt("m1_sb110");
    // The contents' click sound plays to its end before the jump.
    clock.setAutoAdvance(true);
    const auto run = [&](bool byKey) {
        w.colStoryboards->JumpTo(QStringLiteral("m1_sb110"));
        media.clear();
        TraceLog trace({"jump", "show", "hide", "load", "unload"});
        for (platform::PictureBox* b : {w.imgTab[0], w.imgRight, w.imgBtnTOC, w.imgBookmark}) {
            if (byKey) {
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, b == w.imgRight ? Qt::Key_Return : Qt::Key_Space);
            } else {
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        return trace.take() + QStringList{QStringLiteral("--")} + media;
    };
    run(false); // the same sounds left open before each of the two rounds
    const QStringList clicked = run(false);
    const QStringList keyed = run(true);
    EXPECT_TRUE(clicked.contains(QStringLiteral("play tab.wav")))
        << clicked.join(u',').toStdString();
    EXPECT_TRUE(clicked.contains(QStringLiteral("play button.wav")));
    EXPECT_TRUE(clicked.contains(QStringLiteral("jump m0_sb000")));
    EXPECT_EQ(keyed, clicked);
}
