// The calculator rules over the spreadsheet control, driven through the
// control's notifications as the grid view raises them. Mortgage and
// savings results are checked against figures worked out independently
// (a separate four-decimal half-even amortisation and the closed-form
// annuity and geometric sums), not against this code's own output.
#include "app/language.h"
#include "platform/chart.h"
#include "platform/spreadsheet.h"
#include "sheet/number_format.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/calculator_handlers.h"
#include "storyboard/calculator_rules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <gtest/gtest.h>
#include <span>

using platform::Spreadsheet;

namespace {

struct RecordingEffects : CalculatorEffects
{
    int beeps = 0;
    struct Message
    {
        QString prompt;
        int style;
        QString title;
    };
    std::vector<Message> messages;
    std::vector<bool> hourglass;
    void Beep() override { ++beeps; }
    void ShowMessage(const QString& p, int s, const QString& t) override
    {
        messages.push_back({p, s, t});
    }
    void SetHourglass(bool on) override { hourglass.push_back(on); }
};

// A workbook whose sheets 2, 21 and 54 are laid out as the rules read them.
std::unique_ptr<sheet::Workbook> calculators()
{
    auto wb = std::make_unique<sheet::Workbook>();
    for (int n = 1; n <= 69; ++n)
        wb->addSheet();
    auto control = [&](int sheet, int c1, int c2, int r1, int r2) {
        wb->setValue(sheet, 1, 1, sheet::Value::number(c1));
        wb->setValue(sheet, 1, 2, sheet::Value::number(c2));
        wb->setValue(sheet, 1, 3, sheet::Value::number(r1));
        wb->setValue(sheet, 1, 4, sheet::Value::number(r2));
    };
    auto input = [&](int sheet, int row, int column, const char* format) {
        sheet::CellStyle s;
        s.numberFormat = format;
        s.locked = false;
        wb->sheet(sheet).setStyle(row, column, s);
    };
    // Goals: 20 goals in B2:B21, boxes linked to E2:E21, the count in E22.
    control(2, 1, 1, 1, 1);
    for (int row = 2; row <= 21; ++row) {
        wb->setValue(2, row, 2, sheet::Value::text(QStringLiteral("Goal %1").arg(row - 1)));
        wb->setValue(2, row, 5, sheet::Value::number(0));
        wb->sheet(2).addCheckBox({row, 0, (row - 1) * 255, 300, 255, {}, {row, 5}});
    }
    wb->setFormula(2, 22, 5, "=SUM(E2:E21)");
    // Mortgage: C and D, rows 2 to 6; compounding counts mirrored into G6, I6.
    control(21, 3, 4, 2, 6);
    for (int column : {3, 4}) {
        input(21, 2, column, "$#,##0.00_);($#,##0.00)");
        input(21, 3, column, "$#,##0.00_);($#,##0.00)");
        input(21, 4, column, "###0");
        input(21, 5, column, "0.00%");
        input(21, 6, column, "###0");
    }
    wb->setFormula(21, 6, 7, "=C6");
    wb->setFormula(21, 6, 9, "=D6");
    // Savings: scenarios D and E (rows 6, 7; result row 9), parameters F, G.
    control(54, 4, 7, 6, 18);
    for (int column : {4, 5}) {
        input(54, 6, column, "0.0%");
        input(54, 7, column, "0.0%");
    }
    for (int column : {6, 7}) {
        input(54, 10, column, "0.0%");
        input(54, 12, column, "###0");
        input(54, 16, column, "0.0%");
        input(54, 18, column, "$#,##0.00_);($#,##0.00)");
    }
    return wb;
}

struct RulesFixture : ::testing::Test
{
    Spreadsheet ss;
    RecordingEffects fx;
    std::unique_ptr<CalculatorHandlers> handlers;
    void SetUp() override
    {
        ss.setWorkbook(calculators());
        handlers = std::make_unique<CalculatorHandlers>(ss, fx);
    }
    // Types text into a cell the way the grid view hands it over.
    bool type(int row, int column, const QString& text)
    {
        ss.setActiveCell(row, column);
        return ss.finishEdit(text);
    }

    // A figure typed into column 3 of a row, whether it is taken, and the
    // value the cell holds afterwards.
    struct Entry
    {
        int row;
        const char* typed;
        bool taken;
        double stored;
    };
    // Types each entry in turn; a refused one beeps.
    void expectEntries(std::span<const Entry> cases)
    {
        int beeps = fx.beeps;
        for (const Entry& c : cases) {
            EXPECT_EQ(type(c.row, 3, QString::fromUtf8(c.typed)), c.taken) << c.typed;
            beeps += c.taken ? 0 : 1;
            EXPECT_EQ(fx.beeps, beeps) << c.typed;
            EXPECT_DOUBLE_EQ(ss.number(c.row, 3), c.stored) << c.typed;
        }
    }
};

TEST_F(RulesFixture, EntryRulesByNumberFormat)
{
    ASSERT_TRUE(ss.setSheet(21));
    const Entry cases[] = {
        {4, "12", true, 12},      // ###0
        {4, "twelve", false, 12}, // ###0 keeps the old value
        {2, "99,999,999.99", true, 99999999.99},
        {2, "100,000,000", false, 99999999.99},
        {2, "250000000", false, 99999999.99},
        {2, "$250,000", true, 250000},
        {2, "", false, 250000},
        {2, "1e9", false, 250000},
        {2, "-5", true, -5},
        {5, "5", true, 0.05},       // 0.00% divides by 100
        {5, "5.25%", true, 0.0525}, // and takes a "%" as the same
        {5, "5%%", false, 0.0525},
        {5, "abc", false, 0.0525},
    };
    expectEntries(cases);

    // "abc" into #,##0 beeps and keeps the old value; General takes anything.
    ASSERT_TRUE(ss.setSheet(1));
    sheet::CellStyle s;
    s.numberFormat = "#,##0";
    ss.workbook().sheet(1).setStyle(3, 3, s);
    EXPECT_TRUE(type(3, 3, "1,500"));
    EXPECT_FALSE(type(3, 3, "abc"));
    EXPECT_EQ(ss.number(3, 3), 1500);
    EXPECT_TRUE(type(4, 4, "abc"));
    EXPECT_EQ(ss.text(4, 4), "abc");
    // 0.0% and 0.00 divide too.
    EXPECT_EQ(calculator::entryRuleFor("0.0%"), calculator::EntryRule::NumericPercent);
    QString text = "7";
    EXPECT_TRUE(calculator::applyEntryRule("0.00", text));
    EXPECT_EQ(text, "0.07");
    EXPECT_EQ(calculator::entryRuleFor("$#,##0"), calculator::EntryRule::None);
}

TEST_F(RulesFixture, FiguresAreTypedAsTheFrenchCellsShowThem)
{
    // In French a cell shows 1 234,56 $ and 5,25 %: a figure typed so is
    // taken, the value stored being the same number as in English.
    sheet::setNumberStyle(sheet::NumberStyle::FrenchCanadian);
    ASSERT_TRUE(ss.setSheet(21));
    const Entry cases[] = {
        {2, "1234,56", true, 1234.56},
        {2, "1 234,56 $", true, 1234.56},
        {2, "250\u00a0000", true, 250000},
        {2, "99\u202f999\u202f999,99", true, 99999999.99},
        {2, "100 000 000", false, 99999999.99},
        {2, "1.234,56", false, 99999999.99},
        {2, "1500", true, 1500},
        {5, "5,25", true, 0.0525},
        {5, "5,25 %", true, 0.0525},
        {4, "12", true, 12},
        {4, "douze", false, 12},
    };
    expectEntries(cases);
    sheet::setNumberStyle(sheet::NumberStyle::English);
    // The English entry is as it was: a comma groups thousands.
    EXPECT_TRUE(type(2, 3, "1,234"));
    EXPECT_DOUBLE_EQ(ss.number(2, 3), 1234);
}

TEST_F(RulesFixture, SelectionStaysInTheEditArea)
{
    ASSERT_TRUE(ss.setSheet(21));
    const struct
    {
        int row, column, wantRow, wantColumn;
    } cases[] = {{1, 1, 2, 3}, {4, 4, 4, 4}, {9, 2, 6, 3}, {3, 12, 3, 4}, {7, 3, 6, 3}};
    for (const auto& c : cases) {
        ss.selectByUser(c.row, c.column, c.row + 2, c.column + 2);
        EXPECT_EQ(ss.activeRow(), c.wantRow) << c.row << "," << c.column;
        EXPECT_EQ(ss.activeColumn(), c.wantColumn) << c.row << "," << c.column;
        EXPECT_EQ(ss.selection(),
                  (sheet::CellRange{{c.wantRow, c.wantColumn}, {c.wantRow, c.wantColumn}}));
    }
    // A sheet without control cells has no edit area.
    ASSERT_TRUE(ss.setSheet(5));
    ss.selectByUser(7, 7, 8, 8);
    EXPECT_EQ(ss.activeRow(), 7);
    EXPECT_EQ(ss.selection(), (sheet::CellRange{{7, 7}, {8, 8}}));
}

TEST_F(RulesFixture, GoalsChecklistKeepsTenAndListsThem)
{
    ASSERT_TRUE(ss.setSheet(2));
    // Tick goals 20, 3, 5 ... in an order unlike the sheet's.
    const int order[] = {21, 4, 6, 2, 9, 10, 15, 17, 12, 8};
    for (int row : order)
        ss.toggleCheckBox(row);
    EXPECT_TRUE(fx.messages.empty());
    EXPECT_EQ(ss.number(22, 5), 10);
    // The list in F is in sheet order.
    const char* listed[] = {"Goal 1", "Goal 3",  "Goal 5",  "Goal 7",  "Goal 8",
                            "Goal 9", "Goal 11", "Goal 14", "Goal 16", "Goal 20"};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(ss.text(2 + k, 6), listed[k]) << k;
    EXPECT_EQ(ss.text(12, 6), "");

    // The eleventh tick is taken back with the message.
    ss.toggleCheckBox(3);
    EXPECT_EQ(ss.checkBoxValue(3), 0);
    EXPECT_EQ(ss.number(22, 5), 10);
    ASSERT_EQ(fx.messages.size(), 1u);
    EXPECT_EQ(fx.messages[0].prompt,
              "Remember to keep your goals as focused as possible. While all of these items are "
              "important, please choose only the ten most critical to you today.");
    EXPECT_EQ(fx.messages[0].style, 64);
    EXPECT_EQ(fx.messages[0].title, "Varnelle");
    EXPECT_EQ(ss.text(12, 6), "");
    EXPECT_EQ(ss.text(3, 6), "Goal 3");

    // Unticking one shortens the list and leaves nothing behind.
    ss.toggleCheckBox(2);
    EXPECT_EQ(ss.text(2, 6), "Goal 3");
    EXPECT_EQ(ss.text(10, 6), "Goal 20");
    EXPECT_EQ(ss.text(11, 6), "");
    // Check boxes of other sheets have no such rule.
    ASSERT_TRUE(ss.setSheet(3));
    ss.workbook().sheet(3).addCheckBox({1, 0, 0, 300, 255, {}, {2, 5}});
    ss.toggleCheckBox(1);
    EXPECT_EQ(ss.text(2, 6), "");
}

TEST_F(RulesFixture, MortgageTermAndInterestOfBothScenarios)
{
    ASSERT_TRUE(ss.setSheet(21));
    // $400,000 over 25 years at 5 % compounded twice a year, monthly: the
    // annuity payment is $2,326.42; the other scenario pays $2,500.
    const char* inputs[][2] = {
        {"400000", "400000"}, {"2326.42", "2500"}, {"12", "12"}, {"5", "5"}, {"2", "2"}};
    for (int row = 2; row <= 6; ++row) {
        EXPECT_TRUE(type(row, 3, inputs[row - 2][0]));
        EXPECT_TRUE(type(row, 4, inputs[row - 2][1]));
    }
    EXPECT_EQ(ss.text(7, 3), "25 year(s) 0 month(s)");
    EXPECT_NEAR(ss.number(8, 3), 297916.4101, 0.00005);
    EXPECT_EQ(ss.text(7, 4), "21 year(s) 10 month(s)");
    EXPECT_NEAR(ss.number(8, 4), 255033.5478, 0.00005);
    EXPECT_TRUE(fx.messages.empty());
    EXPECT_FALSE(fx.hourglass.empty());
    EXPECT_FALSE(fx.hourglass.back());

    // Compounded monthly instead, the same payment costs more interest.
    EXPECT_TRUE(type(6, 4, "12"));
    EXPECT_GT(ss.number(8, 4), 255033.5478);

    // An incomplete scenario shows no result; a complete one again does.
    ss.setActiveCell(3, 3);
    ss.pressKey(46, 0); // Delete
    EXPECT_EQ(ss.text(3, 3), "");
    EXPECT_EQ(ss.text(7, 3), "");
    EXPECT_EQ(ss.text(8, 3), "");
    EXPECT_TRUE(type(3, 3, "2326.42"));
    EXPECT_EQ(ss.text(7, 3), "25 year(s) 0 month(s)");
    // No compounding count: no division by zero, no result.
    EXPECT_TRUE(type(6, 3, "0"));
    EXPECT_EQ(ss.text(7, 3), "");

    // In French the term reads in French.
    app::SetLanguage(app::Language::French);
    EXPECT_TRUE(type(6, 3, "2"));
    EXPECT_EQ(ss.text(7, 3), QStringLiteral("25 an(s) 0 mois"));
    app::SetLanguage(app::Language::English);
    EXPECT_TRUE(type(6, 3, "2"));
    EXPECT_EQ(ss.text(7, 3), "25 year(s) 0 month(s)");
}

TEST_F(RulesFixture, PaymentThatOnlyMeetsTheInterestIsRaisedByFive)
{
    ASSERT_TRUE(ss.setSheet(21));
    // 12 % compounded monthly on $120,000: the first month's interest is
    // exactly $1,200.
    for (auto [row, text] : {std::pair{2, "120000"}, {3, "1200"}, {4, "12"}, {6, "12"}})
        type(row, 4, text);
    EXPECT_TRUE(fx.messages.empty());
    EXPECT_TRUE(type(5, 4, "12"));
    EXPECT_NEAR(ss.number(3, 4), 1205, 0.00005);
    ASSERT_EQ(fx.messages.size(), 1u);
    EXPECT_EQ(fx.messages[0].prompt,
              "The payment entered will not cover the interest on the mortgage.\n"
              "Therefore it was changed to the minimum amount required.");
    EXPECT_EQ(fx.messages[0].style, 64);
    EXPECT_EQ(fx.messages[0].title, "Varnelle");
    // At $5 a month above the interest the balance falls slowly: a term of
    // log(1 + 1200/5) / log(1.01) = 551.5 months, so 551 whole payments.
    EXPECT_EQ(ss.text(7, 4), "45 year(s) 11 month(s)");
    // A payment below the interest is raised the same way; a later entry
    // above it is taken as it is.
    EXPECT_TRUE(type(3, 4, "10"));
    EXPECT_NEAR(ss.number(3, 4), 1205, 0.00005);
    EXPECT_EQ(fx.messages.size(), 2u);
    EXPECT_TRUE(type(3, 4, "1500"));
    EXPECT_EQ(ss.number(3, 4), 1500);
    EXPECT_EQ(fx.messages.size(), 2u);

    // A payment that would take more than a hundred thousand months shows
    // no term, and the rule returns at once.
    for (auto [row, text] : {std::pair{2, "99999999"}, {3, "0.01"}, {5, "0"}})
        type(row, 3, text);
    type(4, 3, "12");
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(type(6, 3, "2"));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(ss.text(7, 3), "");
    EXPECT_EQ(ss.text(8, 3), "");
}

TEST_F(RulesFixture, SavingsProjectionOfBothScenarios)
{
    ASSERT_TRUE(ss.setSheet(54));
    // 5 % of salary and 3 % from the employer on $60,000 growing 2 % a
    // year, invested at 6 % for 25 years: the geometric sum
    // 4,800 x (1.06^26 - 1.02^26) / 0.04 = $345,115.78.
    for (auto [row, column, text] :
         {std::tuple{6, 4, "5"}, {7, 4, "3"}, {10, 6, "6"}, {12, 6, "25"}, {16, 6, "2"}})
        EXPECT_TRUE(type(row, column, text)) << row;
    EXPECT_TRUE(type(18, 6, "60000"));
    EXPECT_NEAR(ss.number(9, 4), 345115.7818, 0.00005);
    // Empty inputs count as 0: the other scenario has nothing yet.
    EXPECT_EQ(ss.number(9, 5), 0);
    EXPECT_FALSE(ss.text(9, 5).isEmpty());
    // With no growth and no return it is the contributions alone: 26 years
    // of (10 % + 0 %) of $50,000.
    for (auto [row, column, text] :
         {std::tuple{6, 5, "10"}, {10, 7, "0"}, {12, 7, "25"}, {18, 7, "50000"}})
        EXPECT_TRUE(type(row, column, text)) << row;
    EXPECT_NEAR(ss.number(9, 5), 26 * 5000, 0.00005);
    // An impossible horizon gives no result instead of a hang.
    EXPECT_TRUE(type(12, 7, "1000000"));
    EXPECT_EQ(ss.text(9, 5), "");
    EXPECT_FALSE(fx.hourglass.back());
}

TEST_F(RulesFixture, ChartSixtyNineShowsIToJOfItsSheet)
{
    for (int row = 2; row <= 4; ++row) {
        ss.workbook().setValue(69, row, 9, sheet::Value::number(row * 1000));
        ss.workbook().setValue(69, row, 10, sheet::Value::number(row * 10));
    }
    ss.workbook().setFormula(69, 4, 9, "=-5");
    platform::Chart chart;
    calculator::setUpChart69(chart);
    EXPECT_EQ(chart.size(), QSize(387, 290));
    calculator::fillChart69(ss, chart);
    EXPECT_EQ(ss.sheet(), 69);
    EXPECT_EQ(chart.value(1, 1), 2000);
    EXPECT_EQ(chart.value(2, 1), 3000);
    EXPECT_EQ(chart.value(3, 1), -5);
    EXPECT_EQ(chart.value(1, 2), 20);
    EXPECT_EQ(chart.value(3, 2), 40);
    chart.setRow(3);
    chart.setColumn(1);
    EXPECT_EQ(chart.RowLabel(), "Equities");
    EXPECT_EQ(chart.ColumnLabel(), "Your");
    EXPECT_EQ(chart.formatted(-5), "($5)");
}

TEST_F(RulesFixture, ChartSixtyNineShowsTheFamiliesNamesWhole)
{
    // The guide calls the middle family fixed income; the chart draws each
    // name in full under its bars, none cut short with an ellipsis.
    platform::Chart chart;
    calculator::setUpChart69(chart);
    calculator::fillChart69(ss, chart);
    chart.show();
    QApplication::processEvents();
    const auto* view = chart.findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    QStringList shown;
    for (const QGraphicsItem* item : view->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
            text && text->isVisible())
            shown << text->toPlainText();
    for (const char* name : {"Cash", "Fixed Income", "Equities"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name)))
            << name << ": " << shown.join(u'|').toStdString();
}

TEST_F(RulesFixture, KeysAndThePalette)
{
    ASSERT_TRUE(ss.setSheet(21));
    EXPECT_EQ(ss.pressKey(113, 0), 0); // F2
    EXPECT_EQ(ss.pressKey(120, 0), 0); // F9
    EXPECT_EQ(ss.pressKey(65, 0), 65);
    type(2, 3, "1000");
    ss.setActiveCell(2, 3);
    EXPECT_EQ(ss.pressKey(46, 0), 0);
    EXPECT_EQ(ss.text(2, 3), "");
    // A locked cell is not cleared.
    ss.setActiveCell(6, 7);
    EXPECT_EQ(ss.pressKey(46, 0), 0);
    EXPECT_TRUE(ss.workbook().sheet(21).cell(6, 7)->hasFormula());

    calculator::setCalculatorPalette(ss);
    EXPECT_EQ(ss.paletteEntry(17), 0xE7EFADu);
    EXPECT_EQ(ss.paletteEntry(36), 0x001029u);
    EXPECT_EQ(ss.paletteEntry(40), 0xDECEDEu);
    EXPECT_EQ(ss.paletteEntry(56), 0xFFD68Cu);
    EXPECT_EQ(ss.paletteEntry(16), 0x808080u); // untouched
}

} // namespace
