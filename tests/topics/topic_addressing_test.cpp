// Topic addressing in the panes (SetTopic by context string or number) and
// the reading of a hotspot's text into its target and pane word.
#include "hypertext/test_title.h"
#include "topics/mv_panes.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class TopicAddressing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = testing_title::build(
            dir, QStringLiteral("@topic m1_sb100\n@title Goals\n@body\n<p>Goals.</p>\n"
                                "@topic m1_sb110\n@title Ranking\n@body\n<p>Ranking.</p>\n"
                                "@topic 42\n@title Numbered\n@body\n<p>Numbered.</p>\n"));
        for (auto* mv : {&master, &details}) {
            mv->resize(300, 200);
            ASSERT_EQ(mv->setTitleFile(path), 0);
        }
        ASSERT_TRUE(panes.Add(QStringLiteral("Master"), &master));
        ASSERT_TRUE(panes.Add(QStringLiteral("Details"), &details));
    }

    QTemporaryDir dir;
    QString path;
    platform::HypertextControl master, details;
    MVPanes panes;
};

} // namespace

TEST_F(TopicAddressing, SetTopicByAddressType)
{
    const struct
    {
        MVPanes::Topic topic;
        const char* pane;
        int16_t type;
        bool result;
        int32_t masterShows; // topic number in the Master pane afterwards
    } cases[] = {
        {QStringLiteral("m1_sb110"), "Master", 0, true, 2},
        {QStringLiteral("M1_SB100"), "master", 0, true, 1},
        // Type 1 is accepted and shows nothing.
        {QStringLiteral("m1_sb110"), "Master", 1, false, 1},
        {QStringLiteral("m1_sb110"), "Master", 5, false, 1},
        {QStringLiteral("m1_sb110"), "Glossary", 0, false, 1},
        {int32_t(2), "Master", 2, true, 2},
        {QStringLiteral(" 1 "), "Master", 2, true, 1},
        {QStringLiteral("one"), "Master", 2, false, 1},
        // A number as a context string is looked up as its text.
        {int32_t(42), "Master", 0, true, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panes.SetTopic(c.topic, QString::fromLatin1(c.pane), c.type), c.result)
            << c.pane << " type " << c.type;
        EXPECT_EQ(master.topicNumber(), c.masterShows) << c.pane << " type " << c.type;
    }
    EXPECT_EQ(details.topicNumber(), 0);
    EXPECT_TRUE(panes.SetTopic(QStringLiteral("m1_sb110"), QStringLiteral("DETAILS"), 0));
    EXPECT_EQ(details.topicNumber(), 2);
}

TEST_F(TopicAddressing, SetTopicReportsWhyItFailed)
{
    EXPECT_FALSE(panes.SetTopic(QStringLiteral("m1_sb100"), QStringLiteral("Master"), 5));
    EXPECT_EQ(panes.lastReport().description,
              QStringLiteral("Invalid address type passed to SetTopic"));
    EXPECT_EQ(panes.lastReport().number, 32767);
    master.setTitleFile(QString());
    EXPECT_FALSE(panes.SetTopic(QStringLiteral("m1_sb100"), QStringLiteral("Master"), 0));
    EXPECT_EQ(panes.Item(QStringLiteral("Master"))->lastReport().description,
              QStringLiteral("No title open"));
}

TEST_F(TopicAddressing, ParseStringDataTakesTheFirstTwoQuotedPieces)
{
    const struct
    {
        const char* data;
        bool result;
        const char *topic, *pane;
    } cases[] = {
        {"'m1_sb100' 'master'", true, "m1_sb100", "master"},
        {"go 'm1_sb100' to 'details' now", true, "m1_sb100", "details"},
        {"'ex1' ' example '", true, "ex1", " example "},
        {"'a''b'", true, "a", "b"},
        {"''''", true, "", ""},
        {"'a' 'b' 'c' 'd'", true, "a", "b"},
        // Two quotes: the pane word is whatever stands before the first.
        {"popup'm8_sb110'", true, "m8_sb110", "popup"},
        {"'m8_sb110'", true, "m8_sb110", ""},
        // Three quotes: the second pair does not close.
        {"'m1_sb100' 'master", false, "m1_sb100", "<unset>"},
        {"no quotes at all", false, "<unset>", "<unset>"},
        {"one ' quote", false, "<unset>", "<unset>"},
        {"", false, "<unset>", "<unset>"},
    };
    for (const auto& c : cases) {
        QString topic = QStringLiteral("<unset>"), pane = QStringLiteral("<unset>");
        EXPECT_EQ(panes.ParseStringData(QString::fromLatin1(c.data), topic, pane), c.result)
            << c.data;
        EXPECT_EQ(topic, QLatin1String(c.topic)) << c.data;
        EXPECT_EQ(pane, QLatin1String(c.pane)) << c.data;
    }
}
