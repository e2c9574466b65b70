// Evaluates a formula's expression tree for one cell of a workbook, with the
// spreadsheet's conversions between numbers, texts and booleans.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/expr.h"
#include "sheet/value.h"

#include <optional>

namespace sheet {

class Workbook;

// A reference to cells of one sheet, as a function argument.
struct RangeRef
{
    int sheet = 0; // from 1
    CellRange range;
};

// What an argument expression gives: a reference, an array constant or a
// plain value.
struct Operand
{
    Value value;
    std::optional<RangeRef> ref;
    const Expr* array = nullptr; // an Expr::Kind::Array of the formula
    // A reference or an array: functions that take many values walk it.
    bool isMany() const { return ref || array; }
};

// A number or the error that stopped a conversion.
struct Number
{
    double value = 0;
    std::optional<ErrorCode> error;
};

class Evaluator
{
public:
    Evaluator(const Workbook& workbook, int sheet, int row, int column);

    // The value of e; a range gives the cell in the formula's own row or
    // column (implicit intersection) or #VALUE!.
    Value evaluate(const Expr& e);
    // The value of e, keeping references as references.
    Operand operand(const Expr& e);
    // The scalar that an operand stands for (implicit intersection for ranges).
    Value scalar(const Operand& o) const;

    const Workbook& workbook() const { return m_wb; }
    // The sheet of the formula being evaluated.
    int sheet() const { return m_sheet; }
    Value cellValue(int sheet, int row, int column) const;
    // Calls f(row, column, value) for each non-empty cell of the range, row
    // by row.
    template <class F> void forEachValue(const RangeRef& r, F&& f) const;
    // The same for a reference or an array constant (rows and columns of an
    // array count from 1).
    template <class F> void forEachValue(const Operand& o, F&& f) const;

    // Conversions used by the operators and most functions.
    static Number toNumber(const Value& v);
    static QString toText(const Value& v) { return v.toText(); }
    // Booleans, numbers (non-zero is true), "TRUE"/"FALSE" texts.
    static std::optional<bool> toBoolean(const Value& v, ErrorCode& error);
    // Compares two values: numbers < texts < booleans; texts without regard
    // to case; empty is 0, "" or FALSE as the other side needs.
    static int compare(const Value& a, const Value& b);
    // a^b with the spreadsheet's errors: 0^0 is #NUM!, 0^-1 #DIV/0!.
    static double power(double a, double b, std::optional<ErrorCode>& error);

private:
    Value binary(const Expr& e);
    Value rangeValue(const RangeRef& r) const;

    const Workbook& m_wb;
    int m_sheet;
    int m_row;
    int m_column;
};

} // namespace sheet

#include "sheet/workbook.h"

namespace sheet {

template <class F> void Evaluator::forEachValue(const Operand& o, F&& f) const
{
    if (o.ref) {
        forEachValue(*o.ref, f);
        return;
    }
    if (!o.array || o.array->columns <= 0)
        return;
    for (size_t i = 0; i < o.array->args.size(); ++i) {
        const Expr& item = *o.array->args[i];
        const Value v = item.kind == Expr::Kind::Number    ? Value::number(item.number)
                        : item.kind == Expr::Kind::Text    ? Value::text(item.text)
                        : item.kind == Expr::Kind::Boolean ? Value::boolean(item.boolean)
                                                           : Value::error(item.error);
        const int columns = o.array->columns;
        f(int(i) / columns + 1, int(i) % columns + 1, v);
    }
}

template <class F> void Evaluator::forEachValue(const RangeRef& r, F&& f) const
{
    const Sheet* s = m_wb.findSheet(r.sheet);
    if (!s)
        return;
    s->forEachCell(r.range, [&](int row, int column, const Cell& c) {
        if (!c.value.isEmpty())
            f(row, column, c.value);
    });
}

} // namespace sheet
