/*
 * Computes the value of a parsed formula by walking its expression tree recursively. Errors travel
 * as ordinary values and are passed up by the operators, not thrown. evaluate always yields a
 * single value, while operand keeps a reference or an array whole for a caller that wants all its
 * cells. Other cells are read as the sheet holds them, not evaluated from here, so they must be up
 * to date first.
 */
#include "sheet/evaluator.h"

#include "sheet/functions.h"

#include <cmath>

namespace sheet {

namespace {

// Values of different types compare by rank alone: any number is below any text, and any text
// below FALSE.
int typeRank(Value::Type t)
{
    switch (t) {
    case Value::Type::Number:
        return 0;
    case Value::Type::Text:
        return 1;
    case Value::Type::Boolean:
        return 2;
    default:
        return 3;
    }
}

// Equal when they agree to 15 significant digits, as the spreadsheet compares.
int compareNumbers(double a, double b)
{
    // Settles equal infinities too, whose difference below would not be a number.
    if (a == b)
        return 0;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger value: 0.1 + 0.2 and 0.3 differ by about 6e-17, below
    // 3e-16, and count as equal. Against zero there is no slack, as the difference is then the
    // scale itself.
    if (std::fabs(a - b) <= scale * 1e-15)
        return 0;
    return a < b ? -1 : 1;
}

} // namespace

// The position decides which cell of a range counts where one value is wanted, and the sheet is
// the one meant by references that name none.
Evaluator::Evaluator(const Workbook& workbook, int sheet, int row, int column)
    : m_wb(workbook), m_sheet(sheet), m_row(row), m_column(column)
{
}

// A sheet that is not found reads as empty, not as an error.
Value Evaluator::cellValue(int sheet, int row, int column) const
{
    const Sheet* s = m_wb.findSheet(sheet);
    return s ? s->value(row, column) : Value();
}

// A blank counts as 0 and TRUE as 1. When error is set the value is just a filler 0, so callers
// must look at error first.
Number Evaluator::toNumber(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Empty:
        return {0, {}};
    case Value::Type::Number:
        return {v.asNumber(), {}};
    case Value::Type::Boolean:
        return {v.asBoolean() ? 1.0 : 0.0, {}};
    case Value::Type::Text:
        if (auto d = parseNumber(v.asText()))
            return {*d, {}};
        return {0, ErrorCode::Value};
    case Value::Type::Error:
        return {0, v.asError()};
    }
    return {0, ErrorCode::Value};
}

// error is written only when nothing is returned. Text passes only as TRUE or FALSE in any case;
// the text "1" is an error although the number 1 is true.
std::optional<bool> Evaluator::toBoolean(const Value& v, ErrorCode& error)
{
    switch (v.type()) {
    case Value::Type::Empty:
        return false;
    case Value::Type::Number:
        return v.asNumber() != 0.0;
    case Value::Type::Boolean:
        return v.asBoolean();
    case Value::Type::Text:
        if (v.asText().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return true;
        if (v.asText().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return false;
        error = ErrorCode::Value;
        return std::nullopt;
    case Value::Type::Error:
        error = v.asError();
        return std::nullopt;
    }
    error = ErrorCode::Value;
    return std::nullopt;
}

// A blank takes the zero of the other side's type, so it equals 0, an empty text and FALSE alike.
// Errors are not passed on from here but merely ranked last, so a caller has to deal with them
// before.
int Evaluator::compare(const Value& a0, const Value& b0)
{
    Value a = a0, b = b0;
    if (a.isEmpty() && b.isEmpty())
        return 0;
    auto blankLike = [](const Value& other) {
        switch (other.type()) {
        case Value::Type::Text:
            return Value::text(QString());
        case Value::Type::Boolean:
            return Value::boolean(false);
        default:
            return Value::number(0);
        }
    };
    if (a.isEmpty())
        a = blankLike(b);
    // At most one side is replaced: had a been blank, b would be filled already.
    if (b.isEmpty())
        b = blankLike(a);
    const int ra = typeRank(a.type()), rb = typeRank(b.type());
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.type()) {
    case Value::Type::Number:
        return compareNumbers(a.asNumber(), b.asNumber());
    case Value::Type::Text: {
        const int c = a.asText().compare(b.asText(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Type::Boolean:
        return a.asBoolean() == b.asBoolean() ? 0 : (a.asBoolean() ? 1 : -1);
    default:
        return 0;
    }
}

// Picks the one cell of a range that lines up with the formula. A1:A10 read from C4 gives A4, and
// from C12 an error; a single row works likewise by column. A block of several rows and columns
// has no such cell.
Value Evaluator::rangeValue(const RangeRef& r) const
{
    const CellRange& g = r.range;
    if (g.first == g.last)
        return cellValue(r.sheet, g.first.row, g.first.column);
    if (g.first.column == g.last.column && m_row >= g.first.row && m_row <= g.last.row)
        return cellValue(r.sheet, m_row, g.first.column);
    if (g.first.row == g.last.row && m_column >= g.first.column && m_column <= g.last.column)
        return cellValue(r.sheet, g.first.row, m_column);
    return Value::error(ErrorCode::Value);
}

Value Evaluator::scalar(const Operand& o) const
{
    // An array operand already carries its first item in value.
    if (o.array)
        return o.value;
    return o.ref ? rangeValue(*o.ref) : o.value;
}

// References are not read here, so a function can go through the cells itself. A sheet below 0 is
// a broken reference and 0 means the formula's own sheet. For an array the operand points into the
// tree, which has to outlive it.
Operand Evaluator::operand(const Expr& e)
{
    if (e.kind == Expr::Kind::Reference) {
        if (e.sheet < 0)
            return {Value::error(ErrorCode::Ref), std::nullopt};
        return {Value(), RangeRef{e.sheet == 0 ? m_sheet : e.sheet, e.range}};
    }
    if (e.kind == Expr::Kind::Array)
        return {evaluate(e), std::nullopt, &e};
    return {evaluate(e), std::nullopt};
}

Value Evaluator::evaluate(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        return Value::number(e.number);
    case Expr::Kind::Text:
        return Value::text(e.text);
    case Expr::Kind::Boolean:
        return Value::boolean(e.boolean);
    case Expr::Kind::Error:
        return Value::error(e.error);
    case Expr::Kind::Missing:
        return Value();
    case Expr::Kind::Reference:
        // Broken references and real ranges take the longer way below, where they become an error
        // or the cell in line.
        if (e.sheet >= 0 && e.range.first == e.range.last) {
            // One cell: read it without building an operand.
            const Sheet* s = m_wb.findSheet(e.sheet == 0 ? m_sheet : e.sheet);
            return s ? s->value(e.range.first.row, e.range.first.column) : Value();
        }
        return scalar(operand(e));
    case Expr::Kind::Array:
        // Where one value is wanted, an array gives its first item.
        return e.args.empty() ? Value::error(ErrorCode::Value) : evaluate(*e.args[0]);
    case Expr::Kind::Plus:
        // No conversion takes place, so a text stays text, unlike with a minus sign.
        return evaluate(*e.args[0]);
    case Expr::Kind::Negate:
    case Expr::Kind::Percent: {
        const Number n = toNumber(evaluate(*e.args[0]));
        if (n.error)
            return Value::error(*n.error);
        return Value::number(e.kind == Expr::Kind::Negate ? -n.value : n.value / 100.0);
    }
    case Expr::Kind::Binary:
        return binary(e);
    case Expr::Kind::Call:
        if (!e.function)
            return Value::error(ErrorCode::Name);
        // The arguments go in unevaluated: the function decides which to evaluate and whether it
        // wants single values or whole ranges.
        return e.function->impl(*this, e.args);
    }
    return Value::error(ErrorCode::Value);
}

// Both sides are evaluated before either is checked, and if both are errors the left one is the
// result.
Value Evaluator::binary(const Expr& e)
{
    const Value a = evaluate(*e.args[0]);
    const Value b = evaluate(*e.args[1]);
    if (a.isNumber() && b.isNumber()) {
        // The common case, without the conversions below.
        const double x = a.asNumber(), y = b.asNumber();
        switch (e.op) {
        case Expr::Op::Add:
            return Value::number(x + y);
        case Expr::Op::Sub:
            return Value::number(x - y);
        case Expr::Op::Mul:
            return Value::number(x * y);
        case Expr::Op::Div:
            return y == 0.0 ? Value::error(ErrorCode::Div0) : Value::number(x / y);
        // Comparisons, joining and powers of two numbers are handled further down.
        default:
            break;
        }
    }
    if (a.isError())
        return a;
    if (b.isError())
        return b;
    // These work on the values as they are, so they must come before the conversion to numbers:
    // the text "5" is not equal to the number 5. Arithmetic falls through, where TRUE + 1 gives 2.
    switch (e.op) {
    case Expr::Op::Concat:
        return Value::text(a.toText() + b.toText());
    case Expr::Op::Eq:
        return Value::boolean(compare(a, b) == 0);
    case Expr::Op::Ne:
        return Value::boolean(compare(a, b) != 0);
    case Expr::Op::Lt:
        return Value::boolean(compare(a, b) < 0);
    case Expr::Op::Le:
        return Value::boolean(compare(a, b) <= 0);
    case Expr::Op::Gt:
        return Value::boolean(compare(a, b) > 0);
    case Expr::Op::Ge:
        return Value::boolean(compare(a, b) >= 0);
    default:
        break;
    }
    const Number x = toNumber(a);
    if (x.error)
        return Value::error(*x.error);
    const Number y = toNumber(b);
    if (y.error)
        return Value::error(*y.error);
    switch (e.op) {
    case Expr::Op::Add:
        return Value::number(x.value + y.value);
    case Expr::Op::Sub:
        return Value::number(x.value - y.value);
    case Expr::Op::Mul:
        return Value::number(x.value * y.value);
    case Expr::Op::Div:
        if (y.value == 0.0)
            return Value::error(ErrorCode::Div0);
        return Value::number(x.value / y.value);
    case Expr::Op::Pow: {
        std::optional<ErrorCode> err;
        const double r = power(x.value, y.value, err);
        return err ? Value::error(*err) : Value::number(r);
    }
    default:
        return Value::error(ErrorCode::Value);
    }
}

// error is left alone on success, so it must come in empty. When it is set, the returned number
// has no meaning.
double Evaluator::power(double a, double b, std::optional<ErrorCode>& error)
{
    if (a == 0.0 && b == 0.0) {
        error = ErrorCode::Num;
        return 0;
    }
    if (a == 0.0 && b < 0.0) {
        error = ErrorCode::Div0;
        return 0;
    }
    // A negative base has no real result for a broken exponent: -8 to the power 0.5 is an error,
    // to the power 2 it is 64.
    if (a < 0.0 && b != std::floor(b)) {
        error = ErrorCode::Num;
        return 0;
    }
    const double r = std::pow(a, b);
    // Catches results too large for a double, such as 10 to the power 400.
    if (!std::isfinite(r))
        error = ErrorCode::Num;
    return r;
}

} // namespace sheet
