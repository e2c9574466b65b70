// Figures on pictures: numbers and formulas worked out by the workbook
// engine, named assumptions, and the number formats they are shown in.
#include "figures.h"

#include <gtest/gtest.h>

using namespace mediagen;

TEST(Figures, FormulasAndNamedAssumptionsGiveTheArithmetic)
{
    Figures f;
    QString error;
    ASSERT_TRUE(f.let(QStringLiteral("loan"), QStringLiteral("400000"), &error))
        << qPrintable(error);
    // The monthly rate of 5% compounded half-yearly; '=' may be left out.
    ASSERT_TRUE(f.let(QStringLiteral("mr"), QStringLiteral("(1 + 0.05/2)^(1/6) - 1"), &error))
        << qPrintable(error);
    double v = 0;
    ASSERT_TRUE(f.value(QStringLiteral("=PMT({mr}, 300, -{loan})"), &v, &error))
        << qPrintable(error);
    EXPECT_NEAR(v, 2326.42, 0.005);
    EXPECT_EQ(formatFigure(v, QStringLiteral("$#,##0")), QStringLiteral("$2,326"));
    // A name alone is a formula too.
    ASSERT_TRUE(f.value(QStringLiteral("{loan}"), &v, &error));
    EXPECT_EQ(v, 400000);
    // Plain numbers and percentages.
    ASSERT_TRUE(f.value(QStringLiteral("19.99%"), &v, &error));
    EXPECT_NEAR(v, 0.1999, 1e-12);
    EXPECT_TRUE(f.isFigure(QStringLiteral("-144000")));
    EXPECT_FALSE(f.isFigure(QStringLiteral("2 years")));
    EXPECT_FALSE(f.value(QStringLiteral("2 years"), &v, &error));
}

TEST(Figures, UnknownNamesAndBadFormulasAreReported)
{
    Figures f;
    QString error;
    double v = 0;
    EXPECT_FALSE(f.value(QStringLiteral("=PMT({rate}, 12, -1000)"), &v, &error));
    EXPECT_EQ(error, QStringLiteral("=PMT({rate}, 12, -1000): unknown name {rate}"));
    error.clear();
    EXPECT_FALSE(f.let(QStringLiteral("x"), QStringLiteral("1/0"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("let x: "))) << qPrintable(error);
    EXPECT_FALSE(f.value(QStringLiteral("=NOSUCH(1)"), &v, &error));
}
