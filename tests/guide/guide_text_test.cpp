// The guide's topics against its layout table: a topic for every
// storyboard, topics of a readable length, hotspots that do what their pane
// word says where they stand, a glossary used by the topics, and a contents
// and tips index that reach everything they should.
#include "guide.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

namespace {

using guide::Guide;
using guide::Storyboard;

struct GuideText : ::testing::Test
{
    const Guide& g = Guide::get();
    void SetUp() override { ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString(); }

    static bool isIndex(const QString& key)
    {
        return key == u"m0_sb000" || key == u"m8_sb100" || key == u"m10_sb100";
    }
    static bool isGlossaryEntry(const Storyboard& s)
    {
        return s.key.startsWith(u"m8_") && s.key != u"m8_sb100";
    }
    std::set<QString> targets(const QString& from, const char* pane) const
    {
        std::set<QString> out;
        for (const guide::Hotspot& h : g.hotspots)
            if (h.from == from && h.pane == QLatin1String(pane))
                out.insert(h.target);
        return out;
    }
};

TEST_F(GuideText, EveryStoryboardHasItsTopicAndEveryTopicItsStoryboard)
{
    for (const Storyboard& s : g.storyboards)
        EXPECT_NE(g.title->numberOf(s.key), 0) << s.key.toStdString();
    for (const hypertext::TopicEntry& t : g.title->topics())
        EXPECT_NE(g.find(t.context), nullptr) << t.context.toStdString();
}

TEST_F(GuideText, TopicsOfTheModulesRunFrom120To350Words)
{
    for (const Storyboard& s : g.storyboards) {
        if (isIndex(s.key) || s.key.startsWith(u"m8_"))
            continue;
        const int words = guide::wordCount(g.plainText.at(s.key.toCaseFolded()));
        EXPECT_GE(words, 120) << s.key.toStdString();
        EXPECT_LE(words, 350) << s.key.toStdString();
    }
}

TEST_F(GuideText, HotspotsDoWhatTheirPaneWordSaysWhereTheyStand)
{
    std::set<QString> words;
    for (const guide::Hotspot& h : g.hotspots) {
        SCOPED_TRACE((h.from + QStringLiteral(" -> ") + h.target + u' ' + h.pane).toStdString());
        words.insert(h.pane);
        const Storyboard* from = g.find(h.from);
        ASSERT_NE(from, nullptr);
        const Storyboard* to = g.find(h.target);
        // A details topic is shown in the Details pane, which acts on
        // examples and pop-ups only; a glossary entry is shown as a pop-up.
        if (from->type == u"pop-up") {
            EXPECT_TRUE(h.pane == u"example" || h.pane == u"popup");
        }
        EXPECT_FALSE(isGlossaryEntry(*from)) << "a glossary entry holds no hotspot";
        if (h.pane == u"master") {
            EXPECT_NE(to, nullptr);
        } else if (h.pane == u"details") {
            // The navigator finds a details storyboard among those of the
            // module on screen only.
            ASSERT_NE(to, nullptr);
            EXPECT_EQ(to->key.left(2), from->key.left(2));
            EXPECT_EQ(to->parent, from->key);
            // The Details pane stays until the storyboard changes: it must
            // not cover the calculator the storyboard shows.
            EXPECT_TRUE(g.elementsOf(2, from->key).empty());
            EXPECT_FALSE(to->topic.intersects(from->topic.adjusted(0, 0, 18, 0)))
                << "the Details pane covers the topic that opens it";
        } else if (h.pane == u"popup") {
            ASSERT_NE(to, nullptr);
            EXPECT_TRUE(isGlossaryEntry(*to));
        } else if (h.pane == u"example") {
            EXPECT_TRUE(QFileInfo::exists(g.home + QStringLiteral("/examples/") + h.target +
                                          QStringLiteral(".bmp")));
        } else if (h.pane == u"tips") {
            EXPECT_TRUE(QFileInfo::exists(g.home + QStringLiteral("/Images/") + h.target));
        } else {
            ADD_FAILURE() << "unknown pane word";
        }
    }
    EXPECT_EQ(words, (std::set<QString>{"master", "details", "example", "tips", "popup"}));
}

TEST_F(GuideText, TheGlossaryDefinesEightyWordsThatTheTopicsUse)
{
    const std::set<QString> listed = targets(QStringLiteral("m8_sb100"), "popup");
    std::set<QString> used;
    for (const guide::Hotspot& h : g.hotspots)
        if (h.pane == u"popup" && !h.from.startsWith(u"m8_") && !isIndex(h.from))
            used.insert(h.target);
    int entries = 0;
    for (const Storyboard& s : g.storyboards) {
        if (!isGlossaryEntry(s))
            continue;
        ++entries;
        SCOPED_TRACE(s.key.toStdString());
        EXPECT_EQ(s.type, QStringLiteral("pop-up"));
        EXPECT_EQ(s.parent, QStringLiteral("m8_sb100"));
        EXPECT_TRUE(listed.count(s.key)) << "not listed in the glossary";
        EXPECT_TRUE(used.count(s.key)) << "no topic opens it";
        // The entry names its word, then says what it means.
        const QString text = g.plainText.at(s.key.toCaseFolded());
        EXPECT_TRUE(text.startsWith(s.title + u':')) << text.toStdString();
        EXPECT_GE(guide::wordCount(text), 15);
    }
    EXPECT_GE(entries, 80);
}

TEST_F(GuideText, TheContentsReachEveryModuleAndSection)
{
    const std::set<QString> links = targets(QStringLiteral("m0_sb000"), "master");
    for (int m = 1; m <= 7; ++m)
        for (int t = 0; t < 4; ++t)
            EXPECT_TRUE(links.count(guide::tabTarget(m, t)))
                << guide::tabTarget(m, t).toStdString();
    EXPECT_TRUE(links.count(QStringLiteral("m8_sb100")));
    EXPECT_TRUE(links.count(QStringLiteral("m10_sb100")));
}

TEST_F(GuideText, TheTipsIndexOpensEveryTipCard)
{
    std::set<QString> cards;
    for (const guide::Element& e : g.elements)
        if (e.sheet == 5)
            cards.insert(e.name);
    for (const guide::Hotspot& h : g.hotspots)
        if (h.pane == u"tips")
            cards.insert(h.target);
    EXPECT_EQ(targets(QStringLiteral("m10_sb100"), "tips"), cards);
    for (const QString& card : cards)
        EXPECT_TRUE(QFileInfo::exists(g.home + QStringLiteral("/Images/") + card))
            << card.toStdString();
}

} // namespace
