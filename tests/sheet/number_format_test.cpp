// The number-format renderer against the displayed texts of the spreadsheet
// program the formats come from.
#include "sheet/number_format.h"

#include <gtest/gtest.h>

using sheet::NumberFormat;
using sheet::Value;

namespace {

struct Case
{
    const char* code;
    Value value;
    const char* expected;
};

Value n(double d)
{
    return Value::number(d);
}

TEST(NumberFormat, RendersAsTheSpreadsheetDisplays)
{
    const Case cases[] = {
        // The formats the calculators use.
        {"$#,##0.00_);($#,##0.00)", n(1234.5), "$1,234.50 "},
        {"$#,##0.00_);($#,##0.00)", n(-1234.5), "($1,234.50)"},
        {"$#,##0.00_);($#,##0.00)", n(0), "$0.00 "},
        {"$#,##0.00_);($#,##0.00)", n(99999999.99), "$99,999,999.99 "},
        {"$#,##0.00_);($#,##0.00)", n(0.005), "$0.01 "},
        {"###0", n(1234.56), "1235"},
        {"###0", n(0), "0"},
        {"###0", n(-5.5), "-6"},
        {"#,##0", n(1234567), "1,234,567"},
        {"#,##0", n(999.5), "1,000"},
        {"#,##0", n(0.4), "0"},
        {"#,##0", n(-0.4), "-0"},
        {"#,##0", n(-1234), "-1,234"},
        {"0.00", n(3.14159), "3.14"},
        {"0.00", n(2.675), "2.68"},
        {"0.00", n(-0.001), "-0.00"},
        {"0.00", n(1e15), "1000000000000000.00"},
        {"0.0%", n(0.123), "12.3%"},
        {"0.0%", n(1), "100.0%"},
        {"0.00%", n(0.05), "5.00%"},
        {"0.00%", n(-0.0125), "-1.25%"},
        {"$#,##0;[Red]($#,##0)", n(1500), "$1,500"},
        {"$#,##0;[Red]($#,##0)", n(-1500), "($1,500)"},
        {"$#,##0;[Red]($#,##0)", n(0), "$0"},
        // General: at most 11 characters.
        {"General", n(1.0 / 3), "0.333333333"},
        {"General", n(1234.5), "1234.5"},
        {"General", n(-5), "-5"},
        {"General", n(123456789012.0), "1.23457E+11"},
        {"General", n(99999999999.0), "99999999999"},
        {"General", n(0.000001), "1E-06"},
        {"General", n(1e100), "1E+100"},
        {"", n(2.5), "2.5"},
        // Placeholders, grouping and scaling.
        {"#.##", n(5), "5."},
        {"#.##", n(0.5), ".5"},
        {"#", n(0), ""},
        {"0000", n(12), "0012"},
        {"000,000", n(5), "000,005"},
        {"???.??", n(1.5), "  1.5 "},
        {"#,##0,", n(1234567), "1,235"},
        {"0.0,,", n(1234567), "1.2"},
        {".00", n(12.5), "12.50"},
        {"#,##0.00", n(1234567.891), "1,234,567.89"},
        {"0%", n(0.5), "50%"},
        // Scientific.
        {"0.00E+00", n(12345), "1.23E+04"},
        {"0.00E+00", n(0.00012), "1.20E-04"},
        {"0.00E-00", n(12345), "1.23E04"},
        {"0.00E+00", n(9.999), "1.00E+01"},
        {"##0.0E+0", n(12345), "12.3E+3"},
        // Literals, quotes, escapes, blanks and fills.
        {"\"Total: \"0", n(5), "Total: 5"},
        {"0\" units\"", n(3), "3 units"},
        {"\\$0.0", n(5), "$5.0"},
        {"0_)", n(5), "5 "},
        {"_(0_)", n(5), " 5 "},
        {"*-0", n(5), "5"},
        {"[$€-407] #,##0.00", n(5), "€ 5.00"},
        {"$#,##0.00", n(-5), "-$5.00"},
        // Sections, conditions and hidden values.
        {";;;", n(5), ""},
        {"0;-0;\"zero\"", n(0), "zero"},
        {"0;(0)", n(-5), "(5)"},
        {"0;", n(-5), ""},
        {"[>=100]\"big\";\"small\"", n(150), "big"},
        {"[>=100]\"big\";\"small\"", n(50), "small"},
        {"[Blue][>=100]0;[Red][<100]0", n(50), "50"},
        {"[<0]\"minus \"0;0", n(-7), "minus 7"},
        // Texts and other values.
        {"@", Value::text("abc"), "abc"},
        {"\"Name: \"@", Value::text("Bob"), "Name: Bob"},
        {"0;0;0;\"t:\"@", Value::text("x"), "t:x"},
        {"0.00", Value::text("abc"), "abc"},
        {"0", Value::boolean(true), "TRUE"},
        {"0.00", Value::error(sheet::ErrorCode::Div0), "#DIV/0!"},
        {"0.00", Value(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::render(c.value, QString::fromUtf8(c.code)).toStdString(),
                  c.expected)
            << "format " << c.code << " value " << c.value.toText().toStdString();
    }
}

TEST(NumberFormat, ReportsColourAndFill)
{
    const struct
    {
        const char* code;
        double value;
        std::optional<uint32_t> colour;
    } cases[] = {
        {"$#,##0;[Red]($#,##0)", -1, 0xFF0000},
        {"$#,##0;[Red]($#,##0)", 1, std::nullopt},
        {"[Blue][>=100]0;[Red][<100]0", 150, 0x0000FF},
        {"[Color10]0", 1, 0x008000},
        {"[green]0", 1, 0x00FF00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat(c.code).format(Value::number(c.value)).colour, c.colour) << c.code;

    const auto filled = NumberFormat("$* #,##0").format(Value::number(1234));
    EXPECT_EQ(filled.text.toStdString(), "$1,234");
    EXPECT_EQ(filled.fillPosition, 1);
    EXPECT_EQ(filled.fillCharacter, QChar(u' '));
    EXPECT_EQ(NumberFormat("0").format(Value::number(1)).fillPosition, -1);

    // _x leaves one blank that a painter widens to the width of x, so that
    // positive amounts line up with the bracketed negative ones.
    const NumberFormat money("$#,##0.00_);($#,##0.00)");
    const auto positive = money.format(Value::number(5));
    EXPECT_EQ(positive.text.toStdString(), "$5.00 ");
    ASSERT_EQ(positive.blanks.size(), 1u);
    EXPECT_EQ(positive.blanks[0].position, 5);
    EXPECT_EQ(positive.blanks[0].widthOf, QChar(u')'));
    EXPECT_TRUE(money.format(Value::number(-5)).blanks.empty());
    const auto text = NumberFormat("_(@_)").format(Value::text("ab"));
    EXPECT_EQ(text.text.toStdString(), " ab ");
    ASSERT_EQ(text.blanks.size(), 2u);
    EXPECT_EQ(text.blanks[1].position, 3);
}

} // namespace
