// What a reader finds: for each query a reader of the guide would type, the
// topic the title's search must rank first, as the search dialog runs it
// (any of the words).
#include "guide.h"
#include "reader_questions.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct Query
{
    const char* text;
    const char* first; // context string of the topic that must come first
};

// Subjects lead to the screen that treats them, ahead of their glossary
// entry; a term that only the glossary names leads to its definition, whose
// arrows lead on to the glossary. Function words do not count: "fixed or
// variable" is "fixed variable", and the shorter of the two titles that
// hold both words comes first.
const Query kQueries[] = {
    {"emergency fund", "m2_sb50"},
    {"RRSP", "m5_sb465"},
    {"capital gains", "m5_sb70"},
    {"power of attorney", "m7_sb70"},
    {"Old Age Security", "m6_sb40"},
    {"joint ownership", "m7_sb160"},
    {"term life", "m3_sb55"},
    {"capital gain", "m5_sb70"},
    {"powers of attorney", "m7_sb70"},
    {"amortization", "m8_sb120"},
    {"net worth", "m1_sb110"},
    {"building a budget", "m2_sb30"},
    {"credit report", "m2_sb70"},
    {"mortgage renewal", "m2_sb370"},
    {"fixed or variable", "m2_sb40"},
    {"afford a home", "m2_sb230"},
    {"debt consolidation", "m2_sb336"},
    {"consumer proposal", "m8_sb275"},
    {"credit card minimum payment", "m2_sb190"},
    {"identity theft", "m2_sb380"},
    {"disability insurance", "m3_sb65"},
    {"how much life insurance", "m3_sb50"},
    {"home insurance", "m3_sb80"},
    {"car insurance", "m3_sb85"},
    {"travel insurance", "m3_sb75"},
    {"asset mix", "m4_sb480"},
    {"bond prices", "m4_sb140"},
    {"fund fees", "m4_sb160"},
    {"investment fraud", "m4_sb530"},
    {"tax-free savings account", "m5_sb60"},
    {"marginal tax rate", "m8_sb660"},
    {"notice of assessment", "m5_sb500"},
    {"RESP", "m8_sb890"},
    {"principal residence", "m8_sb830"},
    {"medical expenses", "m5_sb85"},
    {"self-employment", "m5_sb90"},
    {"when to start CPP", "m6_sb100"},
    {"RRIF minimum", "m6_sb110"},
    {"OAS recovery tax", "m8_sb750"},
    {"pension income splitting", "m6_sb540"},
    {"sequence of returns", "m6_sb580"},
    {"downsizing", "m6_sb550"},
    {"choosing an executor", "m7_sb60"},
    {"dying without a will", "m7_sb50"},
    {"guardian for children", "m7_sb170"},
    {"deemed disposition", "m8_sb330"},
    {"right of survivorship", "m8_sb610"},
    {"cottage", "m7_sb280"},
    {"letter of instruction", "m7_sb310"},
    {"first home", "m2_sb246"},
    {"down payment", "m2_sb242"},
    {"payday loan", "m2_sb206"},
    {"parental leave", "m3_sb32"},
    {"dental", "m3_sb77"},
    {"stress test", "m2_sb244"},
    {"Home Buyers' Plan", "m2_sb248"},
    {"student loans", "m2_sb204"},
    {"RDSP", "m5_sb485"},
    {"locked-in account", "m6_sb115"},
    {"family patrimony", "m7_sb165"},
    {"borrowing to invest", "m4_sb494"},
};

TEST(GuideSearch, EachQueryFindsItsTopicFirst)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    EXPECT_GE(std::size(kQueries), 30u);
    for (const Query& q : kQueries) {
        SCOPED_TRACE(q.text);
        const auto hits = g.title->search(QString::fromUtf8(q.text), false);
        ASSERT_FALSE(hits.empty());
        const auto first = g.title->topic(hits.front().number);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->context, QString::fromLatin1(q.first)) << first->title.toStdString();
    }
}

} // namespace

namespace {

using guide::Question;

// Questions as readers type them: whole questions, two-word phrases,
// misspellings, other forms of a word, possessives and French accents.
const Question kQuestions[] = {
    // Whole questions: their little words must not decide the order.
    {"reduce my taxes", {"m5_sb475", "m5_sb35", "m5_sb470", "m5_sb460", "m5_sb55"}},
    {"who gets my money when I die", {"m7_sb50", "m7_sb40", "m7_sb160", "m3_sb465", "m7_sb30"}},
    {"should I pay down my mortgage or invest", {"m1_sb400", "m2_sb333", "m2_sb330"}},
    {"how do I make a budget", {"m2_sb30"}},
    {"how much life insurance do I need", {"m3_sb50", "m3_sb45"}},
    {"do I need a will", {"m7_sb40"}},
    {"what happens if I die without a will", {"m7_sb50"}},
    {"what happens to my RRSP when I die", {"m7_sb130"}},
    {"when should I start my CPP", {"m6_sb100"}},
    {"what is a TFSA", {"m5_sb60", "m5_sb465"}},
    {"RRSP or TFSA?", {"m5_sb465"}},
    {"how are dividends taxed", {"m5_sb30a"}},
    {"what is probate", {"m7_sb140"}},
    {"who should be my executor", {"m7_sb60"}},
    {"how do I check my credit report", {"m2_sb360", "m2_sb70"}},
    {"how long do I keep tax records", {"m5_sb45", "m1_sb460"}},
    {"how much house can I afford", {"m2_sb230"}},
    {"what's the rule of 72", {"m1_sb220a"}},
    {"when is my tax return due", {"m5_sb40", "m5_sb515"}},
    {"how much do I need to retire", {"m6_sb70", "m6_sb90", "m6_sb20"}},
    {"what if I become disabled", {"m3_sb65", "m3_sb67", "m3_sb65a"}},
    {"is my money safe if the bank fails", {"m4_sb190", "m2_sb60"}},
    {"I got a letter from the CRA", {"m5_sb510"}},
    // Two-word phrases.
    {"emergency fund", {"m2_sb50"}},
    {"credit score", {"m2_sb70", "m2_sb360"}},
    {"life insurance", {"m3_sb45", "m3_sb50", "m3_sb55", "m3_sb60"}},
    {"term life insurance", {"m3_sb55"}},
    {"probate", {"m7_sb140"}},
    {"capital gains", {"m5_sb70"}},
    {"spousal RRSP", {"m5_sb460", "m6_sb540"}},
    {"index funds", {"m4_sb170", "m4_sb160", "m4_sb496"}},
    {"identity theft", {"m2_sb380"}},
    // A first home, borrowing, parents and health.
    {"saving for my first home", {"m2_sb246", "m2_sb248"}},
    {"first time home buyer", {"m2_sb248", "m2_sb246", "m2_sb242"}},
    {"how much do I need for a down payment", {"m2_sb242", "m2_sb230"}},
    {"minimum down payment", {"m2_sb242"}},
    {"is a payday loan a good idea", {"m2_sb206"}},
    {"buy now pay later", {"m2_sb206"}},
    {"how long is parental leave", {"m3_sb32"}},
    {"maternity benefits in Quebec", {"m3_sb32"}},
    {"paternity leave", {"m3_sb32"}},
    {"who pays for my dental care", {"m3_sb77", "m3_sb75"}},
    {"dental insurance", {"m3_sb77", "m3_sb75"}},
    {"should I rent or buy", {"m2_sb344"}},
    {"lease or buy a car", {"m2_sb346"}},
    {"can I work and collect CPP", {"m6_sb105"}},
    // Misspellings.
    {"morgage", {"m2_sb207", "m2_sb210", "m2_sb220", "m2_sb370", "m2_sb333"}},
    {"insurence", {"m3_sb20"}},
    {"benificiary", {"m3_sb465", "m7_sb160"}},
    {"anuity", {"m6_sb120"}},
    {"budjet", {"m2_sb30"}},
    {"how are dividens taxed", {"m5_sb30a"}},
    {"choosing an exectuor", {"m7_sb60"}},
    {"mortage renewal", {"m2_sb370"}},
    // Other forms of a word.
    {"taxes when someone dies", {"m7_sb120"}},
    {"dying", {"m7_sb50"}},
    {"death and taxes", {"m7_sb120"}},
    {"who looks after the kids", {"m7_sb170"}},
    {"leaving money to the kids", {"m7_sb250"}},
    {"saving for my kids education", {"m5_sb480"}},
    {"paid off the mortgage early", {"m2_sb333"}},
    {"bought my first house", {"m2_sb240", "m2_sb230"}},
    {"house insurance", {"m3_sb80"}},
    {"leaving the house to my wife", {"m7_sb120a"}},
    {"splitting pension income with my husband", {"m6_sb540", "m5_sb460"}},
    {"retiring early", {"m6_sb20", "m6_sb565", "m6_sb70"}},
    // Possessives and French accents.
    {"Québec's pension plan", {"m6_sb30a"}},
    {"Québec's own return", {"m5_sb20a"}},
    {"Retraite Québec", {"m6_sb30a"}},
    {"Revenu Québec", {"m5_sb20a"}},
    // More questions, phrases and misspellings, across the modules.
    {"how do I pay less tax", {"m5_sb35", "m5_sb475", "m5_sb470", "m5_sb460", "m5_sb55"}},
    {"what is a good credit score", {"m2_sb70", "m2_sb360"}},
    {"should I buy term or permanent life insurance", {"m3_sb55", "m3_sb60"}},
    {"how do I get out of debt", {"m2_sb330", "m2_sb339", "m2_sb336"}},
    {"paying off credit card debt", {"m2_sb190", "m2_sb330", "m2_sb330a"}},
    {"what is an annuity", {"m6_sb120"}},
    {"why diversify", {"m4_sb490"}},
    {"GIC or savings account", {"m4_sb135", "m2_sb60"}},
    {"when can I get old age security", {"m6_sb40"}},
    {"how does inflation affect my savings", {"m4_sb60", "m6_sb130"}},
    {"what is a RRIF", {"m6_sb110"}},
    {"naming a beneficiary for my life insurance", {"m3_sb465"}},
    {"critical illness insurance", {"m3_sb70"}},
    {"tax on selling the cottage", {"m7_sb280", "m5_sb75"}},
    {"RESP grants", {"m5_sb480"}},
    {"can I split income with my wife", {"m5_sb460", "m6_sb540"}},
    {"what does an executor do", {"m7_sb60", "m7_sb150"}},
    {"how much should I keep for emergencies", {"m2_sb50"}},
    {"fixed or variable rate mortgage", {"m2_sb220"}},
    {"where does my money go every month", {"m1_sb120", "m2_sb350"}},
    {"how often should I rebalance", {"m4_sb500"}},
    {"how do I protect myself from fraud", {"m2_sb380", "m4_sb530"}},
    {"giving money to my children while I am alive", {"m7_sb260", "m7_sb250"}},
    {"donations and taxes", {"m5_sb85", "m7_sb270"}},
    {"how are capital gains taxed", {"m5_sb70"}},
    {"what is my marginal rate", {"m5_sb25", "m5_sb27"}},
    {"expenses I can deduct as self employed", {"m5_sb90"}},
    {"closing costs of buying a house", {"m2_sb240"}},
    {"should I take CPP early", {"m6_sb100"}},
    {"what is a holograph will", {"m7_sb108"}},
    {"setting my financial goals", {"m1_sb130", "m1_sb140", "m1_sb135"}},
    {"how to spend less", {"m2_sb342"}},
    {"is there an inheritance tax in Canada", {"m7_sb120"}},
    {"retirment savings", {"m6_sb80", "m6_sb20", "m6_sb530", "m5_sb65"}},
    {"mortgage prepayment", {"m2_sb333"}},
    {"how long should I keep my records", {"m1_sb460", "m5_sb45"}},
    {"what is a line of credit", {"m2_sb200"}},
    {"how does mortgage interest work", {"m2_sb207"}},
    {"minimum payment on my credit card", {"m2_sb190"}},
    {"what do I do if my identity is stolen", {"m2_sb380"}},
    {"renters insurance", {"m3_sb80"}},
    {"flood insurance", {"m3_sb80"}},
    {"do I need life insurance if I have no kids", {"m3_sb45"}},
    {"government disability benefits", {"m3_sb30", "m3_sb65"}},
    {"my claim was denied", {"m3_sb470"}},
    {"should I replace my old policy", {"m3_sb490"}},
    {"what are bonds", {"m4_sb140"}},
    {"why do bond prices fall when rates rise", {"m4_sb140"}},
    {"buying shares", {"m4_sb150"}},
    {"what is an ETF", {"m4_sb170"}},
    {"dollar cost averaging", {"m4_sb493"}},
    {"how risky are shares", {"m4_sb30", "m4_sb150"}},
    {"is my money protected if my investment dealer fails", {"m4_sb190"}},
    {"which investments go in my TFSA", {"m4_sb180", "m5_sb475"}},
    {"how much can I put in my RRSP", {"m5_sb55", "m6_sb75"}},
    {"tax instalments", {"m5_sb505"}},
    {"child benefit", {"m5_sb80"}},
    {"selling my house tax", {"m5_sb75"}},
    {"average tax rate", {"m5_sb25"}},
    {"defined benefit pension", {"m6_sb60"}},
    {"what is the GIS", {"m6_sb40", "m8_sb520"}},
    {"converting my RRSP to a RRIF", {"m6_sb110"}},
    {"how long will my savings last in retirement", {"m6_sb90", "m6_sb130", "m6_sb580"}},
    {"selling my house when I retire", {"m6_sb550"}},
    {"which account to draw from first in retirement", {"m6_sb530"}},
    {"what is an estate", {"m7_sb20", "m7_sb30", "m8_sb470"}},
    {"how much does probate cost", {"m7_sb140"}},
    {"avoiding probate", {"m7_sb140", "m7_sb160"}},
    {"what happens to my TFSA when I die", {"m7_sb130"}},
    {"leaving the cottage to my children", {"m7_sb280"}},
    {"how often should I update my will", {"m7_sb300"}},
    {"talking to my parents about their will", {"m7_sb320"}},
    {"executer", {"m7_sb60"}},
    {"inflaton", {"m4_sb60", "m6_sb130"}},
    {"annuties", {"m6_sb120"}},
};

} // namespace

TEST(GuideSearch, ReadersQuestionsFindAnAnswerAmongTheFirstThree)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    // The figures it prints are for whoever changes the ranking or the
    // guide's text.
    guide::expectAnswersInFirstThree(*g.title, kQuestions, "questions");
}

TEST(GuideSearch, AGlossaryLineSaysSoAndComesAfterTheStoryboardOfItsSubject)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    auto lines = [&](const char* q) {
        QStringList out;
        for (const auto& hit : g.title->search(QString::fromUtf8(q), false))
            out << g.title->resultLine(hit);
        return out;
    };
    EXPECT_EQ(lines("Probate").mid(0, 2),
              (QStringList{QStringLiteral("Probate"), QStringLiteral("Probate — glossary")}));
    EXPECT_EQ(lines("Term life insurance").mid(0, 2),
              (QStringList{QStringLiteral("Term life insurance"),
                           QStringLiteral("Term life insurance — glossary")}));
    // Every entry, searched for by its own title, is listed with its label,
    // after any storyboard of the same title, and no line shows twice.
    for (const auto& t : g.title->topics()) {
        if (!t.context.startsWith(QLatin1String("m8_")) || t.context == u"m8_sb100")
            continue;
        SCOPED_TRACE(t.title.toStdString());
        QStringList seen;
        bool entrySeen = false;
        for (const auto& hit : g.title->search(t.title, false)) {
            const QString line = g.title->resultLine(hit);
            EXPECT_FALSE(seen.contains(line)) << line.toStdString();
            seen << line;
            if (hit.number == t.number) {
                entrySeen = true;
                EXPECT_EQ(line, t.title + QStringLiteral(" — glossary"));
            } else if (entrySeen) {
                EXPECT_NE(hit.title.toCaseFolded(), t.title.toCaseFolded())
                    << "a storyboard of the same title below the entry";
            }
        }
        EXPECT_TRUE(entrySeen);
    }
}
