// How the search reads a reader's words: function words, the forms of a
// word, apostrophes, misspellings and glossary entries, in an English and a
// French title written for these rules.
#include "hypertext/search_index.h"
#include "hypertext/search_language.h"
#include "hypertext/search_tokenizer.h"
#include "hypertext/test_title.h"
#include "hypertext/title_file.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

using hypertext::TitleFile;

namespace {

const char* const kEnglish = R"(
@topic probate 1
@title Probate
@body
<p>Probate is the court's confirmation that a will is valid. The executor
applies for it after a death, and the fee depends on the estate's value.</p>

@topic probate_def 2
@title Probate
@glossary
@body
<p>The court's confirmation of a will.</p>

@topic death_taxes 3
@title Taxes at death
@body
<p>At death, a person is taxed as if every asset had been sold. What goes to
a spouse rolls over without tax until the spouse dies.</p>

@topic children 4
@title Guardians for your children
@body
<p>Name a guardian for each child under 18 in your will. Ask first.</p>

@topic buying 5
@title Buying a home
@body
<p>Before you buy, add the closing costs to the price of the house.</p>

@topic paying 6
@title Paying the mortgage
@body
<p>You pay the lender every month; what you paid early saves the most
interest. The rate can be fixed. The rate can change on renewal. Check the
rate each year and the date of the next renewal.</p>

@topic quebec 7
@title Québec's own return
@body
<p>Residents of Québec file a second return with Revenu Québec; in Quebec a
notary often settles an estate.</p>

@topic beneficiary 8
@title Naming a beneficiary
@body
<p>A beneficiary named in a policy receives the money directly.</p>

@topic selling 9
@title Selling investments
@body
<p>When you sell, the gain is taxed. What was sold at a loss offsets it.</p>

@topic spouse 10
@title Planning with your spouse
@body
<p>Couples who plan together decide on a budget and on savings for each
goal.</p>

@topic insurance_def 11
@title Term insurance
@glossary
@body
<p>Insurance for a set number of years.</p>
)";

class ReaderSearchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        title = TitleFile::open(testing_title::build(*dir, QString::fromUtf8(kEnglish))).release();
        ASSERT_TRUE(title);
    }
    static void TearDownTestSuite()
    {
        delete title;
        delete dir;
        title = nullptr;
        dir = nullptr;
    }

    static std::vector<int32_t> numbers(const char* q, bool all = false)
    {
        std::vector<int32_t> out;
        for (const auto& hit : title->search(QString::fromUtf8(q), all))
            out.push_back(hit.number);
        return out;
    }
    static int32_t first(const char* q)
    {
        const auto n = numbers(q);
        return n.empty() ? 0 : n.front();
    }

    static QTemporaryDir* dir;
    static TitleFile* title;
};

QTemporaryDir* ReaderSearchTest::dir = nullptr;
TitleFile* ReaderSearchTest::title = nullptr;

} // namespace

TEST_F(ReaderSearchTest, FunctionWordsTakeNoPartUnlessThereIsNothingElse)
{
    // A question finds what its subject words find, in the same order.
    const std::pair<const char*, const char*> same[] = {
        {"what is probate", "probate"},
        {"who gets the money when my spouse dies", "money spouse dies"},
        {"how should I pay my mortgage", "pay mortgage"},
        {"don't sell", "sell"},
        {"Can't we buy a house?", "buy house"},
        {"the spouse", "spouse"},
    };
    for (const auto& [question, words] : same) {
        SCOPED_TRACE(question);
        for (bool all : {false, true})
            EXPECT_EQ(numbers(question, all), numbers(words, all));
    }
    // A search of function words alone looks for them.
    EXPECT_FALSE(numbers("what").empty());
    EXPECT_EQ(numbers("who"), (std::vector<int32_t>{10}));
    // Nor do they count in all-words mode: every topic holding "budget"
    // holds it, whether or not it holds "the".
    EXPECT_EQ(numbers("the budget", true), (std::vector<int32_t>{10}));
}

TEST_F(ReaderSearchTest, AWordFindsItsOtherForms)
{
    struct Forms
    {
        const char* query;
        int32_t first;
        const char* why;
    };
    const Forms table[] = {
        {"died", 3, "died, dies and death are one word"},
        {"dying", 3, "so is dying"},
        {"kids", 4, "kids are children"},
        {"child", 4, "child and children"},
        {"bought", 5, "bought is a form of buy"},
        {"paid", 6, "paid is a form of pay"},
        {"sold", 9, "sold is a form of sell"},
        {"wife", 10, "a wife is a spouse"},
        {"husband", 10, "so is a husband"},
        {"homes", 5, "a home is a house"},
        {"Quebec's", 7, "a possessive is its word"},
        {"quebecs return", 7, "and its plain plural"},
    };
    for (const Forms& f : table) {
        SCOPED_TRACE(std::string(f.query) + ": " + f.why);
        EXPECT_EQ(first(f.query), f.first);
    }
    // "husband wife" is one word twice, not two words: it finds what "wife"
    // finds, in the same order.
    EXPECT_EQ(numbers("husband wife"), numbers("wife"));
    EXPECT_EQ(numbers("husband wife", true), numbers("wife", true));
    // The possessive's "s" is no word: "Québec's" finds what "Québec" does
    // (not every topic with an "s" after an apostrophe).
    EXPECT_EQ(numbers("Québec's"), numbers("Québec"));
    EXPECT_EQ(numbers("Québec's"), (std::vector<int32_t>{7}));
    EXPECT_TRUE(numbers("s").empty());
}

TEST_F(ReaderSearchTest, AWordTheTitleDoesNotHoldIsReadAsItsNearestWord)
{
    struct Spelling
    {
        const char* typed;
        const char* read; // nullptr: read as nothing else
        const char* why;
    };
    const Spelling table[] = {
        {"morgage", "mortgage", "7 letters, one left out"},
        {"Mortgaeg", "mortgage", "8 letters, two neighbours swapped"},
        {"benificiery", "beneficiary", "11 letters, two replaced"},
        {"mrtgge", nullptr, "6 letters, two left out: too far"},
        {"bnficiry", nullptr, "three edits: too far even for a long word"},
        {"bate", "rate", "as near to date, and rate is the more common word"},
        {"quebek", "québec", "written as the title writes it most"},
        {"tex", nullptr, "3 letters are too few to guess from"},
        {"pour", nullptr, "a French function word is not taken for a misspelling"},
        {"1999", nullptr, "numbers are not words to guess"},
        {"mortgage", nullptr, "a word the title holds is itself"},
        {"insurence", nullptr, "a form of a word the title holds is that word"},
    };
    for (const Spelling& s : table) {
        SCOPED_TRACE(std::string(s.typed) + ": " + s.why);
        const hypertext::SearchResult r = title->find(QString::fromUtf8(s.typed), false);
        if (!s.read) {
            EXPECT_TRUE(r.corrections.empty());
            continue;
        }
        ASSERT_EQ(r.corrections.size(), 1u);
        EXPECT_EQ(r.corrections[0].typed, QString::fromUtf8(s.typed));
        EXPECT_EQ(r.corrections[0].corrected, QString::fromUtf8(s.read));
        EXPECT_EQ(numbers(s.typed), numbers(s.read));
    }
    EXPECT_EQ(first("morgage"), 6);
    EXPECT_EQ(first("insurence"), 11);
    // Each word of a search on its own; all-words mode needs the corrected
    // word.
    const hypertext::SearchResult two = title->find(QStringLiteral("morgage benificiery"), true);
    ASSERT_EQ(two.corrections.size(), 2u);
    EXPECT_EQ(two.corrections[1].corrected, QStringLiteral("beneficiary"));
    EXPECT_TRUE(two.hits.empty()) << "no topic holds both";
    EXPECT_EQ(numbers("paying morgage", true), (std::vector<int32_t>{6}));
}

TEST_F(ReaderSearchTest, AGlossaryEntryComesAfterTheTopicsThatTreatItsSubject)
{
    // Both titles hold the word: the storyboard first, the definition
    // right after it with its label.
    const auto probate = title->search(QStringLiteral("probate"), false);
    ASSERT_GE(probate.size(), 2u);
    EXPECT_EQ(probate[0].number, 1);
    EXPECT_EQ(probate[1].number, 2);
    EXPECT_EQ(title->resultLine(probate[0]), QStringLiteral("Probate"));
    EXPECT_EQ(title->resultLine(probate[1]), QStringLiteral("Probate — glossary"));
    // Where no topic's title holds the words, the definition whose title
    // does comes first.
    EXPECT_EQ(first("term insurance"), 11);
    // A definition that only mentions the words comes after the topics
    // that mention them: "court" is in 1 and 2, "will" in 1, 2 and 4.
    EXPECT_EQ(numbers("court"), (std::vector<int32_t>{1, 2}));
    const auto will = numbers("will");
    ASSERT_EQ(will.size(), 3u);
    EXPECT_EQ(will.back(), 2);
}

TEST_F(ReaderSearchTest, OnlyTheWordsThatMatchedAreToBeMarked)
{
    auto terms = [](const char* q) {
        const auto r = title->find(QString::fromUtf8(q), false);
        return std::set<QByteArray>(r.matchedTerms.begin(), r.matchedTerms.end());
    };
    const hypertext::SearchTokenizer& tok = title->tokenizer();
    auto term = [&](const char* w) { return tok.termOf(QByteArray(w)); };
    // Every form of the word, and no function word.
    const auto died = terms("what if my husband died");
    for (const char* w : {"died", "death", "dying", "dies", "husband", "spouse", "wife"})
        EXPECT_TRUE(died.count(term(w))) << w;
    for (const char* w : {"what", "if", "my"})
        EXPECT_FALSE(died.count(term(w))) << w;
    // A corrected word is marked as corrected, not as typed.
    const auto corrected = terms("morgage");
    EXPECT_TRUE(corrected.count(term("mortgage")));
    EXPECT_FALSE(corrected.count(term("morgage")));
    // A search of function words alone finds topics but marks nothing.
    EXPECT_TRUE(terms("the").empty());
}

TEST(SearchLanguage, FrenchWordsAreCutToTheirStem)
{
    const std::pair<const char*, const char*> stems[] = {
        {"impots", "impot"},
        {"impot", "impot"},
        {"payer", "pay"},
        {"paye", "pay"},
        {"payee", "pay"},
        {"payees", "pay"},
        {"retraite", "retrait"},
        {"retraites", "retrait"},
        {"enfants", "enfant"},
        {"journaux", "journal"},
        {"bureaux", "bureau"},
        {"personnelle", "personnel"},
        {"personnels", "personnel"},
        {"epargne", "epargn"},
        {"mer", "mer"},
        {"2024", "2024"},
        {"grosse", "gros"},
        {"gros", "gros"},
        {"mois", "mois"},
    };
    for (const auto& [word, stem] : stems)
        EXPECT_EQ(hypertext::frenchStem(QString::fromLatin1(word)), QString::fromLatin1(stem))
            << word;
}

TEST(SearchLanguage, ApostrophesJoinWordsAsEachLanguageReadsThem)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    {
        auto words = [&](const hypertext::SearchLanguage& l, const char* text) {
            hypertext::SearchTokenizer tok(db, l);
            EXPECT_TRUE(tok.ok());
            QStringList out;
            for (const auto& t : tok.tokens(QString::fromUtf8(text)))
                out << QString::fromUtf8(t.word) + (t.function ? QStringLiteral("*") : QString());
            return out.join(u' ');
        };
        const auto& en = hypertext::SearchLanguage::english();
        const auto& fr = hypertext::SearchLanguage::french();
        // * marks a function word.
        EXPECT_EQ(words(en, "Québec's plan, it’s mine"), QStringLiteral("quebec plan it* mine*"));
        EXPECT_EQ(words(en, "I don't know; we'll see, O'Brien"),
                  QStringLiteral("i* don* know* we* see* o brien"));
        EXPECT_EQ(words(fr, "l'impôt d’épargne qu'un enfant paie"),
                  QStringLiteral("impot epargne un* enfant paie"));
        EXPECT_EQ(words(fr, "Où est le REER de mon époux ?"),
                  QStringLiteral("ou* est* le* reer de* mon* epoux"));
        // French words are not English function words, and English ones not
        // French: "car" is a car, "the" a word.
        EXPECT_EQ(words(en, "car pour"), QStringLiteral("car pour"));
        EXPECT_EQ(words(fr, "the car"), QStringLiteral("the car*"));
    }
    sqlite3_close(db);
}

namespace {

const char* const kFrench = R"(
@topic deces 1
@title Les impôts au décès
@body
<p>Au décès, une personne est imposée comme si elle avait vendu tous ses
biens. Ce qui va au conjoint passe sans impôt.</p>

@topic enfants 2
@title Un tuteur pour vos enfants
@body
<p>Nommez un tuteur pour chaque enfant mineur dans votre testament.</p>

@topic testament 3
@title Le testament
@body
<p>Le testament dit qui reçoit vos biens. Sans testament, la loi décide.</p>

@topic testament_def 4
@title Testament
@glossary
@body
<p>L'acte qui dit à qui vont vos biens.</p>

@topic payer 5
@title Payer son hypothèque
@body
<p>Vous payez le prêteur chaque mois; ce que vous avez payé tôt épargne le plus
d'intérêts.</p>
)";

} // namespace

TEST(FrenchTitleSearch, ReadsFrenchQuestions)
{
    QTemporaryDir dir;
    hypertext::TitleCompiler c;
    c.setLanguage(hypertext::SearchLanguage::french());
    c.addSource(QStringLiteral("fr.txt"), QString::fromUtf8(kFrench), dir.path());
    const QString path = dir.filePath(QStringLiteral("fr.m14"));
    ASSERT_TRUE(c.compile(path));
    const auto title = TitleFile::open(path);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->language().code(), QStringLiteral("fr"));
    auto numbers = [&](const char* q) {
        std::vector<int32_t> out;
        for (const auto& hit : title->search(QString::fromUtf8(q), false))
            out.push_back(hit.number);
        return out;
    };
    auto first = [&](const char* q) {
        const auto n = numbers(q);
        return n.empty() ? 0 : n.front();
    };
    // Function words take no part; words find their forms and accents do
    // not count.
    EXPECT_EQ(numbers("qu'est-ce que le testament ?"), numbers("testament"));
    EXPECT_EQ(numbers("les impôts de mon conjoint"), numbers("impot conjoint"));
    EXPECT_EQ(first("impot"), 1);
    EXPECT_EQ(first("mort"), 1) << "mort and décès are one word";
    EXPECT_EQ(first("enfant"), 2);
    EXPECT_EQ(first("payé"), 5);
    EXPECT_EQ(first("paie"), 5) << "paie is a form of payer";
    EXPECT_EQ(first("mon époux"), 1) << "an époux is a conjoint";
    // The glossary entry after the topic, labelled in French.
    const auto hits = title->search(QStringLiteral("testament"), false);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].number, 3);
    EXPECT_EQ(title->resultLine(hits[1]), QStringLiteral("Testament — glossaire"));
    // A misspelling is read as the title's word, written with its accents.
    const auto r = title->find(QStringLiteral("hypotheque"), false);
    EXPECT_TRUE(r.corrections.empty()) << "accents do not count";
    const auto typo = title->find(QStringLiteral("hypothéqe"), false);
    ASSERT_EQ(typo.corrections.size(), 1u);
    EXPECT_EQ(typo.corrections[0].corrected, QStringLiteral("hypothèque"));
}

TEST(SearchEditDistance, CountsSingleLetterEditsUpToTheLimit)
{
    struct Case
    {
        const char* a;
        const char* b;
        int limit;
        int distance;
    };
    const Case cases[] = {
        {"mortgage", "mortgage", 2, 0},
        {"morgage", "mortgage", 2, 1},
        {"mortgaeg", "mortgage", 2, 1},
        {"mortgag", "mortgage", 2, 1},
        {"mxrtgage", "mortgage", 2, 1},
        {"mrtgge", "mortgage", 2, 2},
        {"mrtgg", "mortgage", 2, 3},
        {"abc", "abcdefgh", 2, 3},
        {"", "ab", 2, 2},
        {"ab", "ba", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            hypertext::editDistance(QString::fromLatin1(c.a), QString::fromLatin1(c.b), c.limit),
            c.distance)
            << c.a << " / " << c.b;
}
