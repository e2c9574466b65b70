// The formula rules: precedence, conversions, errors, short-circuit IF,
// ranges, functions, and the financial functions against published values.
#include "sheet/workbook.h"

#include <cmath>
#include <gtest/gtest.h>

using sheet::ErrorCode;
using sheet::Value;
using sheet::Workbook;

namespace {

// A small workbook the formulas read: Data!A1:A6 holds 10, "20", TRUE,
// empty, 5, "abc"; Data!B1:B3 holds "apple", "Banana", "cherry";
// 'Loan Calc'!B4 holds 1000.
struct FormulaFixture : ::testing::Test
{
    // Google Test builds a new fixture object for each test, so cells that one test overwrites do
    // not reach the next.
    Workbook wb;
    void SetUp() override
    {
        // The order of these calls fixes the sheet numbers used below: Data is 1 and Loan Calc is
        // 2.
        wb.addSheet("Data");
        wb.addSheet("Loan Calc");
        // The arguments are sheet, row and column, so (1, 2, 1) is A2 and (1, 1, 2) is B1.
        wb.setValue(1, 1, 1, Value::number(10));
        wb.setValue(1, 2, 1, Value::text("20"));
        wb.setValue(1, 3, 1, Value::boolean(true));
        // Row 4 is skipped to keep A4 empty. COUNTA(A1:A6) giving 5 and COUNTIF(A1:A6,"") giving 1
        // both rest on that gap.
        wb.setValue(1, 5, 1, Value::number(5));
        wb.setValue(1, 6, 1, Value::text("abc"));
        wb.setValue(1, 1, 2, Value::text("apple"));
        wb.setValue(1, 2, 2, Value::text("Banana"));
        wb.setValue(1, 3, 2, Value::text("cherry"));
        // C1:C3 holds 1, 2, 3 in rising order, which the approximate lookups need. Column D stays
        // empty and serves as the blank operand.
        wb.setValue(1, 1, 3, Value::number(1));
        wb.setValue(1, 2, 3, Value::number(2));
        wb.setValue(1, 3, 3, Value::number(3));
        wb.setValue(2, 4, 2, Value::number(1000));
    }
    Value eval(const char* f)
    {
        QString error;
        // Evaluates as if the formula stood in row 10, column 10 of Data, so references without a
        // sheet name read Data. The position also matters for =A1:A6 used as a single value: row
        // 10 lies outside the range, no cell can be picked, and the result is #VALUE!.
        Value v = wb.evaluate(QString::fromUtf8(f), 1, 10, 10, &error);
        // The error text is about formulas that could not be evaluated at all. A formula such as
        // =1/0 leaves it empty and returns an error value instead.
        EXPECT_TRUE(error.isEmpty()) << f << ": " << error.toStdString();
        return v;
    }
};

struct Case
{
    const char* formula;
    Value expected;
};

Value num(double d)
{
    return Value::number(d);
}
Value txt(const char* s)
{
    return Value::text(QString::fromUtf8(s));
}
Value err(ErrorCode e)
{
    return Value::error(e);
}
Value boolean(bool b)
{
    return Value::boolean(b);
}

void expectValue(const Value& got, const Value& want, const char* formula)
{
    // The tolerance is relative for large numbers and absolute for small ones: 1e-6 when 1000 is
    // expected, 1e-9 when 0.5 is.
    if (want.isNumber() && got.isNumber()) {
        EXPECT_NEAR(got.asNumber(), want.asNumber(),
                    1e-9 * std::max(1.0, std::fabs(want.asNumber())))
            << formula;
    } else {
        EXPECT_EQ(got.toText().toStdString(), want.toText().toStdString()) << formula;
        // The type is checked as well because the text "2" and the number 2 read the same once
        // turned into text.
        EXPECT_EQ(got.type(), want.type()) << formula;
    }
}

TEST_F(FormulaFixture, OperatorsConversionsAndErrors)
{
    // Some results traced: =-2^2 is (-2)^2 = 4, =2^3^2 is 8^2 = 64, and =4^50% is 4^0.5 = 2. In
    // =1+2&3 the addition comes first, and 3 joined to 3 gives the text "33". Across types a
    // number sorts below a text and a text below a boolean, whatever they hold, hence 1<"1" and
    // "z"<TRUE. The sum 0.1+0.2 must equal 0.3 although the binary values differ in the last bits.
    const Case cases[] = {
        // Precedence: unary minus above ^, ^ left to right, % above ^.
        {"=-2^2", num(4)},
        {"=2^3^2", num(64)},
        {"=2^-1", num(0.5)},
        {"=-2^0.5", err(ErrorCode::Num)}, // (-2)^0.5, not -(2^0.5)
        {"=1+2*3", num(7)},
        {"=(1+2)*3", num(9)},
        {"=10-4-3", num(3)},
        {"=2*50%", num(1)},
        {"=4^50%", num(2)},
        {"=1+2&3", txt("33")},
        {"=1+2=3", boolean(true)},
        {"=\"a\"&1+1", txt("a2")},
        {"=--3", num(3)},
        // Conversions.
        {"=\"3\"+1", num(4)},
        {"=\" 3 \"*2", num(6)},
        {"=\"$1,000\"+0", num(1000)},
        {"=\"50%\"+0", num(0.5)},
        {"=TRUE+1", num(2)},
        {"=\"abc\"+1", err(ErrorCode::Value)},
        {"=1/3&\"\"", txt("0.333333333333333")},
        {"=1E20&\"\"", txt("1E+20")},
        {"=TRUE&\"\"", txt("TRUE")},
        {"=D1+1", num(1)},
        {"=D1&\"x\"", txt("x")},
        // Comparisons: booleans, texts without regard to case, mixed types.
        {"=\"ABC\"=\"abc\"", boolean(true)},
        {"=\"a\"<\"B\"", boolean(true)},
        {"=1<\"1\"", boolean(true)},
        {"=\"z\"<TRUE", boolean(true)},
        {"=D1=0", boolean(true)},
        {"=D1=\"\"", boolean(true)},
        {"=0.1+0.2=0.3", boolean(true)},
        {"=2<>2", boolean(false)},
        {"=3>=3", boolean(true)},
        // Errors propagate, the leftmost first.
        {"=1/0", err(ErrorCode::Div0)},
        {"=1/0+\"a\"*1", err(ErrorCode::Div0)},
        {"=#N/A&\"x\"", err(ErrorCode::NA)},
        {"=-#REF!", err(ErrorCode::Ref)},
        {"=nosuchname+1", err(ErrorCode::Name)},
        {"=NOSUCHFUNCTION(1)", err(ErrorCode::Name)},
        {"=Missing!A1", err(ErrorCode::Ref)},
        {"=0^0", err(ErrorCode::Num)},
        {"=0^-1", err(ErrorCode::Div0)},
        {"=(-8)^(1/3)", err(ErrorCode::Num)},
        {"=1E308*10", err(ErrorCode::Num)},
        // References, sheets and implicit intersection of a range.
        {"=A1*2", num(20)},
        {"=$A$1+Data!A5", num(15)},
        {"='Loan Calc'!B4/10", num(100)},
        {"='loan calc'!$B$4", num(1000)},
        {"=A1:A6", err(ErrorCode::Value)},
    };
    // expectValue() uses only EXPECT checks, so one run reports every formula that is wrong, with
    // its text.
    for (const Case& c : cases)
        expectValue(eval(c.formula), c.expected, c.formula);
}

// Several cases carry a 1/0 in a place that must not be evaluated, as in the untaken branch of IF
// or the third choice of CHOOSE; evaluating arguments up front would turn these into #DIV/0!.
// Others fix the direction of rounding: INT goes down, so -3.5 gives -4, and MOD takes the sign of
// the divisor, so MOD(-3,2) is 1 and MOD(3,-2) is -1.
TEST_F(FormulaFixture, Functions)
{
    // SUM(A1:A6) is 10 + 5 = 15, because the text "20" and TRUE are skipped in cells; typed as
    // arguments, "5" and TRUE add 5 and 1 to make 21. COUNTIF with the number 20 does match the
    // text "20" in A2, while ">6" finds only the 10. In SUMIF(B1:B3,"<>apple",C1) the single cell
    // C1 is stretched to the shape of B1:B3, so C2 + C3 = 5. Without its last argument VLOOKUP
    // takes the largest key not above the one sought: 2.5 finds 2, and 0 finds nothing.
    const Case cases[] = {
        // Ranges in aggregates skip texts and booleans; typed ones count.
        {"=SUM(A1:A6)", num(15)},
        {"=SUM(A1:A6,\"5\",TRUE)", num(21)},
        {"=SUM(A1,A2)", num(10)},
        {"=SUM(\"x\")", err(ErrorCode::Value)},
        {"=AVERAGE(A1:A6)", num(7.5)},
        {"=AVERAGE(D1:D9)", err(ErrorCode::Div0)},
        {"=MIN(A1:A6)", num(5)},
        {"=MAX(A1:A6,12)", num(12)},
        {"=MAX(D1:D3)", num(0)},
        {"=COUNT(A1:A6)", num(2)},
        {"=COUNT(1,\"2\",\"x\",TRUE)", num(3)},
        {"=COUNTA(A1:A6)", num(5)},
        {"=COUNTIF(A1:A6,\">6\")", num(1)},
        {"=COUNTIF(B1:B3,\"b*\")", num(1)},
        {"=COUNTIF(B1:B3,\"?????\")", num(1)},
        {"=COUNTIF(A1:A6,\"\")", num(1)},
        {"=COUNTIF(A1:A6,\"<>\")", num(5)},
        {"=COUNTIF(A1:A6,20)", num(1)},
        {"=COUNTIF(C1:C3,\"<=2\")", num(2)},
        {"=SUMIF(C1:C3,\">1\")", num(5)},
        {"=SUMIF(B1:B3,\"apple\",C1:C3)", num(1)},
        {"=SUMIF(B1:B3,\"<>apple\",C1)", num(5)},
        {"=SUM(A1:A6,1/0)", err(ErrorCode::Div0)},
        // IF evaluates only the branch taken.
        {"=IF(TRUE,1,1/0)", num(1)},
        {"=IF(FALSE,1/0,2)", num(2)},
        {"=IF(FALSE,1)", boolean(false)},
        {"=IF(\"x\",1,2)", err(ErrorCode::Value)},
        {"=IF(0,1,2)", num(2)},
        {"=IFERROR(1/0,7)", num(7)},
        {"=IFERROR(3,1/0)", num(3)},
        {"=AND(TRUE,1,A1)", boolean(true)},
        {"=AND(TRUE,0)", boolean(false)},
        {"=OR(FALSE,C1:C3)", boolean(true)},
        {"=AND(B1:B3)", err(ErrorCode::Value)},
        {"=NOT(0)", boolean(true)},
        {"=TRUE()", boolean(true)},
        {"=FALSE()", boolean(false)},
        // Rounding works on the decimal digits.
        {"=ROUND(2.675,2)", num(2.68)},
        {"=ROUND(-2.5,0)", num(-3)},
        {"=ROUND(1234.5,-2)", num(1200)},
        {"=ROUNDUP(3.141,2)", num(3.15)},
        {"=ROUNDUP(-3.141,2)", num(-3.15)},
        {"=ROUNDDOWN(3.149,2)", num(3.14)},
        {"=ROUNDDOWN(-3.149,0)", num(-3)},
        {"=INT(-3.5)", num(-4)},
        {"=ABS(-2)", num(2)},
        {"=MOD(-3,2)", num(1)},
        {"=MOD(3,-2)", num(-1)},
        {"=MOD(1,0)", err(ErrorCode::Div0)},
        {"=SQRT(16)", num(4)},
        {"=SQRT(-1)", err(ErrorCode::Num)},
        {"=POWER(2,10)", num(1024)},
        // Text.
        {"=CONCATENATE(\"a\",1,TRUE)", txt("a1TRUE")},
        {"=LEFT(\"Varnelle\",4)", txt("Varn")},
        {"=LEFT(\"abc\")", txt("a")},
        {"=RIGHT(\"abc\",2)", txt("bc")},
        {"=MID(\"abcdef\",3,2)", txt("cd")},
        {"=MID(\"abc\",5,2)", txt("")},
        {"=MID(\"abc\",0,2)", err(ErrorCode::Value)},
        {"=LEN(\"héllo\")", num(5)},
        {"=LEN(12.5)", num(4)},
        {"=TEXT(1234.5,\"$#,##0.00\")", txt("$1,234.50")},
        {"=TEXT(0.125,\"0.0%\")", txt("12.5%")},
        {"=VALUE(\"1,234.5\")", num(1234.5)},
        {"=VALUE(\"x\")", err(ErrorCode::Value)},
        // Information.
        {"=ISBLANK(D1)", boolean(true)},
        {"=ISBLANK(A1)", boolean(false)},
        {"=ISNUMBER(A2)", boolean(false)},
        {"=ISNUMBER(A1)", boolean(true)},
        {"=ISERROR(1/0)", boolean(true)},
        // Lookups.
        {"=VLOOKUP(\"banana\",B1:C3,2,FALSE)", num(2)},
        {"=VLOOKUP(\"b*\",B1:C3,2,FALSE)", num(2)},
        {"=VLOOKUP(\"zz\",B1:C3,2,FALSE)", err(ErrorCode::NA)},
        {"=VLOOKUP(2.5,C1:C3,1)", num(2)},
        {"=VLOOKUP(0,C1:C3,1)", err(ErrorCode::NA)},
        {"=VLOOKUP(1,C1:C3,2)", err(ErrorCode::Ref)},
        {"=MATCH(3,C1:C3,0)", num(3)},
        {"=MATCH(2.2,C1:C3)", num(2)},
        {"=MATCH(\"CHERRY\",B1:B3,0)", num(3)},
        {"=INDEX(B1:C3,2,2)", num(2)},
        {"=INDEX(C1:C3,3)", num(3)},
        {"=INDEX(C1:C3,4)", err(ErrorCode::Ref)},
        {"=CHOOSE(2,\"a\",\"b\",1/0)", txt("b")},
        {"=CHOOSE(4,1,2,3)", err(ErrorCode::Value)},
    };
    for (const Case& c : cases)
        expectValue(eval(c.formula), c.expected, c.formula);
}

// Published reference values of the spreadsheet's own documentation.
TEST_F(FormulaFixture, FinancialFunctionsMatchReferenceValues)
{
    // Each case has its own tolerance because the expected values are rounded, many to cents,
    // which the 1e-9 of expectValue() would reject. Money paid out is negative. A last argument of
    // 1 puts payments at the start of the period: 1037.03 / (1 + 0.08/12) = 1030.16. A rate of 0
    // needs a path of its own, as the usual formula would divide by zero; there the payment is
    // simply 1000 / 10.
    const struct
    {
        const char* formula;
        double expected;
        double tolerance;
    } cases[] = {
        {"=PMT(0.08/12,10,10000)", -1037.03, 0.005},
        {"=PMT(0.08/12,10,10000,0,1)", -1030.16, 0.005},
        {"=PMT(0.06/12,18*12,0,50000)", -129.08, 0.005},
        {"=PMT(0,10,1000)", -100, 1e-9},
        {"=PV(0.08/12,12*20,500,,0)", -59777.15, 0.005},
        {"=FV(0.06/12,10,-200,-500,1)", 2581.40, 0.005},
        {"=FV(0.12/12,12,-1000)", 12682.50, 0.005},
        {"=FV(0.11/12,35,-2000,,1)", 82846.25, 0.005},
        {"=NPER(0.12/12,-100,-1000,10000,1)", 59.6738657, 1e-6},
        {"=NPER(0.12/12,-100,-1000,10000)", 60.0821229, 1e-6},
        {"=NPER(0.12/12,-100,-1000)", -9.57859404, 1e-6},
        {"=RATE(4*12,-200,8000)", 0.00770147, 1e-7},
        {"=RATE(4*12,-200,8000)*12", 0.09241767, 1e-7},
        {"=IPMT(0.1/12,1,3*12,8000)", -66.67, 0.005},
        {"=IPMT(0.1,3,3,8000)", -292.45, 0.005},
        {"=PPMT(0.1/12,1,2*12,2000)", -75.62, 0.005},
        {"=PPMT(0.08,10,10,200000)", -27598.05, 0.005},
        {"=NPV(0.1,-10000,3000,4200,6800)", 1188.44, 0.005},
    };
    // E1:E5 is the income for the two NPV checks after the loop.
    wb.setValue(1, 1, 5, Value::number(8000));
    wb.setValue(1, 2, 5, Value::number(9200));
    wb.setValue(1, 3, 5, Value::number(10000));
    wb.setValue(1, 4, 5, Value::number(12000));
    wb.setValue(1, 5, 5, Value::number(14500));
    for (const auto& c : cases) {
        const Value v = eval(c.formula);
        // An ASSERT, so the test ends here before asNumber() is asked for a value that is not a
        // number.
        ASSERT_TRUE(v.isNumber()) << c.formula << " gave " << v.toText().toStdString();
        EXPECT_NEAR(v.asNumber(), c.expected, c.tolerance) << c.formula;
    }
    // NPV of an investment of 40,000 paid at the start.
    EXPECT_NEAR(eval("=NPV(8%,E1:E5)-40000").asNumber(), 1922.06, 0.005);
    // The extra -9000 falls in the sixth period: 9000 / 1.08^6 is 5671.53, and 1922.06 - 5671.53 =
    // -3749.47.
    EXPECT_NEAR(eval("=NPV(8%,E1:E5,-9000)-40000").asNumber(), -3749.47, 0.005);

    // IRR of -70,000 followed by four and five years of returns.
    const double flows[] = {-70000, 12000, 15000, 18000, 21000, 26000};
    // The flows go down column F, rows 1 to 6, with the outlay in F1.
    for (int i = 0; i < 6; ++i)
        wb.setValue(1, i + 1, 6, Value::number(flows[i]));
    // Four years return 66000 of the 70000 paid, so the rate is negative. The fifth year brings
    // the total to 92000 and the rate above zero.
    EXPECT_NEAR(eval("=IRR(F1:F5)").asNumber(), -0.021245, 1e-6);
    EXPECT_NEAR(eval("=IRR(F1:F6)").asNumber(), 0.086631, 1e-6);
    // Only 27000 comes back here, so the rate lies far below zero, and the second argument gives
    // the search a negative starting point.
    EXPECT_NEAR(eval("=IRR(F1:F3,-10%)").asNumber(), -0.443507, 1e-6);

    // Inputs without an answer.
    EXPECT_EQ(eval("=IRR(C1:C3)"), Value::error(ErrorCode::Num));
    // With nothing paid, a debt of 1000 at 10% only grows, so no number of periods settles it. In
    // the next checks, period 0 lies before the first one, and a loan over 0 periods has no
    // payment.
    EXPECT_EQ(eval("=NPER(0.1,0,1000)"), Value::error(ErrorCode::Num));
    EXPECT_EQ(eval("=IPMT(0.1,0,3,8000)"), Value::error(ErrorCode::Num));
    EXPECT_EQ(eval("=PMT(0.1,0,1000)"), Value::error(ErrorCode::Num));
    EXPECT_EQ(eval("=PMT(\"x\",10,1000)"), Value::error(ErrorCode::Value));
}

TEST_F(FormulaFixture, ArrayConstants)
{
    // The IRR cases repeat the flows of column F, so cells and constants must lead to the same
    // rates. NPV discounts its first item by one period already: -10000/1.1 + 3000/1.21 +
    // 4200/1.331 + 6800/1.4641 = 1188.44. In COUNT({1,"a";TRUE,4}) only 1 and 4 are numbers, which
    // gives 2, and ={5,6}+1 uses the 5 alone.
    const Case cases[] = {
        // The cash flows of an investment written into the formula.
        {"=IRR({-70000,12000,15000,18000,21000,26000})", num(0.0866309480365316)},
        {"=IRR({-70000,12000,15000,18000,21000})", num(-0.0212448482)},
        {"=NPV(0.1,{-10000,3000,4200,6800})", num(1188.4434123352)},
        {"=SUM({1,2;3,4})", num(10)},
        {"=SUM({1,2,3},Data!C1:C3)", num(12)},
        // Inside an array, as in a range, only numbers count for a sum;
        // COUNTA counts every item.
        {"=SUM({1,\"2\",TRUE})", num(1)},
        {"=COUNT({1,\"a\";TRUE,4})", num(2)},
        {"=COUNTA({1,\"a\";TRUE,4})", num(4)},
        {"=AVERAGE({2,4;6,8})", num(5)},
        {"=MAX({-1.5,+2e1,.5})", num(20)},
        {"=AND({TRUE,1})", boolean(true)},
        {"=OR({FALSE,0})", boolean(false)},
        {"=SUM({1,#N/A})", err(ErrorCode::NA)},
        // Where one value is wanted, the first item stands for the array.
        {"={5,6}+1", num(6)},
        {"={\"a\",\"b\"}&\"!\"", txt("a!")},
        {"=SUM( { 1 , 2 ; 3 , 4 } )", num(10)},
    };
    for (const Case& c : cases)
        expectValue(eval(c.formula), c.expected, c.formula);
    // These must be refused when the formula is entered, not turned into an error value: rows of
    // unequal length, cells, calls or sums as items, nested arrays, and items left out.
    const char* bad[] = {"={1,2;3}", "={1;2,3}", "={A1,2}", "={1,{2}}", "={}",  "={1,2",
                         "={1,,2}",  "={-}",     "={1+2}",  "={SUM(1)}", "={1;}"};
    for (const char* f : bad) {
        QString error;
        EXPECT_FALSE(wb.setFormula(1, 1, 1, QString::fromLatin1(f), &error)) << f;
        EXPECT_FALSE(error.isEmpty()) << f;
    }
    QString error;
    wb.setFormula(1, 1, 1, QStringLiteral("={1,2;3}"), &error);
    // The wording is compared whole, so a change to either message has to be made here too. The
    // two texts also show that the causes are told apart.
    EXPECT_EQ(error, QStringLiteral("the rows of an array constant must be equally long"));
    wb.setFormula(1, 1, 1, QStringLiteral("={A1,2}"), &error);
    EXPECT_EQ(error,
              QStringLiteral("an array constant holds only numbers, texts, TRUE, FALSE and errors"));
}

TEST(FormulaParse, RejectsMalformedFormulas)
{
    Workbook wb;
    wb.addSheet("S");
    // A known function with the wrong number of arguments, such as PMT(1) or IF with four, is
    // refused on entry. An unknown function name is not: it is accepted and evaluates to #NAME?.
    const char* bad[] = {"=",        "=1+",     "=(1",         "=SUM(1", "=\"abc",
                         "=1 2",     "=PMT(1)", "=ROUND(1)",   "=A1:",   "='S'",
                         "=#BOGUS!", "=1)",     "=IF(1,2,3,4)"};
    for (const char* f : bad) {
        QString error;
        EXPECT_FALSE(wb.setFormula(1, 1, 1, QString::fromLatin1(f), &error)) << f;
        EXPECT_FALSE(error.isEmpty()) << f;
        // The sheet starts out empty, so a missing cell shows that the refused formula left
        // nothing behind.
        EXPECT_EQ(wb.sheet(1).cell(1, 1), nullptr) << f;
    }
    // Deep nesting is refused, not followed into a stack overflow.
    QString deep = "=" + QString(5000, '(') + "1" + QString(5000, ')');
    EXPECT_FALSE(wb.setFormula(1, 1, 1, deep));
    QString chain = "=1" + QString("+1").repeated(3000);
    // A chain has no brackets but is deep all the same: it groups to the left, so each +1 puts the
    // tree before it one level further down, 3000 levels in all.
    EXPECT_FALSE(wb.setFormula(1, 1, 1, chain));
    EXPECT_TRUE(wb.setFormula(1, 1, 1, "=1" + QString("+1").repeated(150)));
    // 1 and 150 further ones make 151. The chain shows that the depth limit leaves room for long
    // ordinary sums, and that the cell is calculated as soon as the formula is set.
    EXPECT_EQ(wb.sheet(1).value(1, 1), Value::number(151));
}

} // namespace
