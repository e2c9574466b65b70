// What a reader finds: for each query a reader of the guide would type, the
// topic the title's search must rank first, as the search dialog runs it
// (any of the words).
#include "guide.h"

#include <gtest/gtest.h>

namespace {

struct Query
{
    const char* text;
    const char* first; // context string of the topic that must come first
};

// Subjects lead to the screen that treats them; a term that the glossary
// defines leads to its definition, whose arrows lead on to the glossary.
const Query kQueries[] = {
    {"emergency fund", "m8_sb440"},
    {"RRSP", "m5_sb465"},
    {"capital gains", "m8_sb240"},
    {"power of attorney", "m7_sb70"},
    {"Old Age Security", "m6_sb40"},
    {"joint ownership", "m7_sb160"},
    {"term life", "m8_sb970"},
    {"capital gain", "m8_sb240"},
    {"powers of attorney", "m7_sb70"},
    {"amortization", "m8_sb120"},
    {"net worth", "m8_sb710"},
    {"building a budget", "m2_sb30"},
    {"credit report", "m8_sb280"},
    {"mortgage renewal", "m2_sb370"},
    {"fixed or variable", "m2_sb220"},
    {"afford a home", "m2_sb230"},
    {"debt consolidation", "m2_sb336"},
    {"consumer proposal", "m2_sb339"},
    {"credit card minimum payment", "m2_sb190"},
    {"identity theft", "m2_sb380"},
    {"disability insurance", "m8_sb370"},
    {"how much life insurance", "m3_sb50"},
    {"home insurance", "m3_sb80"},
    {"car insurance", "m3_sb85"},
    {"travel insurance", "m3_sb75"},
    {"asset mix", "m8_sb150"},
    {"bond prices", "m4_sb140"},
    {"fund fees", "m4_sb160"},
    {"investment fraud", "m4_sb530"},
    {"tax-free savings account", "m8_sb960"},
    {"marginal tax rate", "m8_sb660"},
    {"notice of assessment", "m8_sb730"},
    {"RESP", "m8_sb890"},
    {"principal residence", "m8_sb830"},
    {"medical expenses", "m5_sb85"},
    {"self-employment", "m5_sb90"},
    {"when to start CPP", "m6_sb100"},
    {"RRIF minimum", "m6_sb110"},
    {"OAS recovery tax", "m8_sb750"},
    {"pension income splitting", "m8_sb770"},
    {"sequence of returns", "m6_sb580"},
    {"downsizing", "m6_sb550"},
    {"choosing an executor", "m7_sb60"},
    {"dying without a will", "m7_sb50"},
    {"guardian for children", "m7_sb170"},
    {"deemed disposition", "m8_sb330"},
    {"right of survivorship", "m8_sb610"},
    {"cottage", "m7_sb280"},
    {"letter of instruction", "m7_sb310"},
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
