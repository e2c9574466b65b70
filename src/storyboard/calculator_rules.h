// The rules the program works on the calculator sheets, as functions over
// the spreadsheet control: the entry rules by number format, the selection
// kept inside the edit area, and the goals checklist, mortgage and savings
// projection sheets. Each works on the control's active sheet.
#pragma once

#include <QString>

namespace platform {
class Chart;
class Spreadsheet;
} // namespace platform
class CalculatorEffects;

namespace sheet {
class Workbook;
}

namespace calculator {

// Sheet numbers that carry rules of their own, and the one that is a chart.
constexpr int kGoalsSheet = 2;
constexpr int kMortgageSheet = 21;
constexpr int kSavingsSheet = 54;
constexpr int kChartSheet = 69;

// The largest amount a money cell takes is just below this.
constexpr double kMoneyLimit = 100000000.0;

enum class EntryRule {
    None,            // any entry
    Numeric,         // a number
    MoneyBelowLimit, // a number below kMoneyLimit
    NumericPercent,  // a number, divided by 100 when taken
};
EntryRule entryRuleFor(const QString& numberFormat);

// Checks a typed entry against the rule of the active cell's number format.
// False when it is refused (the caller beeps and cancels). A divide-by-100
// rule rewrites the text to the divided value; a trailing "%" there means
// the same as without it ("5%" and "5" both give 0.05).
bool applyEntryRule(const QString& numberFormat, QString& editText);

// Keeps the active cell inside the edit area (columns A1 to B1, rows C1 to
// D1 of the sheet) and makes it the whole selection. A sheet whose four
// control cells are all 0 has no edit area and is left alone.
void clampSelection(platform::Spreadsheet& ss);

// Goals checklist: after check box id changed, an eleventh tick is taken
// back with the goals message, and column F lists the ticked goals.
void goalsCheckBoxChanged(platform::Spreadsheet& ss, int id, CalculatorEffects& fx);
// Lists the ticked goals of the goals checklist in column F again, from
// the goals' texts as they stand (after the labels changed language).
void listChosenGoals(sheet::Workbook& workbook);
extern const char* const kGoalsMessage;

// Mortgage: the two scenarios of columns C and D (amount, payment, payments
// a year, yearly rate in rows 2 to 5; compounding periods a year in G6 and
// I6); a payment that does not cover the first period's interest is raised
// with the payment message; rows 7 (term) and 8 (total interest) are
// written, or emptied while the scenario is incomplete or impossible.
void mortgageChanged(platform::Spreadsheet& ss, CalculatorEffects& fx);
extern const char* const kPaymentMessage;

// Savings projection: row 9 of scenario columns D and E from their rows 6
// and 7 and the parameters in F and G (return row 10, years row 12, salary
// growth row 16, salary row 18).
void savingsChanged(platform::Spreadsheet& ss, CalculatorEffects& fx);

// The rules that follow an accepted change of the active sheet.
void sheetChanged(platform::Spreadsheet& ss, CalculatorEffects& fx);

// Chart 69 as it is designed: 387 x 290 pixels, a grid of 3 rows ("Cash",
// "Fixed Income", "Equities") and 2 columns ("Your", "Ideal"), values in
// "$#,##0;[Red]($#,##0)".
constexpr int kChartWidth = 387;
constexpr int kChartHeight = 290;
void setUpChart69(platform::Chart& chart);
// Selects sheet 69 and fills the chart's grid from I2:I4 (column 1) and
// J2:J4 (column 2).
void fillChart69(platform::Spreadsheet& ss, platform::Chart& chart);

// Palette entries 17 to 56 of the calculators' colours.
void setCalculatorPalette(platform::Spreadsheet& ss);

} // namespace calculator
