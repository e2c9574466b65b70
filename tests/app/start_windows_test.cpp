#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "fixtures/program_env.h"
#include "fixtures/window_script.h"
#include "media/media_files.h"
#include "platform/clock.h"
#include "platform/mci_devices.h"
#include "platform/media_backend.h"
#include "storyboard/frm_disclaimer.h"

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <set>

using namespace app;

namespace {

struct StartWindowsTest : ProgramTest
{
    platform::TestClock clock{1000};
    platform::SimulatedMediaBackend backend;
    WindowScript script;
    QString home;
    QStringList media; // "play hosta.avi", "end ..." in order
    int mainWindowOpened = 0;

    void SetUp() override
    {
        ProgramTest::SetUp();
        platform::setClock(&clock);
        clock.setAutoAdvance(true);
        platform::setMediaBackend(&backend);
        home = folder("cd");
        writePlatformFile("[drives]\nD=cdrom," + home.toUtf8() + "\n");
        for (const char* pic : {"qstart", "intro", "netintro", "credits"}) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(QColor(10, 20, 30 + int(qstrlen(pic))));
            QDir().mkpath(home + "/program");
            ASSERT_TRUE(img.save(home + "/program/" + pic + ".bmp"));
        }
        // Each presenter's video is as long as its last segment needs.
        writeVideo("hosta", 1059);
        writeVideo("hostb", 850);
        writeVideo("hostc", 891);
        testmedia::writeWave(home + "/Audio/short.wav", 1500);
        strHomePath = "D:";
        bWaveDevice = true;
        platform::setMediaObserver([this](const QString& e, const QString& p) {
            if (e == u"play" || e == u"end")
                media << e + u' ' + QFileInfo(p).fileName().toLower();
        });
        frmQuickStart::mainWindowOpener() = [this] { ++mainWindowOpened; };
    }
    void TearDown() override
    {
        frmQuickStart::mainWindowOpener() = nullptr;
        ProgramTest::TearDown();
        platform::setMediaObserver(nullptr);
        platform::MciDevices::closeAll();
        platform::setMediaBackend(nullptr);
        platform::setClock(nullptr);
    }
    // The sample title's own files of program\ in place of the fixture's.
    void useBuilt(std::initializer_list<const char*> files)
    {
        for (const char* file : files) {
            const QString built = QStringLiteral(VARNELLE_BUILD) + "/home/program/" + file;
            ASSERT_TRUE(QFile::exists(built)) << "build the sample home first";
            QFile::remove(home + "/program/" + file);
            ASSERT_TRUE(QFile::copy(built, home + "/program/" + file));
        }
    }
    void writeVideo(const char* name, uint32_t frames)
    {
        ASSERT_TRUE(testmedia::writeAvi(home + "/Video/" + name + ".avi", frames, 15));
    }
    template <typename T> T& shown()
    {
        T& f = platform::Forms::get<T>();
        f.Show();
        if (!f.isActiveWindow())
            QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    template <typename F> static bool ends(F fn)
    {
        try {
            fn();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }
    static bool same(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }
};

} // namespace

TEST_F(StartWindowsTest, QuickStartBlinksItsEntryButtonWhileActive)
{
    frmQuickStart& qs = shown<frmQuickStart>();
    EXPECT_EQ(qs.Caption(), "Varnelle QuickStart");
    ASSERT_TRUE(qs.tmrBlink->Enabled());
    EXPECT_EQ(qs.tmrBlink->Interval(), 800u);
    const uint32_t start = clock.now();
    std::vector<bool> focusFaces;
    QObject::connect(qs.tmrBlink, &platform::Timer::tick,
                     [&] { focusFaces.push_back(same(qs.imgVarnelle->Picture(), qs.imgVNFocus)); });
    clock.setAutoAdvance(false);
    clock.advance(800 * 4);
    EXPECT_EQ(focusFaces, std::vector<bool>({false, true, false, true}));
    EXPECT_EQ(clock.now() - start, 3200u);
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(qs.tmrBlink->Enabled()) << "stops while another window is active";
}

TEST_F(StartWindowsTest, QuickStartActivationUnloadsTheSplashWindow)
{
    // A stand-in of the splash window: its own load runs the start-up checks.
    platform::Forms::Load(*new platform::Form("frmSplash"));
    ASSERT_TRUE(platform::Forms::find("frmSplash"));
    shown<frmQuickStart>();
    EXPECT_FALSE(platform::Forms::find("frmSplash"));
}

TEST_F(StartWindowsTest, ResumeQuestionKeepsOrBookmarksTheStoryboard)
{
    frmQuickStart& qs = shown<frmQuickStart>();
    // Yes: resume, no bookmark.
    strStoryboard = "m3_sb120";
    strBookmark = "m1_sb100";
    bool blinkingWhileAsked = true;
    script.on("frmGrMsgBox", [&](platform::Form& f) {
        blinkingWhileAsked = qs.tmrBlink->Enabled();
        auto& box = static_cast<frmGrMsgBox&>(f);
        script.messages << box.Caption() + u'|' + box.lblPrompt->text();
        QTest::mouseClick(box.picButton[0], Qt::LeftButton);
    });
    qs.imgVarnelle_Click();
    EXPECT_EQ(script.messages,
              QStringList("Varnelle|Would you like to start from where you last left off in "
                          "Varnelle?"));
    EXPECT_EQ(strStoryboard, "m3_sb120");
    EXPECT_EQ(strBookmark, "");
    EXPECT_EQ(mainWindowOpened, 1);
    EXPECT_FALSE(blinkingWhileAsked) << "the question's window is the active one";
    // No: start over, the old place kept as the bookmark.
    script.answer(1);
    qs.imgVarnelle_Click();
    EXPECT_EQ(strStoryboard, "m0_sb000");
    EXPECT_EQ(strBookmark, "m3_sb120");
    // At the start already: no question, the bookmark stays.
    script.messages.clear();
    qs.imgVarnelle_Click();
    EXPECT_TRUE(script.messages.isEmpty());
    EXPECT_EQ(strBookmark, "m3_sb120");
    EXPECT_EQ(mainWindowOpened, 3);
    EXPECT_EQ(platform::screenMousePointer(), 11) << "until the main window is active";
}

TEST_F(StartWindowsTest, BackgroundSoundPlaysWithTheQuickStartAndStopsForTheIntroduction)
{
    bPlaySounds = true;
    frmQuickStart& qs = shown<frmQuickStart>();
    EXPECT_TRUE(bSoundLooping);
    script.on("frmIntroduction", [](platform::Form& f) {
        EXPECT_FALSE(bSoundLooping) << "quiet while the presenters speak";
        EXPECT_EQ(platform::Forms::get<frmQuickStart>().Caption(), "Varnelle Introduction");
        static_cast<frmIntroduction&>(f).imgExit_Click();
    });
    qs.imgIntroduction_Click();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(bSoundLooping) << "back after the introduction";
    EXPECT_FALSE(platform::Forms::ifLoaded<frmIntroduction>()) << "unloaded after its show";
    // The caption comes back when the quick start is active again.
    QApplication::setActiveWindow(&qs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&qs));
    EXPECT_EQ(qs.Caption(), "Varnelle QuickStart");
    EXPECT_TRUE(ends([&] { qs.imgExit_Click(); }));
    EXPECT_FALSE(bSoundLooping);
}

TEST_F(StartWindowsTest, QuickStartButtonsAreNamedByTheirFaces)
{
    frmQuickStart& qs = shown<frmQuickStart>();
    QStringList names;
    for (auto* b : {qs.imgVarnelle, qs.imgIntroduction, qs.imgCredits, qs.imgExit}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(b);
        EXPECT_EQ(i->role(), QAccessible::Button);
        names << i->text(QAccessible::Name);
    }
    EXPECT_EQ(names, QStringList({"Varnelle", "Introduction", "Credits", "Exit"}));
}

// The introduction as its presenters play it: segment by segment, each
// begun by the successful end of the one before.
TEST_F(StartWindowsTest, IntroductionPlaysTheNineSegmentsInTurn)
{
    frmIntroduction& intro = shown<frmIntroduction>();
    ASSERT_TRUE(intro.videosEnabled());
    EXPECT_NE(intro.paletteHandle(), 0) << "one palette for the three videos";
    std::vector<std::pair<int, int64_t>> finished; // presenter, position at the end
    for (int p = 0; p < 3; ++p)
        QObject::connect(&intro.control(p), &platform::MciControl::Done, [&, p](int code) {
            if (code == 1)
                finished.push_back({p, intro.control(p).Position()});
        });
    ASSERT_TRUE(platform::WaitUntil([&] { return intro.currentSegment() == 9; }, 400000));
    ASSERT_EQ(finished.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const auto& s = frmIntroduction::Segments()[i];
        EXPECT_EQ(finished[i].first, s.presenter) << i;
        // The position reads back within a frame of the end asked for.
        EXPECT_LE(std::abs(finished[i].second - s.toFrame), 1) << i;
    }
    EXPECT_EQ(media.filter("play"),
              QStringList({"play hostc.avi", "play hosta.avi", "play hostb.avi", "play hostc.avi",
                           "play hosta.avi", "play hostb.avi", "play hostc.avi", "play hosta.avi",
                           "play hostc.avi"}));
    // After the last segment nothing more plays.
    int16_t nine = 9;
    intro.PlaySegment(nine);
    platform::Pause(2000);
    EXPECT_EQ(media.filter("play").size(), 9);
}

TEST_F(StartWindowsTest, OnlyASuccessfulEndAdvancesTheIntroduction)
{
    // Presenter 2's video is too short for its first segment: the play
    // fails and the introduction stops there.
    writeVideo("hosta", 400);
    frmIntroduction& intro = shown<frmIntroduction>();
    ASSERT_TRUE(platform::WaitUntil([&] { return media.contains("end hostc.avi"); }, 100000));
    platform::Pause(60000);
    EXPECT_EQ(intro.currentSegment(), 1);
    EXPECT_EQ(media.filter("play"), QStringList("play hostc.avi"));
    // Superseded, aborted or failed plays do not advance either.
    for (int code : {2, 4, 8})
        intro.mci_Done(code);
    EXPECT_EQ(intro.currentSegment(), 1);
}

TEST_F(StartWindowsTest, WithoutVideoTheIntroductionIsOneStillPicture)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        bNetwork = variant == 0;
        bWaveDevice = variant == 1 ? false : true;
        frmIntroduction& intro = shown<frmIntroduction>();
        EXPECT_FALSE(intro.videosEnabled());
        QImage netintro(home + "/program/netintro.bmp");
        EXPECT_EQ(intro.Picture().toImage().convertToFormat(QImage::Format_RGB32),
                  netintro.convertToFormat(QImage::Format_RGB32));
        for (auto* pic : intro.picVideo)
            EXPECT_FALSE(pic->isVisible());
        platform::Pause(30000);
        EXPECT_TRUE(media.isEmpty());
        platform::Forms::Unload(intro);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(StartWindowsTest, IntroductionCoversTheQuickStartsClientArea)
{
    frmQuickStart& qs = shown<frmQuickStart>();
    frmIntroduction& intro = shown<frmIntroduction>();
    EXPECT_EQ(intro.geometry(), QRect(qs.mapToGlobal(QPoint(0, 0)), qs.size()));
    for (auto* pic : intro.picVideo)
        EXPECT_TRUE(intro.rect().contains(pic->geometry()));
    // The MCI controls are out of sight yet visible, or Done would not come.
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(intro.rect().intersects(intro.control(p).geometry()));
        EXPECT_FALSE(intro.control(p).isHidden());
    }
}

TEST_F(StartWindowsTest, CreditsEmblemJumpsEveryThreeSecondsAndStaysOnTheWindow)
{
    frmCredits& credits = shown<frmCredits>();
    EXPECT_EQ(credits.imgButton->y(), 105);
    ASSERT_TRUE(credits.Timer1->Enabled());
    EXPECT_EQ(credits.Timer1->Interval(), 3000u);
    clock.setAutoAdvance(false);
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < 300; ++i) {
        clock.advance(3000);
        const QRect r = credits.imgButton->geometry();
        places.insert({r.x(), r.y()});
        ASSERT_TRUE(credits.rect().contains(r)) << r.x() << "," << r.y();
    }
    EXPECT_GT(places.size(), 250u) << "a new place each time";
    credits.imgDone_Click();
    EXPECT_FALSE(platform::Forms::ifLoaded<frmCredits>());
}

TEST_F(StartWindowsTest, TheCreditsEmblemNeverLandsOnTheWords)
{
    // The sample title's credits: light letters on a dark blue ground whose
    // own pixels never reach this much green.
    const QString picture = QStringLiteral(VARNELLE_BUILD) + "/home/program/credits.bmp";
    ASSERT_TRUE(QFile::exists(picture)) << "build the sample home first";
    QFile::remove(home + "/program/credits.bmp");
    ASSERT_TRUE(QFile::copy(picture, home + "/program/credits.bmp"));
    const QImage words(picture);
    const auto letterAt = [&](int x, int y) { return qGreen(words.pixel(x, y)) >= 110; };
    int letters = 0;
    for (int y = 0; y < words.height(); ++y)
        for (int x = 0; x < words.width(); ++x)
            letters += letterAt(x, y);
    ASSERT_GT(letters, 5000) << "the picture has its words";

    frmCredits& credits = shown<frmCredits>();
    clock.setAutoAdvance(false);
    std::set<std::pair<int, int>> places;
    for (int i = 0; i < 300; ++i) {
        clock.advance(3000);
        const QRect r = credits.imgButton->geometry();
        places.insert({r.x(), r.y()});
        ASSERT_TRUE(credits.rect().contains(r)) << r.x() << "," << r.y();
        ASSERT_FALSE(r.intersects(credits.imgDone->geometry())) << r.x() << "," << r.y();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ASSERT_FALSE(words.valid(x, y) && letterAt(x, y))
                    << "the emblem at " << r.x() << "," << r.y() << " covers a letter at " << x
                    << "," << y;
    }
    EXPECT_GT(places.size(), 100u) << "still a new place each time";
}

TEST_F(StartWindowsTest, TheCreditsWindowGivesTheWordsOfItsPictureToAScreenReader)
{
    // The sample title's credits and the words the build wrote beside them.
    ASSERT_NO_FATAL_FAILURE(useBuilt({"credits.bmp", "credits.txt"}));
    QFile words(home + "/program/credits.txt");
    ASSERT_TRUE(words.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(words.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    lines.removeFirst(); // the title, which the picture shows as its heading

    frmCredits& credits = shown<frmCredits>();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&credits);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Varnelle Credits"));
    EXPECT_EQ(a->text(QAccessible::Description), lines.join(u'\n'));
    credits.imgDone_Click();
}

TEST_F(StartWindowsTest, TheQuickStartAndTheIntroductionGiveTheWordsOfTheirPictures)
{
    // The sample title's pictures and the words the build wrote beside them:
    // the quick start's modules and what each button does; the introduction
    // shown without its videos, as one picture of what the presenters say.
    ASSERT_NO_FATAL_FAILURE(useBuilt({"qstart.bmp", "qstart.txt", "netintro.bmp", "netintro.txt"}));
    app::bWaveDevice = false;
    const auto description = [](QWidget& w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&w);
        return a ? a->text(QAccessible::Description).split(u'\n') : QStringList();
    };
    frmQuickStart& qs = shown<frmQuickStart>();
    for (const char* line : {"What the guide covers.",
                             "Retirement: How much you will need, and how to save it.",
                             "Credits: Who made this guide, and how it was made."})
        EXPECT_TRUE(description(qs).contains(QLatin1String(line))) << line;
    frmIntroduction& intro = shown<frmIntroduction>();
    const QStringList said = description(intro);
    for (const char* start : {"Carla: Varnelle is made of seven modules", "Anna: Each module",
                              "Ben: Calculators work with your own figures"})
        EXPECT_EQ(said.filter(QRegularExpression(u'^' + QRegularExpression::escape(
                                                     QLatin1String(start))))
                      .size(),
                  1)
            << start << " in " << said.join(u'|').toStdString();
    intro.imgExit_Click();
}

TEST_F(StartWindowsTest, TheDisclaimerIsReadByTheWordsOfItsPicture)
{
    QImage picture(424, 295, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(home + "/program/disclaim.bmp"));
    QFile words(home + "/program/disclaim.txt");
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("Important\nThe figures are illustrations only.\nTalk to an adviser.\n");
    words.close();
    frmDisclaimer& d = platform::Forms::get<frmDisclaimer>();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&d);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dialog);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Important"));
    EXPECT_EQ(a->text(QAccessible::Description),
              QStringLiteral("The figures are illustrations only.\nTalk to an adviser."));
    platform::Forms::Unload(d);
}

TEST_F(StartWindowsTest, TheIntroductionsWordsArePlacedAtTheFramesTheWindowPlays)
{
    // The sample title's script of the introduction names, for each segment,
    // the video and frames the window plays it from.
    QFile source(QStringLiteral(VARNELLE_TEST_SOURCE) + "/content/start/introduction.txt");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text));
    const char* const videos[] = {"hostb", "hostc", "hosta"};
    int n = 0;
    for (const QByteArray& raw : source.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'|');
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        ASSERT_LT(n, 9);
        const auto& s = frmIntroduction::Segments()[size_t(n)];
        EXPECT_EQ(f[0].trimmed().toInt(), n);
        EXPECT_EQ(f[1].trimmed(), QString::fromLatin1(videos[s.presenter])) << n;
        EXPECT_EQ(f[3].trimmed().toInt(), s.fromFrame) << n;
        EXPECT_EQ(f[4].trimmed().toInt(), s.toFrame) << n;
        ++n;
    }
    EXPECT_EQ(n, 9);
}
