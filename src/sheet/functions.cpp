/*
 * Implements the worksheet functions and the table that finds them by name. Each function gets the
 * evaluator and its arguments as unevaluated trees, so IF, IFERROR and CHOOSE can evaluate just
 * the branch they pick. Single values are read through Args, which keeps the first error until the
 * function asks for it, while ranges are walked cell by cell through visitNumbers, addUp or the
 * evaluator. The functions do not check how many arguments they got: many index the list directly,
 * up to the minimum in the table, so a caller must compare the count with the table's limits
 * before calling impl.
 */
#include "sheet/functions.h"

#include "sheet/criteria.h"
#include "sheet/decimal.h"
#include "sheet/evaluator.h"
#include "sheet/financial.h"
#include "sheet/number_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sheet {

namespace {

// An argument left blank still has a node of its own, of kind Missing, so it differs from one
// beyond the end of the list. IF gives 0 for the first and FALSE for the second.
bool isMissing(const std::unique_ptr<Expr>& e)
{
    return e->kind == Expr::Kind::Missing;
}

// Scalar arguments with defaults; the first error met is kept and returned
// by the function.
class Args
{
public:
    Args(Evaluator& ev, ArgList list) : m_ev(ev), m_list(list) {}

    size_t size() const { return m_list.size(); }
    bool present(size_t i) const { return i < m_list.size() && !isMissing(m_list[i]); }
    // Nothing is cached, so each call evaluates the argument again; the functions read an argument
    // once and keep the result. An error comes back as a plain value without setting m_failed,
    // which lets ISERROR and IFERROR look at it.
    Value value(size_t i)
    {
        if (!present(i))
            return Value();
        return m_ev.evaluate(*m_list[i]);
    }
    // The fallback covers an omitted or blank argument, not a reference to an empty cell, which
    // goes through toNumber. After an error the returned number means nothing, so callers test
    // failed() before using it.
    double number(size_t i, double fallback = 0)
    {
        if (!present(i))
            return fallback;
        const Number n = Evaluator::toNumber(value(i));
        if (n.error)
            fail(*n.error);
        return n.value;
    }
    QString text(size_t i)
    {
        const Value v = value(i);
        if (v.isError())
            fail(v.asError());
        return v.toText();
    }
    bool boolean(size_t i, bool fallback)
    {
        if (!present(i))
            return fallback;
        // #VALUE! is what gets reported unless toBoolean puts a more specific error here.
        ErrorCode e = ErrorCode::Value;
        auto b = Evaluator::toBoolean(value(i), e);
        if (!b)
            fail(e);
        return b.value_or(false);
    }
    void fail(ErrorCode e)
    {
        // Later errors are dropped, so the order in which a function reads its arguments decides
        // which error the user sees.
        if (!m_failed)
            m_error = e;
        m_failed = true;
    }
    bool failed() const { return m_failed; }
    Value error() const { return Value::error(m_error); }

private:
    // A reference and a view of the caller's list, so an Args must not outlive the call it was
    // made in.
    Evaluator& m_ev;
    ArgList m_list;
    // Means something only once m_failed is set.
    ErrorCode m_error = ErrorCode::Value;
    bool m_failed = false;
};

// Turns the empty result of the financial routines into #NUM!.
Value numberOrNum(std::optional<double> d)
{
    return d ? Value::number(*d) : Value::error(ErrorCode::Num);
}

// Numbers for the aggregate functions, handed to f in order: from
// references only numbers count (texts, booleans and blanks are passed over,
// errors stop); typed arguments count numbers, booleans and numeric texts.
// Ranges are walked in place, row by row, without copying their values.
template <class F>
std::optional<ErrorCode> visitNumbers(Evaluator& ev, ArgList args, F&& f, size_t from = 0)
{
    for (size_t i = from; i < args.size(); ++i) {
        if (isMissing(args[i]))
            continue;
        const Expr& e = *args[i];
        // Sheet 0 stands for the sheet being evaluated. A negative sheet number is left to
        // ev.operand below.
        if (e.kind == Expr::Kind::Reference && e.sheet >= 0) {
            const Sheet* s = ev.workbook().findSheet(e.sheet == 0 ? ev.sheet() : e.sheet);
            // A reference to a sheet that is not there adds nothing and raises no error here.
            if (!s)
                continue;
            std::optional<ErrorCode> err;
            s->forEachCell(e.range, [&](int, int, const Cell& c) {
                // The callback cannot end the walk, so after an error it ignores the remaining
                // cells. Numbers before the error have already gone to f, so a caller must discard
                // what it gathered when an error comes back.
                if (err)
                    return;
                if (c.value.isNumber())
                    f(c.value.asNumber());
                else if (c.value.isError())
                    err = c.value.asError();
            });
            if (err)
                return err;
            continue;
        }
        const Operand o = ev.operand(e);
        if (o.isMany()) {
            std::optional<ErrorCode> err;
            ev.forEachValue(o, [&](int, int, const Value& v) {
                if (err)
                    return;
                if (v.isNumber())
                    f(v.asNumber());
                else if (v.isError())
                    err = v.asError();
            });
            if (err)
                return err;
            continue;
        }
        const Number n = Evaluator::toNumber(o.value);
        if (n.error)
            return n.error;
        f(n.value);
    }
    return std::nullopt;
}

// Appends to out and leaves what is already there. NPV passes from = 1 to keep its rate out of the
// cash flows.
std::optional<ErrorCode> collectNumbers(Evaluator& ev, ArgList args, std::vector<double>& out,
                                        size_t from = 0)
{
    return visitNumbers(
        ev, args, [&](double d) { out.push_back(d); }, from);
}

// The sum and count of the numbers SUM and AVERAGE take, in argument order;
// a plain reference is added up by the sheet itself, the rest as
// visitNumbers gives it.
std::optional<ErrorCode> addUp(Evaluator& ev, ArgList args, double& sum, size_t& count)
{
    // sum and count are added to, not reset, so the caller starts them at 0. On an error both hold
    // a partial result.
    for (size_t i = 0; i < args.size(); ++i) {
        const Expr& e = *args[i];
        if (e.kind == Expr::Kind::Reference && e.sheet >= 0) {
            if (const Sheet* s = ev.workbook().findSheet(e.sheet == 0 ? ev.sheet() : e.sheet)) {
                if (auto err = s->addNumbers(e.range, sum, count))
                    return err;
            }
            continue;
        }
        // A span of one argument keeps the work in argument order; visitNumbers also takes care of
        // blank arguments.
        if (auto err = visitNumbers(ev, args.subspan(i, 1), [&](double d) {
                sum += d;
                ++count;
            }))
            return err;
    }
    return std::nullopt;
}

Value fnSum(Evaluator& ev, ArgList args)
{
    double s = 0;
    size_t n = 0;
    if (auto e = addUp(ev, args, s, n))
        return Value::error(*e);
    return Value::number(s);
}

Value fnAverage(Evaluator& ev, ArgList args)
{
    double s = 0;
    size_t n = 0;
    if (auto e = addUp(ev, args, s, n))
        return Value::error(*e);
    // With no numbers at all the average would be 0 / 0, so it becomes #DIV/0!, where SUM gives 0.
    if (n == 0)
        return Value::error(ErrorCode::Div0);
    return Value::number(s / static_cast<double>(n));
}

Value fnMin(Evaluator& ev, ArgList args)
{
    std::vector<double> v;
    if (auto e = collectNumbers(ev, args, v))
        return Value::error(*e);
    // min_element on an empty vector returns end(), which must not be dereferenced; no numbers
    // gives 0.
    return Value::number(v.empty() ? 0 : *std::min_element(v.begin(), v.end()));
}

Value fnMax(Evaluator& ev, ArgList args)
{
    std::vector<double> v;
    if (auto e = collectNumbers(ev, args, v))
        return Value::error(*e);
    return Value::number(v.empty() ? 0 : *std::max_element(v.begin(), v.end()));
}

// Errors are not passed on, they just do not count. Within a range only numbers count, while a
// single value also counts when it is a boolean or a text that reads as a number.
Value fnCount(Evaluator& ev, ArgList args)
{
    double n = 0;
    for (const auto& a : args) {
        if (isMissing(a))
            continue;
        const Operand o = ev.operand(*a);
        if (o.isMany()) {
            ev.forEachValue(o, [&](int, int, const Value& v) {
                if (v.isNumber())
                    ++n;
            });
        } else if (o.value.isNumber() || o.value.isBoolean() ||
                   (o.value.isText() && parseNumber(o.value.asText()))) {
            ++n;
        }
    }
    return Value::number(n);
}

// Counts values of whatever type, so an error adds one like a number or a text does.
Value fnCountA(Evaluator& ev, ArgList args)
{
    double n = 0;
    for (const auto& a : args) {
        if (isMissing(a))
            continue;
        const Operand o = ev.operand(*a);
        if (o.isMany())
            ev.forEachValue(o, [&](int, int, const Value&) { ++n; });
        else
            ++n;
    }
    return Value::number(n);
}

// Both corners are included, so 10 rows by 3 columns gives 30. Each side becomes a double before
// the multiplication, so a huge range cannot overflow int.
double cellCount(const CellRange& r)
{
    return static_cast<double>(r.last.row - r.first.row + 1) *
           static_cast<double>(r.last.column - r.first.column + 1);
}

Value fnCountIf(Evaluator& ev, ArgList args)
{
    const Operand range = ev.operand(*args[0]);
    // The criteria range must be a real reference, since the blanks are worked out from its
    // corners; an array or a single value gives #VALUE!.
    if (!range.ref)
        return Value::error(range.value.isError() ? range.value.asError() : ErrorCode::Value);
    Args a(ev, args);
    const Value crit = a.value(1);
    const Criteria c(crit);
    double n = 0, filled = 0;
    ev.forEachValue(*range.ref, [&](int, int, const Value& v) {
        ++filled;
        if (c.matches(v))
            ++n;
    });
    // The walk passes over blank cells, so they are added by subtraction. With 10 cells, 4 of them
    // filled and 1 of those matching, a criterion that also matches blanks gives 1 + (10 - 4) = 7.
    if (c.matchesEmpty())
        n += cellCount(range.ref->range) - filled;
    return Value::number(n);
}

Value fnSumIf(Evaluator& ev, ArgList args)
{
    const Operand range = ev.operand(*args[0]);
    if (!range.ref)
        return Value::error(range.value.isError() ? range.value.asError() : ErrorCode::Value);
    RangeRef sumRange = *range.ref;
    if (args.size() > 2 && !isMissing(args[2])) {
        const Operand s = ev.operand(*args[2]);
        if (!s.ref)
            return Value::error(s.value.isError() ? s.value.asError() : ErrorCode::Value);
        // The sum range takes the shape of the criteria range from its own corner.
        sumRange.sheet = s.ref->sheet;
        // Only the first corner moves. The last corner still belongs to the criteria range and
        // must not be relied on below, where cells are found by offset from the first.
        sumRange.range.first = s.ref->range.first;
    }
    Args a(ev, args);
    const Criteria c(a.value(1));
    // The shift from a criteria cell to the cell it adds. For criteria A1:A10 and a sum range
    // starting at C2, dr is 1 and dc is 2, so a match in A3 adds C4.
    const int dr = sumRange.range.first.row - range.ref->range.first.row;
    const int dc = sumRange.range.first.column - range.ref->range.first.column;
    double sum = 0;
    std::optional<ErrorCode> err;
    auto add = [&](int row, int column) {
        // A shifted range can run past the sheet's edge; pairs beyond it add nothing.
        if (row + dr > kMaxRow || column + dc > kMaxColumn)
            return;
        const Value v = ev.cellValue(sumRange.sheet, row + dr, column + dc);
        // Texts, booleans and blanks add nothing. The first error is remembered and returned after
        // the walk, and an error in a cell whose criteria cell does not match has no effect.
        if (v.isNumber())
            sum += v.asNumber();
        else if (v.isError() && !err)
            err = v.asError();
    };
    // A blank criteria cell may sit beside a number that must be added, so here each cell has to
    // be visited, not just the filled ones. That costs time in proportion to the range's area,
    // hence the limit of a million cells, beyond which the result is #NUM!.
    if (c.matchesEmpty()) {
        const CellRange& g = range.ref->range;
        if (cellCount(g) > 1e6)
            return Value::error(ErrorCode::Num);
        for (int r = g.first.row; r <= g.last.row; ++r) {
            for (int col = g.first.column; col <= g.last.column; ++col) {
                if (c.matches(ev.cellValue(range.ref->sheet, r, col)))
                    add(r, col);
            }
        }
    } else {
        ev.forEachValue(*range.ref, [&](int r, int col, const Value& v) {
            if (c.matches(v))
                add(r, col);
        });
    }
    if (err)
        return Value::error(*err);
    return Value::number(sum);
}

// Evaluates the condition and then one branch, so an error in the other branch does not reach the
// result.
Value fnIf(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const bool cond = a.boolean(0, false);
    if (a.failed())
        return a.error();
    if (cond)
        return isMissing(args[1]) ? Value::number(0) : ev.evaluate(*args[1]);
    // IF(A1>5,1) gives FALSE when the condition fails, but IF(A1>5,1,) has a blank third argument
    // and gives 0.
    if (args.size() < 3)
        return Value::boolean(false);
    return isMissing(args[2]) ? Value::number(0) : ev.evaluate(*args[2]);
}

// Shared by AND and OR. It does not stop once the outcome is settled, so an error in a later
// argument still replaces the result.
Value logical(Evaluator& ev, ArgList args, bool isAnd)
{
    bool any = false;
    // The value that changes nothing: TRUE for AND, FALSE for OR.
    bool result = isAnd;
    for (const auto& arg : args) {
        if (isMissing(arg))
            continue;
        const Operand o = ev.operand(*arg);
        std::optional<ErrorCode> err;
        auto take = [&](bool b) {
            any = true;
            result = isAnd ? (result && b) : (result || b);
        };
        // Texts in a range are passed over, while a single value that toBoolean cannot convert is
        // an error.
        if (o.isMany()) {
            ev.forEachValue(o, [&](int, int, const Value& v) {
                if (v.isBoolean())
                    take(v.asBoolean());
                else if (v.isNumber())
                    take(v.asNumber() != 0);
                else if (v.isError() && !err)
                    err = v.asError();
            });
        } else {
            ErrorCode e = ErrorCode::Value;
            auto b = Evaluator::toBoolean(o.value, e);
            if (!b)
                return Value::error(e);
            take(*b);
        }
        if (err)
            return Value::error(*err);
    }
    // Nothing supplied a truth value, for example a range holding just texts, so there is no
    // answer to give.
    if (!any)
        return Value::error(ErrorCode::Value);
    return Value::boolean(result);
}

Value fnAnd(Evaluator& ev, ArgList args)
{
    return logical(ev, args, true);
}

Value fnOr(Evaluator& ev, ArgList args)
{
    return logical(ev, args, false);
}

Value fnNot(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const bool b = a.boolean(0, false);
    return a.failed() ? a.error() : Value::boolean(!b);
}

Value fnTrue(Evaluator&, ArgList)
{
    return Value::boolean(true);
}

Value fnFalse(Evaluator&, ArgList)
{
    return Value::boolean(false);
}

enum class RoundMode { Nearest, Up, Down };

Value roundWith(Evaluator& ev, ArgList args, RoundMode mode)
{
    Args a(ev, args);
    const double x = a.number(0);
    const double digits = a.number(1);
    if (a.failed())
        return a.error();
    // Doubles span roughly 1e-324 to 1e308, so this many places to the right changes nothing and
    // this many to the left leaves 0. The test also keeps the cast to int below within range.
    if (std::fabs(digits) > 400)
        return Value::number(digits > 0 ? x : 0);
    // A fractional digit count is cut toward zero: 2.9 gives 2 and -1.5 gives -1.
    const int places = static_cast<int>(std::trunc(digits));
    // Rounding works on a Decimal because scaling a double by a power of ten would bring in binary
    // errors of its own.
    Decimal d = Decimal::fromDouble(x);
    switch (mode) {
    case RoundMode::Nearest:
        d.roundToFraction(places);
        break;
    case RoundMode::Up:
        d.roundUpToFraction(places);
        break;
    case RoundMode::Down:
        d.truncateToFraction(places);
        break;
    }
    return Value::number(d.toDouble());
}

Value fnRound(Evaluator& ev, ArgList args)
{
    return roundWith(ev, args, RoundMode::Nearest);
}

Value fnRoundUp(Evaluator& ev, ArgList args)
{
    return roundWith(ev, args, RoundMode::Up);
}

Value fnRoundDown(Evaluator& ev, ArgList args)
{
    return roundWith(ev, args, RoundMode::Down);
}

// The maths function is a template argument, so each instance is a plain function whose address
// fits the table's impl field.
template <double (*F)(double)> Value unaryMath(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double x = a.number(0);
    return a.failed() ? a.error() : Value::number(F(x));
}

// Gives the overloaded std::floor a single signature for unaryMath. INT rounds toward minus
// infinity, so -2.5 becomes -3.
double floorOf(double x)
{
    return std::floor(x);
}

double absOf(double x)
{
    return std::fabs(x);
}

Value fnMod(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double n = a.number(0), d = a.number(1);
    if (a.failed())
        return a.error();
    if (d == 0)
        return Value::error(ErrorCode::Div0);
    // The result takes the divisor's sign: for -3 and 2, floor(-1.5) is -2 and -3 + 4 gives 1; for
    // 3 and -2 the result is -1.
    return Value::number(n - d * std::floor(n / d));
}

Value fnSqrt(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double x = a.number(0);
    if (a.failed())
        return a.error();
    // Tested first because std::sqrt would return NaN for a negative number.
    if (x < 0)
        return Value::error(ErrorCode::Num);
    return Value::number(std::sqrt(x));
}

Value fnPower(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double x = a.number(0), y = a.number(1);
    if (a.failed())
        return a.error();
    std::optional<ErrorCode> err;
    const double r = Evaluator::power(x, y, err);
    return err ? Value::error(*err) : Value::number(r);
}

// Any nonzero type counts as 1, payments at the start of the period.
int typeArg(double t)
{
    return t != 0 ? 1 : 0;
}

Value fnPmt(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    // The declarators are evaluated left to right, so the leftmost bad argument supplies the
    // error. An omitted fv or type reads as 0. The other financial functions below read their
    // arguments the same way.
    const double r = a.number(0), n = a.number(1), pv = a.number(2), fv = a.number(3),
                 t = a.number(4);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::pmt(r, n, pv, fv, typeArg(t)));
}

Value fnPv(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double r = a.number(0), n = a.number(1), p = a.number(2), fv = a.number(3),
                 t = a.number(4);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::pv(r, n, p, fv, typeArg(t)));
}

Value fnFv(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double r = a.number(0), n = a.number(1), p = a.number(2), pv = a.number(3),
                 t = a.number(4);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::fv(r, n, p, pv, typeArg(t)));
}

Value fnNper(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double r = a.number(0), p = a.number(1), pv = a.number(2), fv = a.number(3),
                 t = a.number(4);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::nper(r, p, pv, fv, typeArg(t)));
}

Value fnRate(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    // The search starts from a rate of 10% unless a guess is given; IRR uses the same default.
    const double n = a.number(0), p = a.number(1), pv = a.number(2), fv = a.number(3),
                 t = a.number(4), guess = a.number(5, 0.1);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::rate(n, p, pv, fv, typeArg(t), guess));
}

Value fnIpmt(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    // The period comes before the number of periods here and in PPMT, matching the order
    // financial::ipmt and financial::ppmt take.
    const double r = a.number(0), per = a.number(1), n = a.number(2), pv = a.number(3),
                 fv = a.number(4), t = a.number(5);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::ipmt(r, per, n, pv, fv, typeArg(t)));
}

Value fnPpmt(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double r = a.number(0), per = a.number(1), n = a.number(2), pv = a.number(3),
                 fv = a.number(4), t = a.number(5);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::ppmt(r, per, n, pv, fv, typeArg(t)));
}

Value fnNpv(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const double r = a.number(0);
    if (a.failed())
        return a.error();
    std::vector<double> v;
    // Blanks and texts in a range take up no period, so later values move forward. At a rate of
    // 0.1, the cells 100, blank, 121 are discounted as periods 1 and 2: 100 / 1.1 + 121 / 1.21,
    // about 190.91.
    if (auto e = collectNumbers(ev, args, v, 1))
        return Value::error(*e);
    return numberOrNum(financial::npv(r, v));
}

Value fnIrr(Evaluator& ev, ArgList args)
{
    std::vector<double> v;
    // The cash flows come from the first argument alone; the span of one keeps the guess from
    // being taken as a payment.
    if (auto e = collectNumbers(ev, args.subspan(0, 1), v))
        return Value::error(*e);
    Args a(ev, args);
    const double guess = a.number(1, 0.1);
    if (a.failed())
        return a.error();
    return numberOrNum(financial::irr(v, guess));
}

Value fnConcatenate(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    QString s;
    // The loop runs through all arguments even after an error; Args keeps the first one and the
    // joined text is then dropped.
    for (size_t i = 0; i < a.size(); ++i)
        s += a.text(i);
    return a.failed() ? a.error() : Value::text(s);
}

Value fnLeft(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const QString s = a.text(0);
    const double n = a.number(1, 1);
    if (a.failed())
        return a.error();
    if (n < 0)
        return Value::error(ErrorCode::Value);
    // The cap comes before the cast because converting a double too large for the integer type is
    // undefined. The fraction is cut, so 2.9 takes 2 characters, and a count beyond the length
    // gives the whole text.
    return Value::text(s.left(static_cast<qsizetype>(std::min(n, 1e9))));
}

Value fnRight(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const QString s = a.text(0);
    const double n = a.number(1, 1);
    if (a.failed())
        return a.error();
    if (n < 0)
        return Value::error(ErrorCode::Value);
    return Value::text(s.right(static_cast<qsizetype>(std::min(n, 1e9))));
}

Value fnMid(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const QString s = a.text(0);
    const double start = a.number(1), n = a.number(2);
    if (a.failed())
        return a.error();
    if (start < 1 || n < 0)
        return Value::error(ErrorCode::Value);
    // Past the end the result is an empty text, not an error. This also bounds start before it is
    // cast below.
    if (start > static_cast<double>(s.size()))
        return Value::text(QString());
    // Formulas count characters from 1 and QString from 0: start 2 and length 3 in "abcdef"
    // becomes mid(1, 3), "bcd".
    return Value::text(
        s.mid(static_cast<qsizetype>(start) - 1, static_cast<qsizetype>(std::min(n, 1e9))));
}

Value fnLen(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const QString s = a.text(0);
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as 2.
    return a.failed() ? a.error() : Value::number(static_cast<double>(s.size()));
}

Value fnText(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    Value v = a.value(0);
    const QString code = a.text(1);
    // An error in the value is returned ahead of one in the format code, though both arguments
    // have been read by now.
    if (v.isError())
        return v;
    if (a.failed())
        return a.error();
    // A text that reads as a number is formatted as that number; other texts, and booleans, go to
    // the format unchanged.
    if (v.isText()) {
        if (auto d = parseNumber(v.asText()))
            v = Value::number(*d);
    } else if (v.isEmpty()) {
        v = Value::number(0);
    }
    return Value::text(NumberFormat(code).format(v, NumberStyle::English).text);
}

Value fnValue(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const Value v = a.value(0);
    if (v.isError() || v.isNumber())
        return v;
    if (v.isEmpty())
        return Value::number(0);
    if (v.isText()) {
        if (auto d = parseNumber(v.asText()))
            return Value::number(*d);
    }
    // Reached by booleans and by texts that do not read as numbers.
    return Value::error(ErrorCode::Value);
}

Value fnIsBlank(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    return Value::boolean(a.value(0).isEmpty());
}

Value fnIsNumber(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    return Value::boolean(a.value(0).isNumber());
}

Value fnIsError(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    return Value::boolean(a.value(0).isError());
}

Value fnIfError(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const Value v = a.value(0);
    // An empty result becomes 0. The fallback is evaluated only when the first argument is an
    // error.
    if (!v.isError())
        return v.isEmpty() ? Value::number(0) : v;
    return isMissing(args[1]) ? Value::number(0) : ev.evaluate(*args[1]);
}

// The range an argument refers to, or the error that stands for it.
std::optional<RangeRef> rangeArg(Evaluator& ev, const Expr& e, Value& error)
{
    const Operand o = ev.operand(e);
    if (o.ref)
        return o.ref;
    // error is written only when no range is returned, so callers must read it only then.
    error = o.value.isError() ? o.value : Value::error(ErrorCode::Value);
    return std::nullopt;
}

bool exactMatch(const Value& lookup, const Value& cell)
{
    // The lookup text is the pattern and the cell the text tested against it, so swapping them
    // would let wildcards in cells match. Other types must agree, so the text "5" does not match
    // the number 5.
    if (lookup.isText() && cell.isText())
        return Criteria::wildcardMatch(lookup.asText(), cell.asText());
    return lookup.type() == cell.type() && Evaluator::compare(lookup, cell) == 0;
}

bool sameKind(const Value& a, const Value& b)
{
    return a.type() == b.type();
}

Value fnVlookup(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const Value lookup = a.value(0);
    if (lookup.isError())
        return lookup;
    Value err;
    auto table = rangeArg(ev, *args[1], err);
    if (!table)
        return err;
    const double col = a.number(2);
    const bool approximate = a.boolean(3, true);
    if (a.failed())
        return a.error();
    const CellRange& g = table->range;
    const int width = g.last.column - g.first.column + 1;
    if (col < 1)
        return Value::error(ErrorCode::Value);
    if (col > width)
        return Value::error(ErrorCode::Ref);
    const int target = g.first.column + static_cast<int>(col) - 1;
    // 0 stands for not found, which relies on rows being numbered from 1.
    int found = 0;
    const Sheet* s = ev.workbook().findSheet(table->sheet);
    if (!s)
        return Value::error(ErrorCode::Ref);
    for (int r = g.first.row; r <= g.last.row && r <= kMaxRow; ++r) {
        const Value& v = s->value(r, g.first.column);
        // The approximate search expects the first column in ascending order and keeps the last
        // row not above the lookup value. With 10, 20, 30 and a lookup of 25, the row of 20 is
        // kept and 30 ends the walk. An exact search takes the first match in any order.
        if (approximate) {
            // Cells of another type are passed over without ending the search, so a text heading
            // above numbers does no harm.
            if (!sameKind(v, lookup))
                continue;
            if (Evaluator::compare(v, lookup) > 0)
                break;
            found = r;
        } else if (exactMatch(lookup, v)) {
            found = r;
            break;
        }
        if (r >= s->usedRange().last.row)
            break;
    }
    if (!found)
        return Value::error(ErrorCode::NA);
    return ev.cellValue(table->sheet, found, target);
}

Value fnMatch(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    const Value lookup = a.value(0);
    if (lookup.isError())
        return lookup;
    Value err;
    auto range = rangeArg(ev, *args[1], err);
    if (!range)
        return err;
    const double type = a.number(2, 1);
    if (a.failed())
        return a.error();
    const CellRange& g = range->range;
    // The range must be one column or one row, and a single cell counts as a column. A block of
    // several rows and columns gives #N/A.
    const bool vertical = g.first.column == g.last.column;
    if (!vertical && g.first.row != g.last.row)
        return Value::error(ErrorCode::NA);
    const int count = vertical ? g.last.row - g.first.row + 1 : g.last.column - g.first.column + 1;
    const CellRange used = ev.workbook().findSheet(range->sheet)
                               ? ev.workbook().findSheet(range->sheet)->usedRange()
                               : CellRange{};
    // Cells beyond the used area need no visit. For A5:A1000 with row 20 the last used, the limit
    // is min(996, 16) = 16. A range starting past the used area gives a limit of 0 or less, so the
    // loop does not run and the result is #N/A.
    const int limit = std::min(count, vertical ? used.last.row - g.first.row + 1
                                               : used.last.column - g.first.column + 1);
    int found = 0;
    for (int i = 0; i < limit; ++i) {
        const Value v = vertical ? ev.cellValue(range->sheet, g.first.row + i, g.first.column)
                                 : ev.cellValue(range->sheet, g.first.row, g.first.column + i);
        // Type 0 takes the first exact match, wildcards included, and needs no sorted order.
        if (type == 0) {
            if (exactMatch(lookup, v)) {
                found = i + 1;
                break;
            }
            continue;
        }
        if (!sameKind(v, lookup))
            continue;
        const int c = Evaluator::compare(v, lookup);
        // A positive type expects ascending values and keeps the last one not above the lookup; a
        // negative type expects descending values and keeps the last one not below it. With 30,
        // 20, 10, a lookup of 15 and type -1, the result is 2. Among equal values the last
        // position wins.
        if (type > 0) {
            if (c > 0)
                break;
            found = i + 1;
        } else {
            if (c < 0)
                break;
            found = i + 1;
        }
    }
    return found ? Value::number(found) : Value::error(ErrorCode::NA);
}

Value fnIndex(Evaluator& ev, ArgList args)
{
    Value err;
    auto range = rangeArg(ev, *args[0], err);
    if (!range)
        return err;
    Args a(ev, args);
    double row = a.number(1, 0);
    double col = a.number(2, 0);
    if (a.failed())
        return a.error();
    const CellRange& g = range->range;
    const int height = g.last.row - g.first.row + 1;
    const int width = g.last.column - g.first.column + 1;
    if (height == 1 && args.size() < 3) {
        // INDEX(A1:C1, 2): a single row is indexed by its columns.
        col = row;
        row = 1;
    }
    // A 0 or omitted index is filled in where that side of the range has just one row or column.
    // Otherwise it ends as #REF! below, since the result is a single cell.
    if (row == 0 && height == 1)
        row = 1;
    if (col == 0 && width == 1)
        col = 1;
    // Must come before the next test, which would report negative indexes as #REF! too.
    if (row < 0 || col < 0)
        return Value::error(ErrorCode::Value);
    if (row < 1 || col < 1 || row > height || col > width)
        return Value::error(ErrorCode::Ref);
    // Indexes count from the range's own corner: row 2, column 3 of a range starting at B2 is D3.
    return ev.cellValue(range->sheet, g.first.row + static_cast<int>(row) - 1,
                        g.first.column + static_cast<int>(col) - 1);
}

Value fnChoose(Evaluator& ev, ArgList args)
{
    Args a(ev, args);
    // Cut to a whole number before the range test, so 2.9 picks the second choice and 0.9 is out
    // of range.
    const double i = std::trunc(a.number(0));
    if (a.failed())
        return a.error();
    if (i < 1 || i > static_cast<double>(args.size() - 1))
        return Value::error(ErrorCode::Value);
    // args[0] is the index itself, so choice i sits at args[i] and there are args.size() - 1
    // choices.
    const auto& chosen = args[static_cast<size_t>(i)];
    return isMissing(chosen) ? Value::number(0) : ev.evaluate(*chosen);
}

// Rows must stay in name order, as findFunction searches by halving. A row's position is also the
// function number in the binary form of formulas, so adding a row shifts the numbers after it and
// stored forms must be read through a map of their own numbering. The minimum count is what lets
// the functions index their required arguments directly, so lowering one means checking its
// function first.
constexpr FunctionInfo kFunctions[] = {
    {"ABS", 1, 1, unaryMath<absOf>},
    {"AND", 1, -1, fnAnd},
    {"AVERAGE", 1, -1, fnAverage},
    {"CHOOSE", 2, -1, fnChoose},
    {"CONCATENATE", 1, -1, fnConcatenate},
    {"COUNT", 1, -1, fnCount},
    {"COUNTA", 1, -1, fnCountA},
    {"COUNTIF", 2, 2, fnCountIf},
    {"FALSE", 0, 0, fnFalse},
    {"FV", 3, 5, fnFv},
    {"IF", 2, 3, fnIf},
    {"IFERROR", 2, 2, fnIfError},
    {"INDEX", 2, 3, fnIndex},
    {"INT", 1, 1, unaryMath<floorOf>},
    {"IPMT", 4, 6, fnIpmt},
    {"IRR", 1, 2, fnIrr},
    {"ISBLANK", 1, 1, fnIsBlank},
    {"ISERROR", 1, 1, fnIsError},
    {"ISNUMBER", 1, 1, fnIsNumber},
    {"LEFT", 1, 2, fnLeft},
    {"LEN", 1, 1, fnLen},
    {"MATCH", 2, 3, fnMatch},
    {"MAX", 1, -1, fnMax},
    {"MID", 3, 3, fnMid},
    {"MIN", 1, -1, fnMin},
    {"MOD", 2, 2, fnMod},
    {"NOT", 1, 1, fnNot},
    {"NPER", 3, 5, fnNper},
    {"NPV", 2, -1, fnNpv},
    {"OR", 1, -1, fnOr},
    {"PMT", 3, 5, fnPmt},
    {"POWER", 2, 2, fnPower},
    {"PPMT", 4, 6, fnPpmt},
    {"PV", 3, 5, fnPv},
    {"RATE", 3, 6, fnRate},
    {"RIGHT", 1, 2, fnRight},
    {"ROUND", 2, 2, fnRound},
    {"ROUNDDOWN", 2, 2, fnRoundDown},
    {"ROUNDUP", 2, 2, fnRoundUp},
    {"SQRT", 1, 1, fnSqrt},
    {"SUM", 1, -1, fnSum},
    {"SUMIF", 2, 3, fnSumIf},
    {"TEXT", 2, 2, fnText},
    {"TRUE", 0, 0, fnTrue},
    {"VALUE", 1, 1, fnValue},
    {"VLOOKUP", 3, 4, fnVlookup},
};

} // namespace

const FunctionInfo* findFunction(QStringView name)
{
    // Finds the first row not below the name, using the same case-insensitive comparison as the
    // test after it. An unknown name lands on a neighbour, for example SUMX on TEXT, so the row
    // must still be compared for equality.
    const auto it =
        std::lower_bound(std::begin(kFunctions), std::end(kFunctions), name,
                         [](const FunctionInfo& f, QStringView n) {
                             return QLatin1String(f.name).compare(n, Qt::CaseInsensitive) < 0;
                         });
    if (it != std::end(kFunctions) &&
        QLatin1String(it->name).compare(name, Qt::CaseInsensitive) == 0)
        return &*it;
    return nullptr;
}

// The table has static storage, so the span and pointers to its rows stay valid for the whole run.
std::span<const FunctionInfo> allFunctions()
{
    return kFunctions;
}

} // namespace sheet
