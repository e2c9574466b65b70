// The full-text search of a title: which topics a reader's words find and in
// which order, on a small title written for these rules.
#include "hypertext/search_index.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/sqlite_statement.h"
#include "hypertext/test_title.h"
#include "hypertext/title_file.h"
#include "hypertext/title_schema.h"

#include <QFile>
#include <gtest/gtest.h>
#include <numeric>
#include <sqlite3.h>

using hypertext::TitleFile;

namespace {

// Topic numbers are given so that the tables below read by number.
const char* const kTopics = R"(
@topic income_tax 1
@title Income tax
@heading
<h1>Income tax</h1>
@body
<p>Each dollar you earn above the basic personal amount is taxed at the rate of
the bracket it falls in. Only the part of your earnings inside a bracket pays
that bracket's rate.</p>

@topic pension_tax 2
@title Income tax on pensions and rental income
@body
<p>A pension is taxed like a salary when it is paid. Rent you collect, less
the costs of the property, is added to what you earn in the year.</p>

@topic credits 3
@title Tax credits
@body
<p>A credit lowers the tax itself, not the income it is worked out on. Income
tax returns list credits for tuition, for donations and for medical costs.
A credit of $100 saves $100 of income tax whatever your income; a deduction of
$100 saves $100 times your rate of income tax. Low income earners gain most
from refundable credits, which are paid even when no income tax is owed.</p>

@topic goals 4
@title Setting your goals
@body
<p>Write each goal down with its cost and its date. A goal with a figure and a
date can be measured; goals without them are wishes.</p>

@topic epargne 5
@title Épargne
@body
<p>French for savings. Bank leaflets in Québec call a savings account a
compte d'épargne.</p>

@topic cash 6
@title Managing your cash
@body
<p>A budget shows where the money goes. Compare the budget with your bank
statements each month; a budget that is never checked is only a hope.
Keep receipts for taxes you may claim back, and put aside money for
retirement before you spend the rest.</p>

@topic budget 7
@title Budget
@body
<p>A plan of the money coming in and going out over a month or a year.</p>

@topic retirement 8
@title Planning for retirement
@body
<p>Work out the income you will need when you stop working and how much of it
your pensions will pay. Retirement savings grow tax-sheltered until they are
withdrawn.</p>

@topic later 9
@title Saving for later
@body
<p>Money you will not need for a few years can go where it earns more than a
bank account.</p>

@topic mortgage 10
@title Mortgage payments
@body
<p>Paying your mortgage every two weeks instead of monthly makes one extra
monthly payment a year and shortens the loan by years.</p>

@topic twin_a 11
@title Emergency fund
@body
<p>Three to six months of expenses kept where you can reach them.</p>

@topic twin_b 12
@title Emergency fund
@body
<p>Three to six months of expenses kept where you can reach them.</p>
)";

class SearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        path = new QString(testing_title::build(*dir, QString::fromUtf8(kTopics)));
        title = TitleFile::open(*path).release();
        ASSERT_TRUE(title);
    }
    static void TearDownTestSuite()
    {
        delete title;
        delete path;
        delete dir;
    }

    static std::vector<int32_t> numbers(const QString& q, bool all)
    {
        std::vector<int32_t> out;
        for (const auto& hit : title->search(q, all))
            out.push_back(hit.number);
        return out;
    }

    static QTemporaryDir* dir;
    static QString* path;
    static TitleFile* title;
};

QTemporaryDir* SearchTest::dir = nullptr;
QString* SearchTest::path = nullptr;
TitleFile* SearchTest::title = nullptr;

struct Ranked
{
    const char* query;
    bool all;
    int32_t first;
    int32_t second; // 0: not checked
    const char* why;
};

} // namespace

TEST_F(SearchTest, EachQueryPutsItsTopicFirst)
{
    const Ranked table[] = {
        {"income tax", false, 1, 2, "both titles hold both words; the shorter title first"},
        {"INCOME TAX", true, 1, 2, "letter case does not count"},
        {"taxed incomes", false, 1, 2, "inflected forms are the same words"},
        {"taxes credits", false, 3, 1, "the title holds both words"},
        {"tax", false, 1, 3, "two-word titles first; of them, the shorter text"},
        {"rental pensions", false, 2, 8, "a title above a mention"},
        {"goal", false, 4, 0, "singular finds the plural title"},
        {"goals", false, 4, 0, "plural finds the same topic"},
        {"epargne", false, 5, 0, "accents fold"},
        {"ÉPARGNE", false, 5, 0, "accented capitals fold too"},
        {"Québec", false, 5, 0, "accents in the text fold as well"},
        {"budget", false, 7, 6, "a one-word title above three mentions"},
        {"planning for retirement", false, 8, 0, "\"for\" takes no part"},
        {"mortgages paying", true, 10, 0, "all words, each in another form"},
        {"emergency", false, 11, 12, "equal topics keep their number order"},
        {"income tax zzyzx", false, 1, 2, "a word no topic holds changes no order"},
        {"savings account", true, 9, 5,
         "all words: only topics that hold both, the one with a word in its title first"},
    };
    for (const Ranked& r : table) {
        const std::vector<int32_t> got = numbers(QString::fromUtf8(r.query), r.all);
        SCOPED_TRACE(std::string(r.query) + ": " + r.why);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], r.first);
        if (r.second) {
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(got[1], r.second);
        }
    }
}

TEST_F(SearchTest, FormsOfAWordFindTheSameTopicsInTheSameOrder)
{
    const std::pair<const char*, const char*> same[] = {
        {"goal", "goals"},           {"tax", "taxes"},   {"taxed", "taxing"},
        {"epargne", "Épargne"},      {"paying", "pays"}, {"retirement", "RETIREMENT"},
        {"income tax", "tax income"}};
    for (const auto& [a, b] : same) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        for (bool all : {false, true}) {
            const auto first = numbers(QString::fromUtf8(a), all);
            EXPECT_FALSE(first.empty());
            EXPECT_EQ(first, numbers(QString::fromUtf8(b), all));
        }
    }
}

TEST_F(SearchTest, AnyWordFindsTheUnionAllWordsTheIntersection)
{
    auto sorted = [](std::vector<int32_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(numbers(QStringLiteral("goal mortgage"), false)),
              (std::vector<int32_t>{4, 10}));
    EXPECT_TRUE(numbers(QStringLiteral("goal mortgage"), true).empty());
    EXPECT_EQ(sorted(numbers(QStringLiteral("pension income"), true)),
              (std::vector<int32_t>{2, 8}));
    EXPECT_EQ(sorted(numbers(QStringLiteral("money"), false)), (std::vector<int32_t>{6, 7, 9}));
    // A word that no topic holds leaves nothing that holds every word.
    EXPECT_TRUE(numbers(QStringLiteral("income zzyzx"), true).empty());
    EXPECT_TRUE(numbers(QStringLiteral("zzyzx"), false).empty());
    // A word typed twice is one word.
    EXPECT_EQ(numbers(QStringLiteral("tax tax TAXES"), true), numbers(QStringLiteral("tax"), true));
    // The limit cuts the ranked list, not another order.
    const auto all = numbers(QStringLiteral("income"), false);
    ASSERT_GE(all.size(), 4u);
    const auto top = title->search(QStringLiteral("income"), false, 3);
    ASSERT_EQ(top.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(top[i].number, all[i]);
    EXPECT_EQ(top[0].title, QStringLiteral("Income tax"));
}

TEST_F(SearchTest, TypedTextIsAlwaysAListOfWords)
{
    // Whatever the text holds, it finds what its words find.
    const std::pair<const char*, const char*> cases[] = {
        {"\"income tax\"", "income tax"},
        {"income AND tax", "income and tax"},
        {"income OR tax", "income or tax"},
        {"NEAR(income tax)", "near income tax"},
        {"income*", "income"},
        {"-tax +credits", "tax credits"},
        {"title:budget", "title budget"},
        {"{title}: budget", "title budget"},
        {"budget'; DROP TABLE topics; --", "budget drop table topics"},
        {"^goal", "goal"},
    };
    for (const auto& [typed, words] : cases) {
        SCOPED_TRACE(typed);
        for (bool all : {false, true})
            EXPECT_EQ(numbers(QString::fromUtf8(typed), all),
                      numbers(QString::fromUtf8(words), all));
    }
    for (const char* nothing : {"", "   ", "\"\"", "()", "*", "-", "…", "?!"}) {
        EXPECT_TRUE(title->queryTerms(QString::fromUtf8(nothing)).empty()) << nothing;
        EXPECT_TRUE(numbers(QString::fromUtf8(nothing), false).empty()) << nothing;
    }
    EXPECT_EQ(title->topicCount(), 12);
}

TEST_F(SearchTest, ATitleWrittenWithoutTheTopicListSearchesTheSame)
{
    // A title from before the list was kept: its topics are read instead.
    const QString old = dir->filePath(QStringLiteral("without_list.m14"));
    QFile::remove(old);
    ASSERT_TRUE(QFile::copy(*path, old));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE search_topics", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const auto without = TitleFile::open(old);
    ASSERT_TRUE(without);
    for (const char* q : {"income tax", "tax", "budget", "savings account", "emergency", "zzyzx"})
        for (bool all : {false, true}) {
            SCOPED_TRACE(q);
            const auto a = title->search(QString::fromUtf8(q), all);
            const auto b = without->search(QString::fromUtf8(q), all);
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].number, b[i].number);
                EXPECT_EQ(a[i].title, b[i].title);
            }
        }
}

TEST(SearchResults, ReadInAnyOrderTheyAreInTheSameOrder)
{
    // An index of 20,000 topics, all holding one word, some in their titles,
    // some glossary entries, with counts and lengths that give many equal
    // scores: the order is
    // worked out in steps as far as it is read, and whichever end is read
    // first, each place holds the same topic.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, hypertext::schema::kCreate, nullptr, nullptr, nullptr), SQLITE_OK);
    constexpr uint32_t kTopics = 20000;
    std::vector<hypertext::TopicRank> topics;
    std::vector<hypertext::TermCount> postings;
    for (uint32_t i = 0; i < kTopics; ++i) {
        topics.push_back({int32_t(2 * i + 1), 1 + i % 5, 20 + (i * 7) % 60, i % 1000 == 7,
                          QStringLiteral("Topic %1").arg(i)});
        const uint32_t inText = 1 + (i * 13) % 4;
        std::vector<uint32_t> at(inText);
        std::iota(at.begin(), at.end(), 0u);
        postings.push_back({i, i % 97 == 0 ? 1u : 0u, inText, 0, at});
    }
    {
        hypertext::SqliteStatement list(db, "INSERT INTO search_topics(part, data) VALUES(1, ?)");
        list.bind(1, hypertext::encodeTopicList(topics));
        ASSERT_TRUE(list.exec());
        hypertext::SqliteStatement term(db, "INSERT INTO search_terms(term, postings) VALUES(?, ?)");
        term.bind(1, QByteArray("word"));
        term.bind(2, hypertext::encodePostings(postings));
        ASSERT_TRUE(term.exec());
    }
    const hypertext::SearchTokenizer tokenizer(db);
    const hypertext::SearchIndex index(db, tokenizer);
    const std::vector<hypertext::SearchIndex::Word> terms{{{QByteArray("word")}}};
    const auto forward = index.rank(terms, false, 32767);
    const auto backward = index.rank(terms, false, 32767);
    ASSERT_EQ(forward.size(), kTopics);
    std::vector<int32_t> ahead(kTopics), behind(kTopics);
    for (std::size_t i = 0; i < kTopics; ++i)
        ahead[i] = forward.at(i).number;
    for (std::size_t i = kTopics; i-- > 0;)
        behind[i] = backward.at(i).number;
    EXPECT_EQ(ahead, behind);
    // Whole titles first, the fewest title words first; each topic once.
    EXPECT_EQ(forward.at(0).number % (2 * 97), 1);
    std::vector<int32_t> sorted = ahead;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Limited: the best of them, in the same order.
    const auto some = index.rank(terms, false, 5000);
    ASSERT_EQ(some.size(), 5000u);
    for (int i = 4999; i >= 0; i -= 613)
        EXPECT_EQ(some.at(std::size_t(i)).number, ahead[std::size_t(i)]);
    EXPECT_EQ(index.hit(some.at(0)).title, QStringLiteral("Topic %1").arg((ahead[0] - 1) / 2));
    // Glossary entries after the others of their kind.
    EXPECT_FALSE(forward.at(0).glossary);
    EXPECT_TRUE(forward.at(kTopics - 1).glossary);
    sqlite3_close(db);
}

TEST(SearchTokenizer, WordsKeepTheirPlaceInTheText)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    {
        hypertext::SearchTokenizer tok(db);
        ASSERT_TRUE(tok.ok());
        // Non-ASCII letters, a character outside the basic plane and a lone
        // surrogate before the words: each word's place is its own.
        const QString text =
            QStringLiteral("Épargne 😀 taxes,") + QChar(0xD800) + QStringLiteral("Goals ÉTÉ");
        const auto t = tok.tokens(text);
        ASSERT_EQ(t.size(), 4u);
        const char* terms[] = {"epargn", "tax", "goal", "et"};
        for (std::size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].term, QByteArray(terms[i])) << i;
            const QString word = text.mid(t[i].start, t[i].end - t[i].start);
            EXPECT_EQ(tok.queryTerms(word), std::vector<QByteArray>{t[i].term}) << i;
        }
        EXPECT_EQ(text.mid(t[0].start, t[0].end - t[0].start), QStringLiteral("Épargne"));
        EXPECT_EQ(text.mid(t[2].start, t[2].end - t[2].start), QStringLiteral("Goals"));
        EXPECT_EQ(text.mid(t[3].start, t[3].end - t[3].start), QStringLiteral("ÉTÉ"));

        QString many;
        for (int i = 0; i < 100; ++i)
            many += QStringLiteral("w%1 w%1 ").arg(i);
        const auto q = tok.queryTerms(many);
        ASSERT_EQ(int(q.size()), hypertext::kMaxQueryTerms);
        EXPECT_EQ(q[1], QByteArray("w1")) << "a repeated word is one term";
    }
    sqlite3_close(db);
}

TEST(SearchPostings, RoundTripAndStopAtDamage)
{
    const std::vector<hypertext::TermCount> p = {
        {0, 1, 0, 0, {}}, {1, 0, 3, 1, {2, 3, 40}}, {200, 2, 2, 0, {70000, 70001}}};
    const QByteArray bytes = hypertext::encodePostings(p);
    const auto back = hypertext::decodePostings(bytes);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].inHeading, 1u);
    EXPECT_EQ(back[1].positions, (std::vector<uint32_t>{2, 3, 40}));
    EXPECT_EQ(back[2].ordinal, 200u);
    EXPECT_EQ(back[2].inTitle, 2u);
    EXPECT_EQ(back[2].positions, (std::vector<uint32_t>{70000, 70001}));
    // The reader gives the counts and reads positions only when asked,
    // adding them to what is there (the forms of one word).
    hypertext::PostingsReader r(bytes);
    ASSERT_TRUE(r.next());
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.inText, 3u);
    ASSERT_TRUE(r.next());
    std::vector<uint32_t> at{7};
    EXPECT_TRUE(r.positions(at));
    EXPECT_EQ(at, (std::vector<uint32_t>{7, 70000, 70001}));
    EXPECT_FALSE(r.next());

    EXPECT_EQ(hypertext::decodePostings(bytes.left(bytes.size() - 1)).size(), 2u);
    EXPECT_TRUE(hypertext::decodePostings(QByteArray("\x80\x80\x80\x80\x80\x80", 6)).empty());
    struct Damage
    {
        QByteArray bytes;
        const char* why;
    };
    const Damage damaged[] = {
        {QByteArray("\x00\x01\x01\x00\x00", 5), "a distance of 0"},
        {QByteArray("\x01\x00\x01\x02\x01\x01", 6), "more words in headings than in the text"},
        {QByteArray("\x01\x00\x02\x00\x01\x01", 6), "fewer positions than words in the text"},
        {QByteArray("\x01\x00\x01\x00\x05\x01", 6), "positions longer than what is left"},
        {QByteArray("\x01\x00\x02\x00\x02\x01\x00", 7), "a position that does not move on"},
    };
    for (const Damage& d : damaged)
        EXPECT_TRUE(hypertext::decodePostings(d.bytes).empty()) << d.why;
}

TEST(SearchTitleFormat, TitlesOfAnotherFormatOrWordBreakerAreRefused)
{
    QTemporaryDir dir;
    const QString good = testing_title::build(dir, QStringLiteral("@topic a\n@title A\n@body\n"
                                                                  "<p>Budget.</p>\n"));
    auto rewrite = [&](const char* sql) {
        const QString copy = dir.filePath(QStringLiteral("copy.m14"));
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(good, copy));
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(copy.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return copy;
    };
    QString why;
    EXPECT_TRUE(TitleFile::open(good, &why)) << why.toStdString();
    EXPECT_FALSE(
        TitleFile::open(rewrite("UPDATE title_info SET value = '1' WHERE key = 'version'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("version 1 is not supported")));
    EXPECT_FALSE(TitleFile::open(
        rewrite("UPDATE title_info SET value = 'trigram' WHERE key = 'tokenizer'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("trigram")));
    EXPECT_FALSE(
        TitleFile::open(rewrite("UPDATE title_info SET value = '2' WHERE key = 'version'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("version 2 is not supported")))
        << "a title of the compiler before the vocabulary and the glossary marks";
    EXPECT_FALSE(
        TitleFile::open(rewrite("UPDATE title_info SET value = '3' WHERE key = 'version'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("version 3 is not supported")))
        << "a title whose index holds no places of words nor headings";
    EXPECT_FALSE(TitleFile::open(
        rewrite("UPDATE title_info SET value = 'de' WHERE key = 'language'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("unknown language \"de\""))) << why.toStdString();
    // A French title's index is read with the French word breaker only.
    EXPECT_FALSE(TitleFile::open(
        rewrite("UPDATE title_info SET value = 'fr' WHERE key = 'language'"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("word breaker"))) << why.toStdString();
    for (const char* drop : {"DROP TABLE search_terms", "DROP TABLE search_words"}) {
        EXPECT_FALSE(TitleFile::open(rewrite(drop), &why)) << drop;
        EXPECT_TRUE(why.contains(QStringLiteral("damaged"))) << drop;
    }
}

namespace {

// Pairs of topics that the ranking must tell apart. In each pair the
// topic that answers comes second in number order, so that neither a tie
// nor number order can put it first.
const char* const kFields = R"(
@topic yearly 1
@title Your yearly insurance review
@body
<p>Check each insurance policy once a year: life insurance, home insurance and
car insurance all change as your family does.</p>
<p>Do your trips fit within your travel limits?</p>

@topic travel 2
@title Travel cover
@body
<p>Buy travel medical insurance before a trip outside the country: a stay in
a foreign hospital can cost more than the trip.</p>
<p>Provincial plans pay only part of emergency care abroad, often a small
part, and nothing for the flight home. Card plans may cover short trips, but
read their age limits and the number of days they allow before you rely on
them, and answer every medical question fully.</p>

@topic plain_split 3
@title Retirement income
@body
<p>A pension can be shared between spouses, and splitting it evens out their
incomes. Splitting a pension is chosen each year on the return.</p>

@topic heading_split 4
@title Couples in retirement
@body
<h3>Pension splitting</h3>
<p>Up to half of a pension can go on a spouse's return, and splitting can lower
the tax of both, year by year.</p>

@topic far 5
@title Filing on time
@body
<p>By the end of April most people pay the year's tax.</p>
<p>Return forms are due the same day, whatever the income.</p>

@topic near 6
@title Filing on time
@body
<p>Most people must send their tax return by the end of April.</p>
<p>What is owed on the income of the whole year is due the same day.</p>

@topic checking 7
@title Checking your credit report
@body
<p>Ask each bureau for your credit report once a year. The credit report lists
each credit card, each loan and each late payment; check the report for
errors.</p>

@topic general 8
@title Credit and your credit report
@body
<p>Lenders decide from what you have borrowed and repaid before; the screens
that follow show how to read what they see.</p>

@topic filler_a 9
@title Home insurance
@body
<p>Insurance for the building and what is in it.</p>

@topic filler_b 10
@title Car insurance
@body
<p>Insurance for the car, its driver and the damage they may do.</p>

@topic filler_c 11
@title Making a claim
@body
<p>Call the insurance company soon after a loss, and keep the receipts.</p>

@topic filler_d 12
@title Group plans
@body
<p>Insurance through work ends when the job does.</p>
)";

} // namespace

TEST(SearchRanking, TitleHeadingsAndTextCountEachOnTheirOwn)
{
    QTemporaryDir dir;
    const auto title = TitleFile::open(testing_title::build(dir, QString::fromUtf8(kFields)));
    ASSERT_TRUE(title);
    auto rank = [&](const char* query, int32_t number) {
        const auto hits = title->search(QString::fromUtf8(query), false);
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i].number == number)
                return int(i) + 1;
        return 0;
    };
    struct Case
    {
        const char* query;
        int32_t better;
        int32_t worse;
        const char* why;
    };
    const Case cases[] = {
        {"travel insurance", 2, 1,
         "the rarer word in the title weighs more than the common one repeated in the text"},
        {"pension splitting", 4, 3,
         "a heading counts on its own, and the text's repeats count less and less"},
        {"tax return", 6, 5,
         "the two words stand together in the text, not on two sides of a paragraph's end"},
        {"credit report", 8, 7,
         "both titles hold both words: the one with no other word comes first, whatever "
         "the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + ": " + c.why);
        const int better = rank(c.query, c.better), worse = rank(c.query, c.worse);
        ASSERT_GT(better, 0);
        ASSERT_GT(worse, 0);
        EXPECT_LT(better, worse);
    }
}
