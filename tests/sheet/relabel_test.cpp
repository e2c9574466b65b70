// A workbook takes the labels of another language's copy of its template
// and keeps what its user typed: figures, ticks and texts of the user's own.
#include "sheet/relabel.h"
#include "sheet/sheet.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>
#include <memory>

using sheet::Value;
using sheet::Workbook;

namespace {

struct Labels
{
    const char* heading;
    const char* item;
    const char* total; // a text formula
    const char* format;
    const char* box;
};

const Labels kEnglish = {"Net worth", "Savings", "=\"Total: \"&B3", "\"Your figure\"", "Goal"};
const Labels kFrench = {"Valeur nette", "Épargne", "=\"Total : \"&B3", "\"Votre chiffre\"",
                        "Objectif"};

// A one-sheet template: a heading, an item with its input cell B3, a
// default figure in B4, a text made by a formula, a format with words,
// and a check box linked to C3.
std::unique_ptr<Workbook> makeTemplate(const Labels& l)
{
    auto wb = std::make_unique<Workbook>();
    wb->addSheet(QStringLiteral("Net Worth"));
    wb->setValue(1, 1, 1, Value::text(QString::fromUtf8(l.heading)));
    wb->setValue(1, 3, 1, Value::text(QString::fromUtf8(l.item)));
    wb->setValue(1, 4, 2, Value::number(5));
    wb->setFormula(1, 5, 1, QString::fromUtf8(l.total));
    sheet::CellStyle words;
    words.numberFormat = QString::fromUtf8(l.format);
    wb->sheet(1).setStyle(1, 2, words);
    sheet::CheckBox box;
    box.id = 2;
    box.caption = QString::fromUtf8(l.box);
    box.linkedCell = {3, 3};
    wb->sheet(1).addCheckBox(box);
    return wb;
}

struct Relabel : ::testing::Test
{
    std::unique_ptr<Workbook> english = makeTemplate(kEnglish);
    std::unique_ptr<Workbook> french = makeTemplate(kFrench);
    // The user's workbook: the English template with figures typed in, a
    // tick and a heading of the user's own in A6.
    std::unique_ptr<Workbook> user = makeTemplate(kEnglish);

    void SetUp() override
    {
        user->setValue(1, 3, 2, Value::number(1500));
        user->setValue(1, 3, 3, Value::number(1));
        user->setValue(1, 6, 1, Value::text(QStringLiteral("My cottage")));
    }
    int to(const Workbook& target)
    {
        return sheet::relabel(*user, target, {english.get(), french.get()});
    }
    QString text(int row, int column) const { return user->sheet(1).value(row, column).toText(); }
};

} // namespace

TEST_F(Relabel, TheLabelsChangeLanguageAndTheFiguresStay)
{
    EXPECT_GT(to(*french), 0);
    EXPECT_EQ(text(1, 1), QStringLiteral("Valeur nette"));
    EXPECT_EQ(text(3, 1), QStringLiteral("Épargne"));
    EXPECT_EQ(text(5, 1), QStringLiteral("Total : 1500"));
    EXPECT_EQ(user->sheet(1).style(1, 2).numberFormat, QStringLiteral("\"Votre chiffre\""));
    EXPECT_EQ(user->sheet(1).checkBox(2)->caption, QStringLiteral("Objectif"));
    // What the user gave stays: figures, the tick, the user's own text, and
    // the template's default figure, which is the same in both languages.
    EXPECT_EQ(user->sheet(1).value(3, 2), Value::number(1500));
    EXPECT_EQ(user->sheet(1).value(3, 3), Value::number(1));
    EXPECT_EQ(text(6, 1), QStringLiteral("My cottage"));
    EXPECT_EQ(user->sheet(1).value(4, 2), Value::number(5));

    // And back, as a user who saved in French and opens in English.
    EXPECT_GT(to(*english), 0);
    EXPECT_EQ(text(1, 1), QStringLiteral("Net worth"));
    EXPECT_EQ(text(5, 1), QStringLiteral("Total: 1500"));
    EXPECT_EQ(user->sheet(1).checkBox(2)->caption, QStringLiteral("Goal"));
    EXPECT_EQ(user->sheet(1).value(3, 2), Value::number(1500));
    EXPECT_EQ(text(6, 1), QStringLiteral("My cottage"));
    // Once in the language, nothing more changes.
    EXPECT_EQ(to(*english), 0);
}

TEST_F(Relabel, ALabelTheUserRewroteIsTheUsers)
{
    user->setValue(1, 3, 1, Value::text(QStringLiteral("Savings at the credit union")));
    user->setValue(1, 4, 2, Value::number(7));
    to(*french);
    EXPECT_EQ(text(3, 1), QStringLiteral("Savings at the credit union"));
    EXPECT_EQ(user->sheet(1).value(4, 2), Value::number(7));
    EXPECT_EQ(text(1, 1), QStringLiteral("Valeur nette"));
}

TEST_F(Relabel, SheetsTheTargetLacksAreLeftAlone)
{
    user->addSheet(QStringLiteral("Extra"));
    user->setValue(2, 1, 1, Value::text(QStringLiteral("Net worth")));
    to(*french);
    EXPECT_EQ(user->sheet(2).value(1, 1).toText(), QStringLiteral("Net worth"));
    EXPECT_EQ(text(1, 1), QStringLiteral("Valeur nette"));
}
