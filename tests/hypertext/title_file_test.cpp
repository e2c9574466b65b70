#include "hypertext/test_title.h"
#include "hypertext/title_file.h"
#include "hypertext/title_writer.h"

#include <QFile>
#include <gtest/gtest.h>

using hypertext::TitleFile;

namespace {

class TitleFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = testing_title::build(
            dir,
            QStringLiteral(
                "@topic m1_sb100\n@title Budget basics\n@heading\n<h1>Budget basics</h1>\n"
                "@body\n<p>A budget lists income and spending.</p>\n"
                "@topic m2_sb100\n@title Saving for later\n@body\n"
                "<p>Savings grow; a budget helps savings.</p>\n"
                "@topic m3_sb100\n@title Insurance\n@body\n<p>Life insurance and the café.</p>\n"
                "@topic m4_sb100\n@title Near and far\n@body\n<p>NEAR AND OR NOT words.</p>\n"));
        title = TitleFile::open(path);
        ASSERT_TRUE(title);
    }

    std::vector<int32_t> numbers(const QString& q, bool all)
    {
        std::vector<int32_t> out;
        for (const auto& hit : title->search(q, all))
            out.push_back(hit.number);
        return out;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TitleFile> title;
};

} // namespace

TEST_F(TitleFileTest, FindsTopicsByNumberAndByContextWithoutCase)
{
    EXPECT_EQ(title->topicCount(), 4);
    auto t = title->topic(QStringLiteral("M1_SB100"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->number, 1);
    EXPECT_EQ(t->context, QStringLiteral("m1_sb100"));
    EXPECT_EQ(t->heading, QStringLiteral("<h1>Budget basics</h1>"));
    EXPECT_EQ(title->topic(2)->title, QStringLiteral("Saving for later"));
    EXPECT_FALSE(title->topic(99));
    EXPECT_FALSE(title->topic(QStringLiteral("m9_sb100")));
    EXPECT_EQ(title->numberOf(QStringLiteral("m9_sb100")), 0);
    ASSERT_EQ(title->topics().size(), 4u);
    EXPECT_EQ(title->topics()[3].context, QStringLiteral("m4_sb100"));
}

TEST_F(TitleFileTest, SearchesAnyOrAllWordsBestFirst)
{
    // "budget" is in the title of 1, so 1 ranks first.
    EXPECT_EQ(numbers(QStringLiteral("budget"), false), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(numbers(QStringLiteral("budget insurance"), false).size(), 3u);
    EXPECT_EQ(numbers(QStringLiteral("budget savings"), true), (std::vector<int32_t>{2}));
    EXPECT_EQ(numbers(QStringLiteral("BUDGET, Savings!"), true), (std::vector<int32_t>{2}));
    EXPECT_EQ(numbers(QStringLiteral("cafe"), false), (std::vector<int32_t>{3}));
    EXPECT_EQ(numbers(QStringLiteral("budget"), false).size(),
              title->search(QStringLiteral("budget"), false, 1).size() + 1);
    EXPECT_EQ(title->search(QStringLiteral("insurance"), false)[0].title,
              QStringLiteral("Insurance"));
}

TEST_F(TitleFileTest, QueryTextCannotChangeTheQuery)
{
    // Operators and syntax typed by a reader are words or nothing.
    EXPECT_EQ(numbers(QStringLiteral("near"), false), (std::vector<int32_t>{4}));
    // NOT is a word (a function word, which takes no part), not an operator
    // that would leave out topic 2.
    EXPECT_EQ(numbers(QStringLiteral("budget NOT savings"), false),
              numbers(QStringLiteral("budget savings"), false));
    EXPECT_EQ(numbers(QStringLiteral("budget NOT savings"), true), (std::vector<int32_t>{2}));
    for (const char* q :
         {"\"", "\"budget", "budget\"*", "(", ")", "*", "NEAR(budget savings)", "title:budget",
          "budget OR", "^budget", "-", "'; DROP TABLE topics; --", "{title}: x", "", "   "}) {
        const auto hits = title->search(QString::fromUtf8(q), true);
        if (title->queryTerms(QString::fromUtf8(q)).empty()) {
            EXPECT_TRUE(hits.empty()) << q;
        }
        for (const auto& h : hits)
            EXPECT_GT(h.number, 0) << q;
    }
    // As a column filter this would find topic 1; as words it finds nothing.
    EXPECT_TRUE(numbers(QStringLiteral("title:budget"), true).empty());
    EXPECT_EQ(title->topicCount(), 4);
}

TEST(TitleWriter, TopicsAddedOutOfNumberOrderAreFoundByTheirOwnWordsAndAWriterWritesOnce)
{
    // The writer takes topics in any order and indexes them in number
    // order: each topic's words must lead to that topic and its title.
    QTemporaryDir dir;
    hypertext::TitleWriter w(QStringLiteral("Test"));
    const struct
    {
        int32_t number;
        const char* context;
        const char* title;
        const char* word;
    } topics[] = {{30, "c", "Charity", "donation"},
                  {10, "a", "Annuities", "annuity"},
                  {20, "b", "Bonds", "coupon"}};
    for (const auto& t : topics)
        ASSERT_TRUE(w.addTopic({t.number, QString::fromLatin1(t.context),
                                QString::fromLatin1(t.title), {},
                                QStringLiteral("<p>A budget and a %1.</p>").arg(t.word)}));
    EXPECT_FALSE(w.addTopic({5, QStringLiteral("A"), QStringLiteral("Again"), {}, {}}))
        << "a context string already used";
    const QString path = dir.filePath(QStringLiteral("t.m14"));
    QString why;
    ASSERT_TRUE(w.write(path, &why)) << why.toStdString();
    auto title = TitleFile::open(path);
    ASSERT_TRUE(title);
    for (const auto& t : topics) {
        const auto hits = title->search(QString::fromLatin1(t.word), false);
        ASSERT_EQ(hits.size(), 1u) << t.word;
        EXPECT_EQ(hits[0].number, t.number) << t.word;
        EXPECT_EQ(hits[0].title, QString::fromLatin1(t.title)) << t.word;
    }
    EXPECT_EQ(title->search(QStringLiteral("budget annuity"), true).size(), 1u);
    EXPECT_EQ(title->search(QStringLiteral("budget"), false).size(), 3u);
    ASSERT_EQ(title->topics().size(), 3u);
    EXPECT_EQ(title->topics()[0].number, 10);

    // Its topics are let go of as it writes: a second title would be empty.
    QFile::remove(path);
    EXPECT_FALSE(w.addTopic({40, QStringLiteral("d"), QStringLiteral("D"), {}, {}}));
    EXPECT_FALSE(w.write(path, &why));
    EXPECT_EQ(why, QStringLiteral("the title was written already"));
    EXPECT_FALSE(QFile::exists(path));
}

struct BadFile
{
    const char* name;
    QByteArray bytes;
};

TEST(TitleFileOpen, MissingOrDamagedTitlesFailWithAReason)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(TitleFile::open(dir.filePath(QStringLiteral("none.m14")), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("no such file")));

    const QString good = testing_title::build(dir, QStringLiteral("@topic a\n@title A\n@body\n") +
                                                       testing_title::longBody(200));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    QByteArray flipped = bytes;
    for (qsizetype i = 4096; i < flipped.size(); i += 7)
        flipped[i] = char(flipped[i] ^ 0x5a);
    const BadFile cases[] = {{"empty", QByteArray()},
                             {"text", QByteArray("just some text, not a title\n")},
                             {"truncated", bytes.left(5000)},
                             {"header only", bytes.left(100)},
                             {"scrambled pages", flipped}};
    for (const BadFile& c : cases) {
        const QString p = dir.filePath(QString::fromLatin1(c.name));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        why.clear();
        auto t = TitleFile::open(p, &why);
        // A damaged file either fails to open or, where the damage lies in
        // pages that opening does not read, answers reads with nothing.
        if (t) {
            t->topic(1);
            t->search(QStringLiteral("budgets"), false);
            t->topics();
        } else {
            EXPECT_FALSE(why.isEmpty()) << c.name;
        }
        if (std::string(c.name) != "scrambled pages") {
            EXPECT_FALSE(t) << c.name;
        }
    }
}
