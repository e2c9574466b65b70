// Numbers shown in the French Canadian style: blanks between thousands, a
// decimal comma, the dollar sign after the amount and a percent sign apart,
// with the format's fills and blanks kept in their places; the values, the
// English style and the text functions stay as they are.
#include "sheet/number_format.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

using sheet::FormattedText;
using sheet::NumberFormat;
using sheet::NumberStyle;
using sheet::Value;

namespace {

const QString kMoney = QStringLiteral("$#,##0.00_);($#,##0.00)");

QString french(double v, const QString& code)
{
    return NumberFormat(code).format(Value::number(v), NumberStyle::FrenchCanadian).text;
}

struct StyleGuard
{
    ~StyleGuard() { sheet::setNumberStyle(NumberStyle::English); }
};

} // namespace

TEST(FrenchNumbers, EachFormatShowsItsNumbersInTheFrenchCanadianStyle)
{
    const struct
    {
        double value;
        const char* code;
        QString expected;
    } cases[] = {
        // The blank at the end stands for the ")" of negative amounts.
        {1234.56, "$#,##0.00_);($#,##0.00)", QStringLiteral("1\u00a0234,56\u00a0$ ")},
        {-1234.56, "$#,##0.00_);($#,##0.00)", QStringLiteral("(1\u00a0234,56\u00a0$)")},
        {-5, "$#,##0;-$#,##0", QStringLiteral("-5\u00a0$")},
        {0.05, "0.00%", QStringLiteral("5,00\u00a0%")},
        {0.125, "0.0%", QStringLiteral("12,5\u00a0%")},
        {1234567, "#,##0", QStringLiteral("1\u00a0234\u00a0567")},
        {999, "#,##0", QStringLiteral("999")},
        {1234.5, "General", QStringLiteral("1234,5")},
        {1.5e12, "0.00E+00", QStringLiteral("1,50E+12")},
        // Words of the format are left alone, only the number changes.
        {3.5, "0.0\" years\"", QStringLiteral("3,5 years")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(french(c.value, QString::fromLatin1(c.code)), c.expected) << c.code;
}

TEST(FrenchNumbers, FillsAndBlanksFollowTheCharactersTheyStoodBy)
{
    // "$" moves behind the amount: the blank for ")" is still last, and the
    // fill still stands between the sign and the digits of "-* #,##0".
    const FormattedText money =
        NumberFormat(kMoney).format(Value::number(1234.56), NumberStyle::FrenchCanadian);
    ASSERT_EQ(money.blanks.size(), 1U);
    EXPECT_EQ(money.blanks[0].position, money.text.size() - 1);
    EXPECT_EQ(money.blanks[0].widthOf, QChar(u')'));

    const FormattedText filled = NumberFormat(QStringLiteral("-* #,##0"))
                                     .format(Value::number(12345), NumberStyle::FrenchCanadian);
    EXPECT_EQ(filled.text, QStringLiteral("-12\u00a0345"));
    EXPECT_EQ(filled.fillPosition, 1);
}

TEST(FrenchNumbers, TheEnglishStyleTextsAndFunctionsStayAsTheyAre)
{
    StyleGuard guard;
    sheet::setNumberStyle(NumberStyle::FrenchCanadian);
    // The display style applies to format() without a style given.
    EXPECT_EQ(NumberFormat(kMoney).format(Value::number(1234.56)).text,
              QStringLiteral("1\u00a0234,56\u00a0$ "));
    // Texts are not numbers.
    EXPECT_EQ(NumberFormat(kMoney).format(Value::text(QStringLiteral("1,234.5"))).text,
              QStringLiteral("1,234.5"));
    // TEXT() makes a stored value: English, whatever the display shows.
    sheet::Workbook wb;
    wb.addSheet();
    EXPECT_EQ(wb.evaluate(QStringLiteral("=TEXT(1234.5,\"#,##0.00\")")).asText(),
              QStringLiteral("1,234.50"));
    EXPECT_EQ(NumberFormat(kMoney).format(Value::number(1234.56), NumberStyle::English).text,
              QStringLiteral("$1,234.56 "));
}
