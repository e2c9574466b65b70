// The sample title's empty data workbook (\Admin\varnelle.vts of the home
// directory, built from content/workbook): every calculator sheet carries
// its control cells and fits the size rules, its inputs take formats of the
// entry rules and lie in its edit area, nothing shows an error on a fresh
// sheet or once every input holds a figure, texts are not cut off, and the
// program's rules work on the shipped goals, mortgage, savings and chart
// sheets.
#include "platform/chart.h"
#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "sheet/number_format.h"
#include "sheet/sheet_painter.h"
#include "sheet/workbook.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/calculator_handlers.h"
#include "storyboard/calculator_rules.h"
#include "storyboard/calculator_scroll_handler.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <set>

using platform::Spreadsheet;

namespace {

const QString kTemplate = QStringLiteral(VARNELLE_BUILD) + "/home/Admin/varnelle.vts";

// The calculators of the sample title: sheet number and name.
const struct
{
    int sheet;
    const char* name;
} kCalculators[] = {
    {1, "Net Worth"},           {2, "Goals"},
    {3, "Saving for a Goal"},   {10, "Monthly Budget"},
    {11, "Emergency Fund"},     {12, "Debt Repayment"},
    {13, "Loan Comparison"},    {21, "Mortgage"},
    {22, "Home Affordability"}, {25, "Life Insurance Need"},
    {26, "Disability Cover"},   {27, "Home Contents"},
    {37, "Investment Growth"},  {38, "Asset Mix"},
    {39, "Real Return"},        {45, "Marginal Tax"},
    {46, "RRSP Tax Saving"},    {47, "Sheltered Growth"},
    {54, "Savings Projection"}, {55, "Retirement Income"},
    {56, "RRSP Room"},          {57, "Retirement Capital"},
    {62, "Estate Inventory"},   {63, "Estate Liquidity"},
    {64, "Estate Checklist"},   {69, "Asset Mix Chart"},
};

struct NoEffects : CalculatorEffects
{
    std::vector<QString> messages;
    void Beep() override {}
    void ShowMessage(const QString& p, int, const QString&) override { messages.push_back(p); }
    void SetHourglass(bool) override {}
};

struct WorkbookFixture : ::testing::Test
{
    Spreadsheet ss;
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(kTemplate))
            << "build the sample home first (target sample_home)";
        ASSERT_EQ(ss.read(kTemplate), 0) << ss.lastFileError().toStdString();
    }
    const sheet::Sheet& sheetOf(int n) const { return ss.workbook().sheet(n); }
    std::vector<std::string> errorsOn(int n) const
    {
        std::vector<std::string> out;
        for (const auto& [k, c] : sheetOf(n).cells()) {
            if (c.value.isError())
                out.push_back(sheet::cellName(sheet::Sheet::keyRow(k), sheet::Sheet::keyColumn(k))
                                  .toStdString());
        }
        return out;
    }
};

TEST_F(WorkbookFixture, SheetsControlCellsAndSizes)
{
    EXPECT_EQ(ss.sheetCount(), 84);
    for (const auto& c : kCalculators) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheetOf(c.sheet).name(), c.name);
        ASSERT_TRUE(ss.setSheet(c.sheet));
        const int width = static_cast<int>(ss.number(7, 1));
        const int height = static_cast<int>(ss.number(8, 1));
        if (c.sheet == calculator::kChartSheet) {
            EXPECT_EQ(width, calculator::kChartWidth);
            EXPECT_EQ(height, calculator::kChartHeight);
            continue;
        }
        EXPECT_GT(width, 0);
        EXPECT_LE(width, 330);
        EXPECT_GT(height, 0);
        EXPECT_LE(height, 320);
        // The edit area lies inside the sheet.
        const int c1 = static_cast<int>(ss.number(1, 1)), c2 = static_cast<int>(ss.number(1, 2));
        const int r1 = static_cast<int>(ss.number(1, 3)), r2 = static_cast<int>(ss.number(1, 4));
        EXPECT_GE(c1, 2);
        EXPECT_LE(c1, c2);
        EXPECT_GE(r1, 1);
        EXPECT_LE(r1, r2);
        EXPECT_LE(r2, ss.lastRow());
    }
    // The sheets without a calculator are empty.
    for (int n = 1; n <= 84; ++n) {
        bool calculator = false;
        for (const auto& c : kCalculators)
            calculator |= c.sheet == n;
        if (!calculator) {
            EXPECT_TRUE(sheetOf(n).cells().empty()) << n;
        }
    }
}

TEST_F(WorkbookFixture, OnlyTheLongSheetsScroll)
{
    // Up and down: the statements and lists longer than a screen; none
    // sideways, where the labels would scroll away from their figures.
    // The others fill their control exactly.
    const std::set<int> down = {1, 2, 10, 22, 25, 27, 57, 62, 63};
    for (const auto& c : kCalculators) {
        if (c.sheet == calculator::kChartSheet)
            continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ss.setSheet(c.sheet));
        const auto r = CalculatorScrollHandler::ScrollRanges(ss, static_cast<int>(ss.number(7, 1)),
                                                             static_cast<int>(ss.number(8, 1)));
        EXPECT_EQ(r.vertical > 0, down.count(c.sheet) == 1) << r.vertical;
        EXPECT_EQ(r.horizontal, 0);
    }
}

TEST_F(WorkbookFixture, InputsTakeEntryRuleFormatsInsideTheEditArea)
{
    for (const auto& c : kCalculators) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ss.setSheet(c.sheet));
        const sheet::CellRange area{
            {static_cast<int>(ss.number(1, 3)), static_cast<int>(ss.number(1, 1))},
            {static_cast<int>(ss.number(1, 4)), static_cast<int>(ss.number(1, 2))}};
        int inputs = 0;
        for (const auto& [k, cell] : sheetOf(c.sheet).cells()) {
            if (cell.style->locked)
                continue;
            const int row = sheet::Sheet::keyRow(k), column = sheet::Sheet::keyColumn(k);
            ++inputs;
            EXPECT_TRUE(area.contains(row, column)) << sheet::cellName(row, column).toStdString();
            EXPECT_NE(calculator::entryRuleFor(cell.style->numberFormat),
                      calculator::EntryRule::None)
                << sheet::cellName(row, column).toStdString() << " "
                << cell.style->numberFormat.toStdString();
            EXPECT_FALSE(cell.hasFormula()) << sheet::cellName(row, column).toStdString();
        }
        // Every calculator but the checklists and the chart takes figures.
        const bool boxes = !sheetOf(c.sheet).checkBoxes().empty();
        if (!boxes && c.sheet != calculator::kChartSheet) {
            EXPECT_GT(inputs, 0);
        }
    }
}

TEST_F(WorkbookFixture, NothingOddOnAFreshSheetOrAFullOne)
{
    NoEffects fx;
    CalculatorHandlers handlers(ss, fx);
    for (const auto& c : kCalculators) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(errorsOn(c.sheet).empty()) << ::testing::PrintToString(errorsOn(c.sheet));
        // A plausible figure in every input, typed as a user would.
        ASSERT_TRUE(ss.setSheet(c.sheet));
        std::vector<std::pair<int, int>> inputs;
        for (const auto& [k, cell] : sheetOf(c.sheet).cells()) {
            if (!cell.style->locked)
                inputs.emplace_back(sheet::Sheet::keyRow(k), sheet::Sheet::keyColumn(k));
        }
        for (auto [row, column] : inputs) {
            const QString format = sheetOf(c.sheet).style(row, column).numberFormat;
            QString typed = QStringLiteral("20");
            if (calculator::entryRuleFor(format) == calculator::EntryRule::MoneyBelowLimit)
                typed = QStringLiteral("1000");
            else if (calculator::entryRuleFor(format) == calculator::EntryRule::NumericPercent)
                typed = QStringLiteral("4");
            ss.setActiveCell(row, column);
            EXPECT_TRUE(ss.finishEdit(typed)) << sheet::cellName(row, column).toStdString();
        }
        EXPECT_TRUE(errorsOn(c.sheet).empty()) << ::testing::PrintToString(errorsOn(c.sheet));
    }
}

TEST_F(WorkbookFixture, TextsAreNotCutOff)
{
    for (const auto& c : kCalculators) {
        if (c.sheet == calculator::kChartSheet)
            continue;
        SCOPED_TRACE(c.name);
        const sheet::Sheet& s = sheetOf(c.sheet);
        const sheet::SheetPainter sp(ss.workbook(), s, platform::kTwipsPerPixel,
                                     platform::kTwipsPerPixel, true);
        const int lastColumn = s.usedRange().last.column;
        // A text may run on over an empty neighbour, but not into a box
        // where the user types a figure.
        auto filled = [&](int row, int column) {
            const sheet::Cell* cell = s.cell(row, column);
            return cell && (!cell->value.isEmpty() || cell->hasFormula() || !cell->style->locked);
        };
        for (const auto& [k, cell] : s.cells()) {
            const int row = sheet::Sheet::keyRow(k), column = sheet::Sheet::keyColumn(k);
            if (s.rowHeight(row) == 0 || s.columnWidth(column) == 0)
                continue;
            const QString text =
                sheet::NumberFormat(cell.style->numberFormat).format(cell.value).text;
            if (text.isEmpty())
                continue;
            const QFontMetricsF fm(sp.font(cell.style));
            const double need = fm.horizontalAdvance(text) + 4;
            double room = sp.columnWidth(column);
            const bool right = cell.style->alignment == sheet::HorizontalAlignment::Right;
            if (cell.value.isText() &&
                cell.style->alignment != sheet::HorizontalAlignment::Center) {
                // A text runs on over empty neighbours within the sheet.
                if (right) {
                    for (int k2 = column - 1; k2 >= 2 && !filled(row, k2); --k2)
                        room += sp.columnWidth(k2);
                } else {
                    for (int k2 = column + 1; k2 <= lastColumn && !filled(row, k2); ++k2)
                        room += sp.columnWidth(k2);
                }
            }
            EXPECT_LE(need, room + 0.5) << sheet::cellName(row, column).toStdString() << " \""
                                        << text.toStdString() << "\"";
        }
        // Captions of boxes wide enough to show them fit.
        for (const sheet::CheckBox& b : s.checkBoxes()) {
            const double width = b.width / double(platform::kTwipsPerPixel);
            if (width < 40)
                continue;
            const QFontMetricsF fm(sp.checkBoxFont(b));
            EXPECT_LE(fm.horizontalAdvance(b.caption) + 13 + 1 + 4, width)
                << b.caption.toStdString();
        }
    }
}

TEST_F(WorkbookFixture, RulesWorkOnTheShippedSheets)
{
    NoEffects fx;
    CalculatorHandlers handlers(ss, fx);
    auto type = [&](const char* cell, const char* text) {
        const auto a = sheet::parseCellName(QString::fromLatin1(cell));
        ss.setActiveCell(a->row, a->column);
        return ss.finishEdit(QString::fromLatin1(text));
    };

    // Goals: twenty boxes linked to E2:E21 over the goals of B2:B21.
    ASSERT_TRUE(ss.setSheet(calculator::kGoalsSheet));
    ASSERT_EQ(sheetOf(2).checkBoxes().size(), 20u);
    for (const sheet::CheckBox& b : sheetOf(2).checkBoxes()) {
        EXPECT_EQ(b.linkedCell.column, 5);
        EXPECT_EQ(b.caption, ss.text(b.linkedCell.row, 2));
    }
    ss.toggleCheckBox(sheetOf(2).checkBoxes()[4].id);
    ss.toggleCheckBox(sheetOf(2).checkBoxes()[1].id);
    EXPECT_EQ(ss.number(22, 5), 2);
    EXPECT_EQ(ss.text(2, 6), ss.text(3, 2));
    EXPECT_EQ(ss.text(3, 6), ss.text(6, 2));

    // Mortgage: the example of 25 years at 5 % compounded twice a year.
    ASSERT_TRUE(ss.setSheet(calculator::kMortgageSheet));
    for (auto [cell, text] :
         {std::pair{"C2", "400,000"}, {"C3", "2326.42"}, {"C4", "12"}, {"C5", "5"}, {"C6", "2"}})
        EXPECT_TRUE(type(cell, text)) << cell;
    EXPECT_EQ(ss.text(7, 3), "25 year(s) 0 month(s)");
    EXPECT_EQ(ss.text(8, 3), "$297,916.41 ");
    EXPECT_TRUE(fx.messages.empty());

    // Savings projection: 8 % of $60,000 growing 2 %, at 6 % for 25 years.
    ASSERT_TRUE(ss.setSheet(calculator::kSavingsSheet));
    for (auto [cell, text] : {std::pair{"D6", "5"},
                              {"D7", "3"},
                              {"F10", "6"},
                              {"F12", "25"},
                              {"F16", "2"},
                              {"F18", "60000"}})
        EXPECT_TRUE(type(cell, text)) << cell;
    EXPECT_EQ(ss.text(9, 4), "$345,116");
    EXPECT_NEAR(ss.number(9, 4), 345115.78, 0.005);
    EXPECT_EQ(ss.text(19, 6), "$4,800");

    // The chart follows the asset mix.
    ASSERT_TRUE(ss.setSheet(38));
    for (auto [cell, text] : {std::pair{"C4", "12000"},
                              {"C5", "45000"},
                              {"C6", "93000"},
                              {"C9", "10"},
                              {"C10", "40"},
                              {"C11", "50"}})
        EXPECT_TRUE(type(cell, text)) << cell;
    platform::Chart chart;
    calculator::setUpChart69(chart);
    calculator::fillChart69(ss, chart);
    EXPECT_EQ(chart.value(3, 1), 93000);
    EXPECT_EQ(chart.value(1, 2), 15000);
    EXPECT_EQ(chart.value(3, 2), 75000);
}

TEST_F(WorkbookFixture, TypicalFiguresGiveTheRightResults)
{
    // A household's figures typed into each calculator as a user would, and
    // the results worked out by hand: an annuity's present value is
    // P (1 - (1 + r)^-n) / r, a sum grows by (1 + r)^n.
    struct Result
    {
        const char* cell;
        double number;
        const char* text = nullptr; // the text shown instead of a number
    };
    const struct
    {
        int sheet;
        std::vector<std::pair<const char*, const char*>> typed;
        std::vector<Result> results;
    } cases[] = {
        // The disability gap of the worked example: $4,800 take-home pay,
        // $2,900 from a group plan, $1,200 from the CPP.
        {26,
         {{"C3", "4800"}, {"C4", "2900"}, {"C5", "1200"}},
         {{"C8", 4100}, {"C9", 700}, {"C10", 8400}}},
        // $150,000 held 8 / 30 / 62 % against an ideal of 10 / 40 / 50 %.
        {38,
         {{"C4", "12000"},
          {"C5", "45000"},
          {"C6", "93000"},
          {"C9", "10"},
          {"C10", "40"},
          {"C11", "50"}},
         {{"C7", 150000},
          {"C12", 1},
          {"C13", 0, ""},
          {"C15", 0, "add $3,000 "},
          {"C16", 0, "add $15,000 "},
          {"C17", 0, "take out $18,000 "}}},
        // $30,000 a year for 30 years at a real 2 %; $100,000 saved growing
        // at a real 3 % for 20 years.
        {57,
         {{"C3", "30000"}, {"C4", "30"}, {"C5", "2"}, {"C6", "100000"}, {"C7", "20"}, {"C8", "3"}},
         {{"C10", 671893.67}, {"C11", 180611.12}, {"C12", 491282.54}, {"C13", 18283.43}}},
        // $40,000 a year for 20 years at 3 %, $325,000 of debts, final
        // costs and education, $150,000 already there.
        {25,
         {{"C4", "40000"},
          {"C5", "20"},
          {"C6", "3"},
          {"C7", "250000"},
          {"C8", "15000"},
          {"C9", "60000"},
          {"C11", "100000"},
          {"C12", "50000"}},
         {{"C14", 595098.99}, {"C15", 920098.99}, {"C16", 150000}, {"C17", 770098.99}}},
        // $10,000 and $200 a month for 25 years at 6 % (0.5 % a month).
        {37,
         {{"C3", "10000"}, {"C4", "200"}, {"C5", "6"}, {"C6", "25"}},
         {{"C8", 183248.49}, {"C9", 70000}, {"C10", 113248.49}}},
        // 5 % taxed at 40 % with 2 % inflation.
        {39, {{"C3", "5"}, {"C4", "40"}, {"C5", "2"}}, {{"C7", 0.03}, {"C8", 1.03 / 1.02 - 1}}},
        // $90,000 over brackets from $0 at 20 %, $50,000 at 30 % and
        // $100,000 at 40 %.
        {45,
         {{"C3", "90000"},
          {"D5", "20"},
          {"C6", "50000"},
          {"D6", "30"},
          {"C7", "100000"},
          {"D7", "40"}},
         {{"E5", 10000},
          {"E6", 12000},
          {"E7", 0},
          {"C11", 22000},
          {"C12", 0.3},
          {"C13", 22000.0 / 90000}}},
        // $5,000 into an RRSP at a 30 % marginal rate.
        {46,
         {{"C3", "80000"}, {"C4", "5000"}, {"C5", "30"}},
         {{"C7", 1500}, {"C8", 3500}, {"C9", 75000}}},
        // $20,000 at 5 % for 25 years, sheltered or taxed at 40 % a year.
        {47,
         {{"C3", "20000"}, {"C4", "5"}, {"C5", "25"}, {"C6", "40"}},
         {{"C8", 67727.10}, {"C9", 41875.56}, {"C10", 25851.54}}},
        // 70 % of $80,000 against $35,000 of pensions.
        {55,
         {{"C3", "80000"}, {"C4", "70"}, {"C5", "12000"}, {"C6", "15000"}, {"C7", "8000"}},
         {{"C9", 56000}, {"C10", 35000}, {"C11", 21000}}},
        // 18 % of $70,000 under a $31,560 limit, less a $3,000 pension
        // adjustment, and $10,000 carried forward.
        {56,
         {{"C3", "70000"}, {"C4", "31560"}, {"C5", "3000"}, {"C6", "10000"}},
         {{"C8", 12600}, {"C9", 9600}, {"C10", 19600}}},
    };
    NoEffects fx;
    CalculatorHandlers handlers(ss, fx);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        ASSERT_TRUE(ss.setSheet(c.sheet));
        for (auto [cell, text] : c.typed) {
            const auto a = sheet::parseCellName(QString::fromLatin1(cell));
            ss.setActiveCell(a->row, a->column);
            EXPECT_TRUE(ss.finishEdit(QString::fromLatin1(text))) << cell;
        }
        for (const Result& r : c.results) {
            const auto a = sheet::parseCellName(QString::fromLatin1(r.cell));
            if (r.text)
                EXPECT_EQ(ss.text(a->row, a->column), QString::fromUtf8(r.text)) << r.cell;
            else
                EXPECT_NEAR(ss.number(a->row, a->column), r.number, 0.006) << r.cell;
        }
    }
}

} // namespace
