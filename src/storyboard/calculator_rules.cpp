/*
 * Holds the rules behind the calculator sheets: which typed entries are accepted, where the
 * selection may go, which goals are listed, and how the mortgage and savings results are worked
 * out. Most functions read fixed cells of the control's active sheet and write their results back
 * to it, so the right sheet must be active first. sheetChanged chooses the calculation by sheet
 * number, and each calculation runs two scenarios in separate columns. Sums of money go through
 * Currency, and a scenario whose amounts do not fit clears its results instead of showing a
 * figure.
 */
#include "storyboard/calculator_rules.h"

#include "platform/chart.h"
#include "platform/spreadsheet.h"
#include "sheet/number_format.h"
#include "sheet/sheet.h"
#include "sheet/value.h"
#include "sheet/workbook.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/currency.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace calculator {

// Only marked for translation here. The lookup happens where the message is shown, and must use
// the same "calculator" context to find the translated text.
const char* const kGoalsMessage = QT_TRANSLATE_NOOP(
    "calculator",
    "Remember to keep your goals as focused as possible. While all of these items are "
    "important, please choose only the ten most critical to you today.");
const char* const kPaymentMessage =
    QT_TRANSLATE_NOOP("calculator", "The payment entered will not cover the interest on the "
                                    "mortgage.\nTherefore it was changed to the minimum amount "
                                    "required.");

namespace {

constexpr int kInformation = 64;
// More payments than this (a thousand years of weekly payments and more)
// mean a payment too small to be a plan: no term is shown.
constexpr long kMaxPayments = 100000;
// A projection over more years than this gives no result.
constexpr int kMaxYears = 10000;

// A sheet number the workbook does not have counts as not filled, so callers need no check of
// their own.
bool filled(const platform::Spreadsheet& ss, int row, int column)
{
    const sheet::Sheet* s = ss.workbook().findSheet(ss.sheet());
    return s && !s->value(row, column).isEmpty();
}

// The typed text as a number the way the entry rules read it: blanks, a
// sign, "$", thousands commas, a decimal point, an exponent; a trailing
// "%" only where the rule takes percentages.
std::optional<double> typedNumber(const QString& text, bool percent)
{
    QString t = text.trimmed();
    if (percent && t.endsWith(QLatin1Char('%')))
        t.chop(1);
    // One trailing sign has been taken off by now if the rule allows it, so "5%" passes as 5 while
    // "5%%", or "5%" under another rule, is refused.
    if (t.contains(QLatin1Char('%')))
        return std::nullopt;
    if (sheet::numberStyle() == sheet::NumberStyle::FrenchCanadian) {
        // Written as the cells show it: blanks (plain, no-break or narrow)
        // between thousands, a decimal comma, the dollar sign after.
        t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
        if (t.endsWith(QLatin1Char('$')))
            t.chop(1);
        // With both marks present the replacement below would turn "1,234.50" into "1.234.50", so
        // such a text is refused.
        if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
            return std::nullopt;
        // By this step "1 234,50 $" has become "1234,50", and the point makes it readable as
        // 1234.5.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return sheet::parseNumber(t);
}

} // namespace

// The formats are compared as whole strings: one that differs in a single character gets no rule,
// and its entries are taken as typed.
EntryRule entryRuleFor(const QString& f)
{
    if (f == QLatin1String("$#,##0.00_);($#,##0.00)"))
        return EntryRule::MoneyBelowLimit;
    if (f == QLatin1String("###0") || f == QLatin1String("#,##0"))
        return EntryRule::Numeric;
    if (f == QLatin1String("0.00") || f == QLatin1String("0.0%") || f == QLatin1String("0.00%"))
        return EntryRule::NumericPercent;
    return EntryRule::None;
}

bool applyEntryRule(const QString& numberFormat, QString& editText)
{
    const EntryRule rule = entryRuleFor(numberFormat);
    if (rule == EntryRule::None)
        return true;
    const std::optional<double> v = typedNumber(editText, rule == EntryRule::NumericPercent);
    if (!v)
        return false;
    // The cell reads what it is given in English form.
    if (sheet::numberStyle() == sheet::NumberStyle::FrenchCanadian &&
        rule != EntryRule::NumericPercent)
        editText = sheet::numberToText(*v);
    switch (rule) {
    case EntryRule::MoneyBelowLimit:
        // Only the upper end is checked: the limit itself is refused and negative amounts pass.
        return *v < kMoneyLimit;
    case EntryRule::NumericPercent:
        // The cell gets the fraction, whether or not the sign was typed: "7.5" and "7.5%" both
        // become 0.075. The text is rewritten here in either number style, which is why the French
        // step above leaves this rule out.
        editText = sheet::numberToText(*v / 100);
        return true;
    default:
        return true;
    }
}

void clampSelection(platform::Spreadsheet& ss)
{
    // A1 to D1 of the active sheet hold the first column, last column, first row and last row the
    // selection may reach. With 3, 5, 2 and 9 there, a move to row 1, column 7 ends at row 2,
    // column 5.
    const int firstColumn = static_cast<int>(ss.number(1, 1));
    const int lastColumn = static_cast<int>(ss.number(1, 2));
    const int firstRow = static_cast<int>(ss.number(1, 3));
    const int lastRow = static_cast<int>(ss.number(1, 4));
    // Four zeros mean that the sheet sets no bounds, and the selection stays as it is.
    if (!firstColumn && !lastColumn && !firstRow && !lastRow)
        return;
    int row = ss.activeRow(), column = ss.activeColumn();
    if (column < firstColumn)
        column = firstColumn;
    if (column > lastColumn)
        column = lastColumn;
    if (row < firstRow)
        row = firstRow;
    if (row > lastRow)
        row = lastRow;
    // Done even when the cell was already within bounds, so a selected range shrinks to the active
    // cell.
    ss.setActiveCell(row, column);
    ss.setSelection(row, column, row, column);
}

void goalsCheckBoxChanged(platform::Spreadsheet& ss, int id, CalculatorEffects& fx)
{
    if (ss.number(22, 5) > 10) {
        // The box is put back before the loop below reads column 5 to build the list.
        ss.setCheckBoxValue(id, 0);
        // Every message of the program carries its name as the title.
        fx.ShowMessage(QCoreApplication::translate("calculator", kGoalsMessage), 0 + kInformation,
                       QStringLiteral("Varnelle"));
    }
    int k = 2;
    for (int row = 2; row <= 21; ++row) {
        // Clearing and writing can share one pass because k never exceeds row: a text lands in a
        // row already cleared and is not wiped later. Goals chosen in rows 3 and 7 end up in rows
        // 2 and 3 of column 6.
        ss.clearRange(row, 6, row, 6);
        if (ss.number(row, 5) == 1) {
            ss.setText(k, 6, ss.text(row, 2));
            ++k;
        }
    }
}

// Builds the same list as goalsCheckBoxChanged, but directly in the workbook: it does not depend
// on the active sheet, and it neither checks the limit of ten nor shows a message.
void listChosenGoals(sheet::Workbook& workbook)
{
    const sheet::Sheet* goals = workbook.findSheet(kGoalsSheet);
    if (!goals)
        return;
    workbook.clearContents(kGoalsSheet, sheet::CellRange{{2, 6}, {21, 6}});
    int k = 2;
    for (int row = 2; row <= 21; ++row)
        if (goals->value(row, 5) == sheet::Value::number(1))
            workbook.setValue(kGoalsSheet, k++, 6, goals->value(row, 2));
}

namespace {

void clearMortgageResults(platform::Spreadsheet& ss, int column)
{
    ss.clearRange(7, column, 8, column);
}

// Rows 2 to 5 of the column give the amount, payment, payments per year and yearly rate; row 6 of
// compoundingColumn gives the compounding periods per year. Row 7 receives the term as text and
// row 8 the total interest.
void mortgageScenario(platform::Spreadsheet& ss, int column, int compoundingColumn,
                      CalculatorEffects& fx)
{
    for (int row = 2; row <= 5; ++row) {
        if (!filled(ss, row, column)) {
            clearMortgageResults(ss, column);
            return;
        }
    }
    const std::optional<Currency> amount = Currency::from(ss.number(2, column));
    std::optional<Currency> payment = Currency::from(ss.number(3, column));
    const double perYear = ss.number(4, column);
    const double rate = ss.number(5, column);
    const double periods = ss.number(6, compoundingColumn);
    // Nothing to amortise, or a rate that cannot be turned into one per
    // payment: no result rather than a division by zero.
    if (!amount || !payment || *amount <= Currency() || perYear <= 0 || periods <= 0 ||
        1 + rate / periods <= 0) {
        clearMortgageResults(ss, column);
        return;
    }
    // Converts the compounded yearly rate into one per payment. A rate of 0.06 with 2 periods and
    // 12 payments a year gives 1.03^(1/6) - 1, about 0.00494.
    const double i = std::pow(1 + rate / periods, periods / perYear) - 1;
    const double firstInterest = amount->toDouble() * i;
    // The payment must exceed the first period's interest, also once that
    // interest is rounded to an amount, or the balance would never fall.
    if (payment->toDouble() <= firstInterest || *payment <= Currency::of(firstInterest)) {
        // On 100000 at that rate the first interest is about 493.86, so an entered payment of 400
        // becomes about 498.86. It is written back to row 3 so that the sheet shows the payment
        // the results rest on.
        payment = Currency::from(firstInterest + 5);
        if (!payment) {
            clearMortgageResults(ss, column);
            return;
        }
        ss.setNumber(3, column, payment->toDouble());
        fx.ShowMessage(QCoreApplication::translate("calculator", kPaymentMessage), 0 + kInformation,
                       QStringLiteral("Varnelle"));
    }

    fx.SetHourglass(true);
    Currency principal = *amount;
    // Any amount above zero would do: it only lets the loop start and is replaced in the first
    // pass.
    Currency balance = Currency::of(1);
    Currency total;
    long payments = 0;
    bool ok = true;
    while (balance > Currency()) {
        // A remainder smaller than one payment ends the loop, and no further interest is added for
        // it.
        if (principal < *payment)
            break;
        if (++payments > kMaxPayments) {
            ok = false;
            break;
        }
        const std::optional<Currency> interest = Currency::from(principal.toDouble() * i);
        const std::optional<Currency> repaid = interest ? payment->minus(*interest) : std::nullopt;
        const std::optional<Currency> next = repaid ? principal.minus(*repaid) : std::nullopt;
        const std::optional<Currency> sum = interest ? total.plus(*interest) : std::nullopt;
        // An amount that does not fit leaves the optionals after it empty, so this one test covers
        // all four steps. The running figures are changed only after it passes.
        if (!next || !sum) {
            ok = false;
            break;
        }
        balance = *next;
        total = *sum;
        principal = balance;
    }
    // The loop is left only by its condition or by break, so the pointer is restored on success
    // and failure alike.
    fx.SetHourglass(false);
    if (!ok) {
        clearMortgageResults(ss, column);
        return;
    }

    ss.setNumber(8, column, total.toDouble());
    // The term is everything paid divided by the payments of one year, not the loop's count. With
    // 126000 paid in all at 1000 a month it is 10.5, shown as 10 years and 6 months.
    const double years = (amount->toDouble() + total.toDouble()) / (payment->toDouble() * perYear);
    const long months = std::lround(std::nearbyint(years * 12)) % 12;
    // When the months round to a full year, the years must round as well: 9.99 years is 119.88
    // months, rounded to 120, so 0 months are left and truncation would show 9 years instead of
    // 10.
    const long whole =
        months == 0 ? std::lround(std::nearbyint(years)) : static_cast<long>(std::trunc(years));
    ss.setText(
        7, column,
        QCoreApplication::translate("calculator", "%1 year(s) %2 month(s)").arg(whole).arg(months));
}

// Adds up yearly contributions: the one of year k has grown k times with the salary and then earns
// the return for the n - k years left. Both ends count, so 2 years make three contributions: 5000
// a year without growth at a return of 0.1 gives 6050 + 5500 + 5000 = 16550. A negative number of
// years, once rounded below zero, gives 0.
void savingsScenario(platform::Spreadsheet& ss, int column, int parameters)
{
    const double a = ss.number(6, column);
    const double b = ss.number(7, column);
    const double salary = ss.number(18, parameters);
    const double growth = ss.number(16, parameters);
    const double ret = ss.number(10, parameters);
    const double years = ss.number(12, parameters);
    // Checked before rounding, so a huge number of years reaches neither lround nor the loop.
    if (std::fabs(years) > kMaxYears) {
        ss.clearRange(9, column, 9, column);
        return;
    }
    const long n = std::lround(std::nearbyint(years));
    Currency sum;
    for (long k = 0; k <= n; ++k) {
        const double term = (a + b) * salary * std::pow(1 + growth, static_cast<double>(k)) *
                            std::pow(1 + ret, static_cast<double>(n - k));
        const std::optional<Currency> t = Currency::from(term);
        const std::optional<Currency> next = t ? sum.plus(*t) : std::nullopt;
        if (!next) {
            // Beyond what an amount can hold: no result.
            ss.clearRange(9, column, 9, column);
            return;
        }
        sum = *next;
    }
    ss.setNumber(9, column, sum.toDouble());
}

} // namespace

// The scenarios are independent: one with a missing input clears only its own column's results.
void mortgageChanged(platform::Spreadsheet& ss, CalculatorEffects& fx)
{
    mortgageScenario(ss, 3, 7, fx); // C with G6
    mortgageScenario(ss, 4, 9, fx); // D with I6
}

void savingsChanged(platform::Spreadsheet& ss, CalculatorEffects& fx)
{
    // Set here and not in savingsScenario, which has several early returns; the pointer comes back
    // whichever one is taken.
    fx.SetHourglass(true);
    savingsScenario(ss, 4, 6); // D with F
    savingsScenario(ss, 5, 7); // E with G
    fx.SetHourglass(false);
}

void sheetChanged(platform::Spreadsheet& ss, CalculatorEffects& fx)
{
    if (ss.sheet() == kMortgageSheet)
        mortgageChanged(ss, fx);
    else if (ss.sheet() == kSavingsSheet)
        savingsChanged(ss, fx);
}

void setUpChart69(platform::Chart& chart)
{
    chart.setGridSize(3, 2);
    const char* rows[] = {QT_TRANSLATE_NOOP("calculator", "Cash"),
                          QT_TRANSLATE_NOOP("calculator", "Fixed Income"),
                          QT_TRANSLATE_NOOP("calculator", "Equities")};
    for (int r = 1; r <= 3; ++r) {
        // setRow and setColumn choose the place that the next label or data call applies to, so
        // they must come first.
        chart.setRow(r);
        chart.setRowLabel(QCoreApplication::translate("calculator", rows[r - 1]));
    }
    chart.setColumn(1);
    chart.setColumnLabel(QCoreApplication::translate("calculator", "Your"));
    chart.setColumn(2);
    chart.setColumnLabel(QCoreApplication::translate("calculator", "Ideal"));
    chart.setValueFormat(QStringLiteral("$#,##0;[Red]($#,##0)"));
    // Colours of the calculators' palette: blue for the holdings, green for
    // the ideal mix, on the pale yellow of the sheets.
    chart.setSeriesColour(1, QColor(57, 90, 156));
    chart.setSeriesColour(2, QColor(99, 189, 57));
    chart.setBackgroundColour(QColor(239, 239, 181));
    chart.setAccessibleName(QCoreApplication::translate("calculator", "Asset mix chart"));
    chart.resize(kChartWidth, kChartHeight);
}

void fillChart69(platform::Spreadsheet& ss, platform::Chart& chart)
{
    // The reads below go to the active sheet, so the chart's sheet is made active, and it stays so
    // afterwards.
    if (!ss.setSheet(kChartSheet))
        return;
    for (int column = 1; column <= 2; ++column) {
        chart.setColumn(column);
        for (int row = 1; row <= 3; ++row) {
            chart.setRow(row);
            // Chart rows and columns start at 1: row 3, column 2 of the chart reads row 4, column
            // 10, which is J4.
            chart.setData(ss.number(row + 1, 8 + column)); // I2:I4, J2:J4
        }
    }
}

void setCalculatorPalette(platform::Spreadsheet& ss)
{
    static const uint8_t kColours[40][3] = {
        {231, 239, 173}, {222, 231, 165}, {239, 239, 181}, {214, 222, 156}, {206, 214, 148},
        {57, 90, 156},   {57, 66, 66},    {41, 156, 123},  {41, 148, 115},  {41, 74, 16},
        {41, 66, 16},    {33, 66, 115},   {16, 140, 99},   {16, 132, 99},   {16, 132, 90},
        {16, 49, 99},    {16, 33, 66},    {16, 24, 33},    {0, 33, 82},     {0, 16, 41},
        {115, 107, 99},  {115, 99, 99},   {115, 99, 74},   {222, 206, 222}, {115, 99, 66},
        {107, 99, 115},  {107, 99, 99},   {107, 90, 99},   {107, 90, 90},   {107, 82, 74},
        {107, 82, 57},   {107, 74, 57},   {99, 189, 57},   {99, 156, 49},   {99, 82, 90},
        {99, 74, 74},    {90, 82, 90},    {255, 231, 156}, {255, 255, 90},  {255, 214, 140}};
    for (int i = 0; i < 40; ++i) {
        const uint8_t* c = kColours[i];
        // The table fills entries 17 to 56 in its own order, so moving a row changes which entry
        // gets that colour.
        ss.setPaletteEntry(17 + i, (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2]);
    }
}

} // namespace calculator
