// Recalculation through the dependency graph: an edit reaches exactly its
// dependents, in order; cycles give an error value instead of a hang.
#include "sheet/workbook.h"

#include <gtest/gtest.h>

using sheet::CellRange;
using sheet::ErrorCode;
using sheet::Value;
using sheet::Workbook;

namespace {

struct RecalcFixture : ::testing::Test
{
    Workbook wb;
    void SetUp() override
    {
        wb.addSheet("One");
        wb.addSheet("Two");
    }
    void formula(int sheet, const char* cell, const char* f)
    {
        auto a = sheet::parseCellName(QString::fromLatin1(cell));
        ASSERT_TRUE(a);
        QString error;
        ASSERT_TRUE(wb.setFormula(sheet, a->row, a->column, QString::fromLatin1(f), &error))
            << f << ": " << error.toStdString();
    }
    void number(int sheet, const char* cell, double d)
    {
        auto a = sheet::parseCellName(QString::fromLatin1(cell));
        wb.setValue(sheet, a->row, a->column, Value::number(d));
    }
    Value at(int sheet, const char* cell)
    {
        auto a = sheet::parseCellName(QString::fromLatin1(cell));
        return wb.sheet(sheet).value(a->row, a->column);
    }
};

TEST_F(RecalcFixture, EditRecalculatesExactlyItsDependents)
{
    number(1, "A1", 2);
    formula(1, "B1", "=A1*10");
    formula(1, "C1", "=B1+1");
    formula(2, "A1", "=One!C1*2");
    formula(1, "D1", "=SUM(A1:A3)");
    number(1, "E1", 7);
    formula(1, "F1", "=E1"); // unrelated to A1
    EXPECT_EQ(at(2, "A1"), Value::number(42));

    number(1, "A1", 3);
    EXPECT_EQ(wb.lastRecalculationCount(), 4u); // B1, C1, Two!A1, D1
    EXPECT_EQ(at(1, "B1"), Value::number(30));
    EXPECT_EQ(at(1, "C1"), Value::number(31));
    EXPECT_EQ(at(2, "A1"), Value::number(62));
    EXPECT_EQ(at(1, "D1"), Value::number(3));

    // A cell inside a range reaches the range's formula only.
    number(1, "A3", 4);
    EXPECT_EQ(wb.lastRecalculationCount(), 1u);
    EXPECT_EQ(at(1, "D1"), Value::number(7));

    // Replacing a formula by a constant cuts its old precedents.
    number(1, "B1", 100);
    EXPECT_EQ(at(1, "C1"), Value::number(101));
    number(1, "A1", 9);
    EXPECT_EQ(at(1, "B1"), Value::number(100));
    EXPECT_EQ(wb.lastRecalculationCount(), 1u); // D1 only

    wb.clearContents(1, CellRange{{1, 1}, {3, 1}});
    EXPECT_EQ(at(1, "D1"), Value::number(0));
}

TEST_F(RecalcFixture, OrderFollowsDependenciesNotEntry)
{
    wb.setAutoRecalculate(false);
    // Entered backwards: each reads the one entered after it.
    formula(1, "A5", "=A4+1");
    formula(1, "A4", "=A3+1");
    formula(1, "A3", "=A2+1");
    formula(1, "A2", "=A1+1");
    number(1, "A1", 1);
    wb.setAutoRecalculate(true);
    EXPECT_EQ(at(1, "A5"), Value::number(5));
    wb.recalculateAll();
    EXPECT_EQ(at(1, "A5"), Value::number(5));
}

TEST_F(RecalcFixture, RecalculatingEverythingAgainFollowsEveryChangeBetween)
{
    // Full recalculations keep their order and the cells they found; each
    // kind of change in between must still be seen.
    number(1, "A1", 1);
    formula(1, "B1", "=A1+1");
    wb.recalculateAll();
    EXPECT_EQ(at(1, "B1"), Value::number(2));

    formula(1, "A1", "=10"); // a constant becomes a formula: same cells, new order
    formula(1, "C1", "=B1*2");
    wb.setAutoRecalculate(false);
    formula(1, "B1", "=A1+C2"); // a formula changes what it reads
    number(1, "C2", 5);         // a new cell: cells move in memory
    wb.recalculateAll();
    EXPECT_EQ(at(1, "B1"), Value::number(15));
    EXPECT_EQ(at(1, "C1"), Value::number(30));

    wb.clearContents(1, CellRange{{2, 3}, {2, 3}}); // a cell dropped
    wb.recalculateAll();
    EXPECT_EQ(at(1, "C1"), Value::number(20));

    // The same cells in a new order: D1 now follows E1.
    formula(1, "D1", "=A1+1");
    formula(1, "E1", "=A1*5");
    wb.recalculateAll();
    formula(1, "D1", "=E1+1");
    formula(1, "A1", "=2");
    wb.recalculateAll();
    EXPECT_EQ(at(1, "E1"), Value::number(10));
    EXPECT_EQ(at(1, "D1"), Value::number(11));
    wb.setAutoRecalculate(true);
}

TEST_F(RecalcFixture, CyclesGiveAnErrorAndBreakCleanly)
{
    number(1, "C1", 1);
    formula(1, "A1", "=B1+C1");
    formula(1, "B1", "=A1");
    formula(1, "D1", "=B1*2");          // downstream of the cycle
    formula(1, "E1", "=IFERROR(D1,5)"); // sees the error
    formula(1, "F1", "=F1");            // reads itself
    formula(1, "G1", "=SUM(G2:G5)+1");
    formula(1, "G3", "=G1"); // a cycle through a range
    EXPECT_EQ(at(1, "A1"), Value::error(Workbook::kCycleError));
    EXPECT_EQ(at(1, "B1"), Value::error(Workbook::kCycleError));
    EXPECT_EQ(at(1, "D1"), Value::error(Workbook::kCycleError));
    EXPECT_EQ(at(1, "E1"), Value::number(5));
    EXPECT_EQ(at(1, "F1"), Value::error(Workbook::kCycleError));
    EXPECT_EQ(at(1, "G1"), Value::error(Workbook::kCycleError));
    EXPECT_EQ(at(1, "G3"), Value::error(Workbook::kCycleError));

    // Breaking the cycle brings the values back.
    number(1, "B1", 4);
    EXPECT_EQ(at(1, "A1"), Value::number(5));
    EXPECT_EQ(at(1, "D1"), Value::number(8));
    EXPECT_EQ(at(1, "E1"), Value::number(8));
}

TEST_F(RecalcFixture, LongChainAndWideFanOutStayIterative)
{
    // 20,000 cells in a chain: no recursion that could overflow the stack.
    wb.setAutoRecalculate(false);
    number(1, "A1", 0);
    for (int r = 2; r <= 20000; ++r)
        wb.setFormula(1, r, 1, QStringLiteral("=A%1+1").arg(r - 1));
    wb.setAutoRecalculate(true);
    wb.recalculateAll();
    EXPECT_EQ(wb.sheet(1).value(20000, 1), Value::number(19999));
    number(1, "A1", 1);
    EXPECT_EQ(wb.lastRecalculationCount(), 19999u);
    EXPECT_EQ(wb.sheet(1).value(20000, 1), Value::number(20000));
}

TEST_F(RecalcFixture, SheetsAddedOrRenamedLaterResolve)
{
    formula(1, "A1", "='Later'!A1+1");
    EXPECT_EQ(at(1, "A1"), Value::error(ErrorCode::Ref));
    const int later = wb.addSheet("Later");
    wb.setValue(later, 1, 1, Value::number(41));
    EXPECT_EQ(at(1, "A1"), Value::number(42));
    ASSERT_TRUE(wb.renameSheet(later, "Renamed"));
    EXPECT_EQ(at(1, "A1"), Value::error(ErrorCode::Ref));
    EXPECT_FALSE(wb.renameSheet(later, "one")); // taken, case ignored
}

TEST_F(RecalcFixture, EntriesAreReadAsTyped)
{
    const struct
    {
        const char* typed;
        Value expected;
    } cases[] = {
        {"12", Value::number(12)},      {"$1,234.50", Value::number(1234.5)},
        {"5%", Value::number(0.05)},    {"-3e2", Value::number(-300)},
        {"true", Value::boolean(true)}, {"#N/A", Value::error(ErrorCode::NA)},
        {"abc", Value::text("abc")},    {"1,23", Value::text("1,23")},
        {"=2*3", Value::number(6)},     {"", Value()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(wb.setEntry(1, 1, 1, QString::fromLatin1(c.typed))) << c.typed;
        EXPECT_EQ(at(1, "A1"), c.expected) << c.typed;
    }
    EXPECT_FALSE(wb.setEntry(1, 1, 1, "=1+"));
}

} // namespace
