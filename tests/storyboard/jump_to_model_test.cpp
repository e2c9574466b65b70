// Navigation between storyboards: the navigation controls and background
// sound, "Begin" and "End", the module reload, and the current key kept in
// the main window's lblCurrentStoryboard.
#include "app/globals.h"
#include "controls/frm_gr_msg_box.h"
#include "fixtures/program_env.h"
#include "fixtures/trace_log.h"
#include "recording_view.h"
#include "storyboard/col_stbd.h"

#include <QTest>
#include <QTimer>

namespace {

// Two small modules; each storyboard has a topic and one picture so that
// hiding and showing can be told apart.
struct JumpTo : ProgramTest
{
    RecordingView view;
    colStbd& nav = view.colStoryboards;
    QStringList loads;

    void SetUp() override
    {
        ProgramTest::SetUp();
        view.onLoadData = [this](QString& module) {
            loads << module;
            Storyboards& s = nav.Storyboards();
            s.DeleteAll();
            struct Row
            {
                const char *key, *prev, *next;
            };
            static const Row rows[] = {
                {"m0_sb000", "", "m1_sb100"},         {"m1_sb100", "m0_sb000", "m1_sb110"},
                {"m1_sb110", "m1_sb100", "m2_sb100"}, {"m10_sb100", "", ""},
                {"m2_sb100", "m1_sb110", "End"},      {"m8_sb100", "", ""},
            };
            for (const Row& r : rows) {
                const QString key = QLatin1String(r.key);
                if (key.left(2) != module)
                    continue;
                auto b = s.Add(key, QLatin1String(r.prev), QLatin1String(r.next));
                b->AddTopic(key, key.toUpper(), 1, 10, 20, 30, 40);
                b->AddGraphic("1", key + ".bmp", 0, 0, 0, 0);
            }
        };
    }

    // Loads the module of key and puts key on screen, as the main window's
    // start does; the record starts empty afterwards.
    void startAt(const QString& key)
    {
        QString module = key.left(2);
        view.LoadData(module);
        view.current = key;
        ASSERT_TRUE(nav.JumpTo(key));
        view.take();
        loads.clear();
    }
};

TEST_F(JumpTo, AcrossModulesHidesReloadsThenShows)
{
    startAt("m1_sb110");
    ASSERT_TRUE(nav.JumpTo("m2_sb100"));
    EXPECT_EQ(view.current, QStringLiteral("m2_sb100"));
    EXPECT_EQ(view.take(),
              QStringList({"HideTopic()", "HideCalculator()", "HideGraphic()", "HideVideo()",
                           "LoadData(m2)", "ShowTopic(m2_sb100,10,20,30,40,M2_SB100)",
                           "SelectTab(1)", "ShowGraphic(0,m2_sb100.bmp,0,0,0,0)"}));
    EXPECT_EQ(nav.Storyboards().Count(), 1);
    EXPECT_EQ(loads, QStringList({"m2"}));
}

TEST_F(JumpTo, WithinAModuleDoesNotReload)
{
    struct Case
    {
        const char *from, *to;
    };
    // m10_sb100 shares the prefix "m1" and so belongs to module m1.
    for (const Case& c : {Case{"m1_sb100", "m1_sb110"}, Case{"m1_sb110", "m10_sb100"},
                          Case{"m1_sb100", "m1_sb100"}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        startAt(c.from);
        ASSERT_TRUE(nav.JumpTo(c.to));
        EXPECT_TRUE(loads.isEmpty());
        EXPECT_TRUE(view.named("LoadData").isEmpty());
        // The current storyboard is hidden first, even when it is the target.
        QStringList calls = view.take();
        calls.removeIf([](const QString& call) { return call.startsWith("setControlVisible"); });
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.first(), QStringLiteral("HideTopic()"));
        EXPECT_TRUE(calls.contains(QStringLiteral("ShowTopic(%1,10,20,30,40,%2)")
                                       .arg(c.to, QString::fromLatin1(c.to).toUpper())));
        EXPECT_EQ(view.current, QLatin1String(c.to));
    }
}

TEST_F(JumpTo, BeginChangesOnlyTheNavigationControls)
{
    startAt("m0_sb000");
    ASSERT_TRUE(view.navigationHidden());
    ASSERT_TRUE(nav.JumpTo("Begin"));
    EXPECT_TRUE(view.navigationShown());
    EXPECT_EQ(view.current, QStringLiteral("m0_sb000"));
    for (const QString& call : view.take())
        EXPECT_TRUE(call.startsWith("setControlVisible")) << call.toStdString();
}

TEST_F(JumpTo, EndShowsTheFinalSectionMessageAndKeepsTheStoryboard)
{
    startAt("m2_sb100");
    QString prompt, title;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        auto* box = platform::Forms::ifLoaded<frmGrMsgBox>();
        ASSERT_NE(box, nullptr);
        prompt = box->lblPrompt->Caption();
        title = box->Caption();
        buttons = box->buttonCount();
        QTest::mouseClick(box->picButton[0], Qt::LeftButton);
    });
    ASSERT_TRUE(nav.JumpTo(nav.Storyboards(view.current)->strNextStoryboard));
    EXPECT_EQ(
        prompt,
        QStringLiteral("This completes Estate Planning, which is the final section in Varnelle."));
    EXPECT_EQ(title, QStringLiteral("Varnelle"));
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(view.current, QStringLiteral("m2_sb100"));
    EXPECT_TRUE(view.named("Hide").isEmpty());
    EXPECT_TRUE(view.named("Show").isEmpty());
}

TEST_F(JumpTo, FixedKeysHideNavigationAndLoopTheBackgroundSound)
{
    app::bPlaySounds = true;
    app::strHomePath = "D:";
    for (const char* fixed : {"m0_sb000", "m8_sb100", "m10_sb100"}) {
        SCOPED_TRACE(fixed);
        startAt("m1_sb100");
        view.controls[MainControl::imgBookmark] = true;
        ASSERT_FALSE(app::bSoundLooping);
        ASSERT_TRUE(nav.JumpTo(fixed));
        EXPECT_TRUE(view.navigationHidden());
        EXPECT_TRUE(app::bSoundLooping);
        // The bookmark stays for the way back.
        EXPECT_TRUE(view.controls[MainControl::imgBookmark]);
        // Back to the reading order: controls shown, bookmark hidden, music off.
        ASSERT_TRUE(nav.JumpTo("m1_sb110"));
        EXPECT_TRUE(view.navigationShown());
        EXPECT_FALSE(view.controls[MainControl::imgBookmark]);
        EXPECT_FALSE(app::bSoundLooping);
    }
}

TEST_F(JumpTo, NavigationControlsAreOnlyTouchedWhenTheyChange)
{
    startAt("m1_sb100");
    view.controls[MainControl::imgBookmark] = true;
    ASSERT_TRUE(nav.JumpTo("m1_sb110"));
    // Already shown: the bookmark is left as it is.
    EXPECT_TRUE(view.named("setControlVisible").isEmpty());
    EXPECT_TRUE(view.controls[MainControl::imgBookmark]);
}

TEST_F(JumpTo, WithSoundsOffTheBackgroundSoundStaysOff)
{
    startAt("m1_sb100");
    ASSERT_TRUE(nav.JumpTo("m0_sb000"));
    EXPECT_TRUE(view.navigationHidden());
    EXPECT_FALSE(app::bSoundLooping);
}

TEST_F(JumpTo, AMissingKeyShowsTheFirstStoryboardButKeepsTheKey)
{
    startAt("m1_sb110");
    ASSERT_TRUE(nav.JumpTo("m1_sb999"));
    EXPECT_EQ(view.current, QStringLiteral("m1_sb999"));
    EXPECT_TRUE(view.named("ShowTopic").contains("ShowTopic(m1_sb100,10,20,30,40,M1_SB100)"));
    // Next follows the links of the storyboard that is shown.
    EXPECT_EQ(nav.Storyboards(view.current)->strNextStoryboard, QStringLiteral("m1_sb110"));
}

TEST_F(JumpTo, AModulePrefixComparesLetterCase)
{
    startAt("m1_sb100");
    // "M1" differs from "m1": the module is reloaded under "M1", which
    // matches no row, and there is nothing to show.
    EXPECT_FALSE(nav.JumpTo("M1_sb110"));
    EXPECT_EQ(loads, QStringList({"M1"}));
    EXPECT_EQ(view.current, QStringLiteral("M1_sb110"));
    EXPECT_EQ(nav.Storyboards().Count(), 0);
    // From an empty model a jump still reloads and shows.
    ASSERT_TRUE(nav.JumpTo("m2_sb100"));
    EXPECT_TRUE(view.named("ShowTopic").contains("ShowTopic(m2_sb100,10,20,30,40,M2_SB100)"));
}

TEST_F(JumpTo, ANewModuleReleasesTheOldStoryboards)
{
    startAt("m1_sb100");
    std::weak_ptr<CStoryboard> old = nav.Storyboards("m1_sb100");
    ASSERT_TRUE(nav.JumpTo("m2_sb100"));
    EXPECT_TRUE(old.expired());
}

} // namespace

TEST_F(JumpTo, EveryStoryboardShownIsTracedByItsKey)
{
    startAt("m1_sb100");
    TraceLog trace({"jump"});
    ASSERT_TRUE(nav.JumpTo("m1_sb110"));
    ASSERT_TRUE(nav.JumpTo("m2_sb100"));
    ASSERT_TRUE(nav.JumpTo("Begin")); // nothing is shown
    // A key the module does not hold shows its first storyboard: the
    // trace names the one on screen.
    ASSERT_TRUE(nav.JumpTo("m1_sb999"));
    EXPECT_EQ(trace.take(), (QStringList{"jump m1_sb110", "jump m2_sb100", "jump m1_sb100"}));
}
