#include "hypertext/test_title.h"
#include "topics/mv_panes.h"

#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

class PanesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = testing_title::build(
            dir,
            QStringLiteral("@topic m1_sb100\n@title Goals\n@heading\n<h1>Goals</h1>\n@body\n") +
                testing_title::longBody(80) +
                QStringLiteral("@topic m1_sb110\n@title Next\n@body\n<p>Next.</p>\n"));
        for (auto* mv : {&master, &details, &bare}) {
            mv->resize(400, 300);
            mv->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(mv));
        }
        ASSERT_EQ(master.setTitleFile(path), 0);
        ASSERT_EQ(details.setTitleFile(path), 0);
        // bare has no title: it reports neither region.
    }

    QTemporaryDir dir;
    QString path;
    platform::HypertextControl master, details, bare;
};

} // namespace

TEST_F(PanesTest, FirstPaneGivesTheSearchControlAndNamesMatchWithoutCase)
{
    MVPanes panes;
    ASSERT_TRUE(panes.Add(QStringLiteral("Master"), &master));
    EXPECT_EQ(panes.pmvSearch, &master);
    ASSERT_TRUE(panes.Add(QStringLiteral("Details"), &details));
    EXPECT_EQ(panes.pmvSearch, &master);
    EXPECT_EQ(panes.Count(), 2);

    const auto m = panes.Item(QStringLiteral("Master"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MV(), &master);
    EXPECT_EQ(panes.Item(QStringLiteral("master")), m);
    EXPECT_EQ(panes.Item(QStringLiteral("MASTER")), m);
    EXPECT_EQ(panes.Item(1), m);
    EXPECT_EQ(panes.Item(2)->MV(), &details);
    EXPECT_EQ(panes.Item(QStringLiteral("details")), panes.Item(2));
    for (int bad : {0, 3, -1})
        EXPECT_FALSE(panes.Item(bad)) << bad;
    EXPECT_FALSE(panes.Item(QStringLiteral("Search")));
    EXPECT_TRUE(platform::isSubclassedMV(&master));
    EXPECT_TRUE(platform::isSubclassedMV(&details));
}

TEST_F(PanesTest, AControlWithoutRegionsCannotBeAdded)
{
    MVPanes panes;
    EXPECT_FALSE(panes.Add(QStringLiteral("Master"), &bare));
    EXPECT_EQ(panes.Count(), 0);
    EXPECT_FALSE(panes.pmvSearch);
    EXPECT_EQ(panes.lastReport().number, 32767);
    EXPECT_EQ(panes.lastReport().description, QStringLiteral("Call to MVPane.RegisterMV failed!"));
    EXPECT_FALSE(panes.Add(QStringLiteral("Master"), nullptr));
    EXPECT_FALSE(platform::isSubclassedMV(&bare));
}

TEST_F(PanesTest, ATakenNameFailsAndUndoesOnlyTheNewPanesSubclassing)
{
    MVPanes panes;
    ASSERT_TRUE(panes.Add(QStringLiteral("Master"), &master));
    EXPECT_FALSE(panes.Add(QStringLiteral("MASTER"), &details));
    EXPECT_FALSE(platform::isSubclassedMV(&details));
    EXPECT_FALSE(panes.Add(QStringLiteral("master"), &master));
    EXPECT_TRUE(platform::isSubclassedMV(&master)) << "the first pane keeps its subclassing";
    EXPECT_EQ(panes.Count(), 1);
    EXPECT_EQ(panes.Item(1)->MV(), &master);
}

TEST_F(PanesTest, RemoveAllEmptiesAndUnsubclasses)
{
    MVPanes panes;
    panes.RemoveAll();
    EXPECT_EQ(panes.Count(), 0);
    ASSERT_TRUE(panes.Add(QStringLiteral("Master"), &master));
    ASSERT_TRUE(panes.Add(QStringLiteral("Details"), &details));
    panes.RemoveAll();
    EXPECT_EQ(panes.Count(), 0);
    EXPECT_FALSE(panes.Item(1));
    EXPECT_FALSE(platform::isSubclassedMV(&master));
    EXPECT_FALSE(platform::isSubclassedMV(&details));
    {
        MVPanes other;
        ASSERT_TRUE(other.Add(QStringLiteral("Master"), &master));
    }
    EXPECT_FALSE(platform::isSubclassedMV(&master)) << "destroying the collection removes all";
}

TEST_F(PanesTest, RegisterFailuresLeaveThePaneUnbound)
{
    struct Case
    {
        platform::HypertextControl* mv;
        const char* description;
    };
    for (const Case& c : {Case{nullptr, "NULL viewer object passed!"},
                          Case{&bare, "Unable to get viewer window handle!"}}) {
        MVPane pane;
        EXPECT_FALSE(pane.RegisterMV(c.mv));
        EXPECT_FALSE(pane.pmvMV);
        EXPECT_EQ(pane.lastReport().number, 32767);
        EXPECT_EQ(pane.lastReport().description, QString::fromLatin1(c.description));
        EXPECT_EQ(pane.lastReport().operation, QStringLiteral("RegisterMV"));
    }
    MVPane pane;
    ASSERT_TRUE(pane.RegisterMV(&master));
    pane.unlinkMV();
    EXPECT_FALSE(pane.MV());
    EXPECT_FALSE(platform::isSubclassedMV(&master));
}

TEST_F(PanesTest, UnboundPaneReturnsFailureValues)
{
    MVPane pane;
    int32_t x = 7, y = 7;
    pane.GetScrollRanges(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(pane.ScrollY(1, 0, true), 0);
    EXPECT_EQ(pane.lastReport().number, 0) << "scrolling without a control is not reported";
    EXPECT_EQ(pane.GetYScrollPos(), -1);
    EXPECT_EQ(pane.lastReport().description, QStringLiteral("NULL viewer object!"));
    EXPECT_EQ(pane.GetXScrollPos(), -1);
    EXPECT_EQ(pane.lastReport().operation, QStringLiteral("GetXScrollPos"));
    pane.setHidePartialLines(true);
    EXPECT_EQ(pane.lastReport().operation, QStringLiteral("HidePartialLines"));
    EXPECT_FALSE(pane.GotoTopicContext(QStringLiteral("m1_sb100")));
    EXPECT_FALSE(pane.GotoTopicIndex(1));
}

TEST_F(PanesTest, PaneWithoutATopicHasNoScrollingRegion)
{
    MVPane pane;
    ASSERT_TRUE(pane.RegisterMV(&master));
    int32_t x = 7, y = 7;
    pane.GetScrollRanges(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(pane.GetYScrollPos(), -1);
    EXPECT_EQ(pane.GetXScrollPos(), -1);
    EXPECT_EQ(pane.ScrollY(4, 120, true), 0);
    EXPECT_EQ(pane.lastReport().number, 0);
}

TEST_F(PanesTest, ScrollYByThumbLandsOnThePositionAndRepaints)
{
    MVPanes panes;
    ASSERT_TRUE(panes.Add(QStringLiteral("Master"), &master));
    const auto pane = panes.Item(QStringLiteral("master"));
    ASSERT_TRUE(pane->GotoTopicContext(QStringLiteral("m1_sb100")));
    int32_t xRange = -1, yRange = -1;
    pane->GetScrollRanges(xRange, yRange);
    EXPECT_EQ(xRange, 0);
    ASSERT_GT(yRange, 500);
    EXPECT_EQ(pane->GetYScrollPos(), 0);

    PaintCounter paints;
    master.bodyRegion()->installEventFilter(&paints);
    EXPECT_EQ(pane->ScrollY(4, 120, true), 120);
    EXPECT_EQ(pane->GetYScrollPos(), 120);
    EXPECT_GE(paints.count, 1) << "repainted at once";
    paints.count = 0;
    EXPECT_EQ(pane->ScrollY(4, 200, false), 200);
    EXPECT_EQ(paints.count, 0) << "no immediate repaint without update";

    struct Case
    {
        int16_t code;
        int32_t thumb;
        int32_t expected; // -1: the range
    };
    for (const Case c : {Case{4, -40, 0}, Case{4, yRange + 1, -1}, Case{4, 40000, -1},
                         Case{4, -70000, 0}, Case{0, 0, 0}, Case{4, 0, 0}, Case{2, 0, 0}}) {
        const int32_t want = c.expected < 0 ? yRange : c.expected;
        EXPECT_EQ(pane->ScrollY(c.code, c.thumb, true), want) << c.code << " " << c.thumb;
        EXPECT_EQ(pane->GetYScrollPos(), want);
    }
    int32_t last = 0;
    for (int i = 0; i < 1000 && last < yRange; ++i) {
        const int32_t r = pane->ScrollY(3, 0, true);
        ASSERT_GT(r, last);
        last = r;
    }
    EXPECT_EQ(last, yRange);
    EXPECT_EQ(pane->ScrollY(3, 0, true), yRange);
    EXPECT_EQ(pane->ScrollY(1, 0, true), yRange);
    EXPECT_EQ(pane->ScrollX(1, 0, true), 0);
    EXPECT_EQ(pane->GetXScrollPos(), 0);
}

TEST_F(PanesTest, HidePartialLinesReachesBothRegions)
{
    MVPane pane;
    ASSERT_TRUE(pane.RegisterMV(&master));
    ASSERT_TRUE(pane.GotoTopicIndex(1));
    pane.setHidePartialLines(true);
    EXPECT_TRUE(master.headingRegion()->hidePartialLines());
    EXPECT_TRUE(master.bodyRegion()->hidePartialLines());
    pane.setHidePartialLines(false);
    EXPECT_FALSE(master.bodyRegion()->hidePartialLines());
}

TEST_F(PanesTest, GotoTopicNeedsAnOpenTitle)
{
    MVPane pane;
    ASSERT_TRUE(pane.RegisterMV(&master));
    EXPECT_TRUE(pane.GotoTopicContext(QStringLiteral("M1_SB110")));
    EXPECT_EQ(master.topicNumber(), 2);
    EXPECT_TRUE(pane.GotoTopicIndex(1));
    EXPECT_EQ(master.contextString(), QStringLiteral("m1_sb100"));
    master.setTitleFile(QString());
    EXPECT_FALSE(pane.GotoTopicIndex(1));
    EXPECT_EQ(pane.lastReport().description, QStringLiteral("No title open"));
}

TEST_F(PanesTest, AControlThatGoesAwayLeavesThePaneUnbound)
{
    MVPane pane;
    {
        platform::HypertextControl mv;
        ASSERT_EQ(mv.setTitleFile(path), 0);
        ASSERT_TRUE(pane.RegisterMV(&mv));
    }
    EXPECT_FALSE(pane.MV());
    EXPECT_EQ(pane.GetYScrollPos(), -1);
}
