// The words mediagen writes beside each picture it paints, for screen
// readers: small sources of every kind of guide picture, worked example,
// tip card and demonstration picture, and the text each gets, title first,
// then its parts in reading order.
#include "mediagen_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Sources
{
    QTemporaryDir dir;
    QString content() const { return dir.filePath(QStringLiteral("content")); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    void put(const char* name, const char* text) const
    {
        QDir().mkpath(content());
        QFile f(content() + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The words beside a picture of the home ("Images/m1_gr1"); "<none>"
    // when there is no such file.
    QString words(const QString& picture) const
    {
        QFile f(home() + u'/' + picture + QStringLiteral(".txt"));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<none>");
        return QString::fromUtf8(f.readAll());
    }
};

const char* kGuidePictures = R"(
picture p_cycle 236x300 cycle
title The planning cycle
step Take stock | What you own and owe
step Review | Every year

picture p_ladder 236x300 ladder
title From steady to changeable
step Savings | Capital safe
step Shares | Wider swings
note Each step up has paid more.

picture p_matrix 236x260 matrix
title What to do with a risk
axes How costly | Small loss | Large loss | How often | Rarely | Often
step Keep it | Pay from savings
step Insure it | Transfer the loss
step Keep it | Plan for it
step Avoid it | Or make it rarer

picture p_bars 236x260 bars
title One household's month
format $#,##0
bar Fixed | 2900
bar Variable | =1000+600
note Fixed costs: {=B1/(B1+B2)|0%} of spending.

picture p_lines 236x260 lines
title Growth at 10%
axis Years | 0 | 10 | 5
format $#,##0
series Saved once | =1000*1.1^X
series Kept in cash | =1000

picture p_table 236x260 table
title Taxed now or later
format $#,##0
columns | RRSP | TFSA
row Earned | 1000 | 1000
row Tax | 0 | =C1*0.4
total You keep | =B1-B2 | =C1-C2
)";

const char* kExamples = R"(
example ex_small
title A net worth statement
text Sam lists what he owns.
format $#,##0
head What he owns
row Savings | 8500
row Home | 520000
total Total | =SUM(B1:B2)
note {=B2/B3|0%} of it is the home.
)";

const char* kTips = R"(
tip t_card
title Pay the card in full
text The interest-free days apply only when last month's balance was paid in full.
)";

const char* kSamplerPictures = R"(
picture S_title
kind title
headline Varnelle
subtitle Personal financial planning / for households

picture S_facts
kind facts
section Welcome
headline Meet Maya
fact Family | Maya 34, Nora 4
fact Take-home pay | $8,400 a month

picture S_check
kind checklist
section Goal setting
headline The goals checklist
ticked 1
item An emergency fund
item Retirement at 65
note Two goals / for now

picture S_check2
like S_check
ticked 2

picture S_list
kind list
section Insurance
headline Cover to consider
shown 1
item Life | if others rely on you
item Car | required

picture S_table
kind table
section Goal setting
headline Each goal
columns Goal | Amount | In
align left | right | right
format | $#,##0 |
row Emergency fund | 16000 | 2 years
row Card | 6000 | 1 year
total Saving | sum=22000 |

picture S_table2
kind table
section Goal setting
headline Short and long term
columns When | Goal
row Within 3 years | Emergency fund
row Over 10 years | Retirement

picture S_bars
kind bars
section Cash management
headline Against the budget
horizontal
format $#,##0
series Last month | Budget
bar Food | 1300 | 1050
bar Saving | 900 | =2000+203

picture S_line
kind line
section Cash management
headline The emergency fund
format $#,##0
target 16000 | Goal: $16,000
point 0 | 0
point 12 | 8000
point 24 | 16000
note Months from now.

picture S_pie
kind pie
section Cash management
headline Where it went
format $#,##0
slice Housing | 3000
slice Food | 1000

picture S_compare
kind compare
section Goal setting
headline Turn a wish into a goal
format $#,##0
left A wish | "We'd like a house."
right A goal | $100,000 in 5 years. / That is [=1000*0.828] a month.

picture S_statement
kind statement
section The guide
headline Pick up where you left off
big Welcome back
text Next time, Varnelle offers to take you back.

picture S_refund
kind statement
section Income tax
headline Your refund
format $#,##0
big [=1000*0.3] refund
text for a $1,000 contribution.

picture S_steps
kind steps
section Investments
headline Three steps
step Save
step Invest
step Review

picture S_guide
kind guide
section The guide
headline Hotspots explain
tabs Basics | Details
selected 2
pane The mortgage / Choose an [amortization] of 20 years / to pay less.
popup Amortization | The time it takes to pay off a loan.

picture S_search
kind guide
section The guide
headline Search the guide
pane Search
search RRSP
result RRSP or TFSA?
result An RRSP at death

picture S_choice
kind guide
section The guide
headline Save as you go
pane Where should your figures be kept?
choice Hard disk | in your own folder | chosen
choice Don't save | try it
)";

} // namespace

TEST(PaintedWords, EveryGuidePictureExampleAndTipHasItsWordsInReadingOrder)
{
    Sources s;
    s.put("pictures.txt", kGuidePictures);
    s.put("examples.txt", kExamples);
    s.put("tips.txt", kTips);
    const ToolRun r = mediagen({QStringLiteral("guide"), s.content(), s.home()});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const struct
    {
        const char* picture;
        const char* words;
    } cases[] = {
        {"Images/p_cycle", "The planning cycle\nTake stock: What you own and owe.\n"
                           "Review: Every year.\n"},
        // A ladder is painted from the bottom up and read in its order.
        {"Images/p_ladder", "From steady to changeable\nSavings: Capital safe.\n"
                            "Shares: Wider swings.\nEach step up has paid more.\n"},
        {"Images/p_matrix", "What to do with a risk\nHow costly: Small loss, Large loss.\n"
                            "How often: Rarely, Often.\n"
                            "Rarely, Small loss: Keep it. Pay from savings.\n"
                            "Rarely, Large loss: Insure it. Transfer the loss.\n"
                            "Often, Small loss: Keep it. Plan for it.\n"
                            "Often, Large loss: Avoid it. Or make it rarer.\n"},
        // Figures as the picture shows them, the note's worked out.
        {"Images/p_bars", "One household's month\nFixed: $2,900.\nVariable: $1,600.\n"
                          "Fixed costs: 64% of spending.\n"},
        // The axis's marks, then each series at every mark.
        {"Images/p_lines", "Growth at 10%\nYears: 0, 5, 10.\nSaved once: $1,000, $1,611, $2,594.\n"
                           "Kept in cash: $1,000, $1,000, $1,000.\n"},
        {"Images/p_table", "Taxed now or later\nEarned: RRSP $1,000, TFSA $1,000.\n"
                           "Tax: RRSP $0, TFSA $400.\nYou keep: RRSP $1,000, TFSA $600.\n"},
        {"examples/ex_small", "A net worth statement\nSam lists what he owns.\nWhat he owns.\n"
                              "Savings: $8,500.\nHome: $520,000.\nTotal: $528,500.\n"
                              "98% of it is the home.\n"},
        // The card's own "Tip" and how to close it are the program's words.
        {"Images/t_card", "Pay the card in full\nThe interest-free days apply only when last "
                          "month's balance was paid in full.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.words(QLatin1String(c.picture)).toStdString(), c.words) << c.picture;
}

TEST(PaintedWords, EveryDemonstrationPictureHasItsWordsInReadingOrder)
{
    Sources s;
    s.put("pictures.txt", kSamplerPictures);
    s.put("disclaimer.txt", "Important\nIllustrations only.\nTalk to an adviser.\n");
    const ToolRun r = mediagen(
        {QStringLiteral("sampler"), s.content(), s.home(), QStringLiteral("--pictures-only")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const struct
    {
        const char* picture;
        const char* words;
    } cases[] = {
        {"S_title", "Varnelle\nPersonal financial planning for households.\n"},
        // The section's band, then the body; the note at the foot last.
        {"S_facts", "Meet Maya\nWelcome.\nFamily: Maya 34, Nora 4.\n"
                    "Take-home pay: $8,400 a month.\n"},
        {"S_check", "The goals checklist\nGoal setting.\n☑ An emergency fund.\n"
                    "☐ Retirement at 65.\nTwo goals for now.\n"},
        {"S_check2", "The goals checklist\nGoal setting.\n☑ An emergency fund.\n"
                     "☑ Retirement at 65.\nTwo goals for now.\n"},
        // Only the items shown so far.
        {"S_list", "Cover to consider\nInsurance.\nLife: if others rely on you.\n"},
        // Each figure after its column's heading; a table of two columns
        // reads its headings first.
        {"S_table", "Each goal\nGoal setting.\nEmergency fund: Amount $16,000, In 2 years.\n"
                    "Card: Amount $6,000, In 1 year.\nSaving: Amount $22,000.\n"},
        {"S_table2", "Short and long term\nGoal setting.\nWhen, Goal.\n"
                     "Within 3 years: Emergency fund.\nOver 10 years: Retirement.\n"},
        {"S_bars", "Against the budget\nCash management.\nFood: Last month $1,300, Budget $1,050.\n"
                   "Saving: Last month $900, Budget $2,203.\n"},
        {"S_line", "The emergency fund\nCash management.\n0, 12, 24.\n$0, $8,000, $16,000.\n"
                   "Goal: $16,000.\nMonths from now.\n"},
        {"S_pie", "Where it went\nCash management.\nHousing: $3,000, 75%.\nFood: $1,000, 25%.\n"},
        // A quotation keeps its own full stop.
        {"S_compare", "Turn a wish into a goal\nGoal setting.\nA wish: \"We'd like a house.\"\n"
                      "A goal: $100,000 in 5 years. That is $828 a month.\n"},
        {"S_statement", "Pick up where you left off\nThe guide.\nWelcome back.\n"
                        "Next time, Varnelle offers to take you back.\n"},
        // The big words begin a sentence that goes on in small ones.
        {"S_refund", "Your refund\nIncome tax.\n$300 refund for a $1,000 contribution.\n"},
        {"S_steps", "Three steps\nInvestments.\n1. Save.\n2. Invest.\n3. Review.\n"},
        // The pane's heading, its lines as one sentence with the hotspot's
        // word, the pop-up, and the tabs below.
        {"S_guide", "Hotspots explain\nThe guide.\nThe mortgage.\n"
                    "Choose an amortization of 20 years to pay less.\n"
                    "Amortization: The time it takes to pay off a loan.\nBasics, Details.\n"},
        {"S_search", "Search the guide\nThe guide.\nSearch.\nRRSP.\nRRSP or TFSA?\n"
                     "An RRSP at death.\n"},
        {"S_choice", "Save as you go\nThe guide.\nWhere should your figures be kept?\n"
                     "☑ Hard disk: in your own folder.\n☐ Don't save: try it.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.words(QStringLiteral("Sampler/") + QLatin1String(c.picture)).toStdString(),
                  c.words)
            << c.picture;
    EXPECT_EQ(s.words(QStringLiteral("program/disclaim")).toStdString(),
              "Important\nIllustrations only.\nTalk to an adviser.\n");
    // The window's background carries no words of a segment: none written.
    EXPECT_EQ(s.words(QStringLiteral("program/present")), QStringLiteral("<none>"));
}
