// A parsed formula: a tree of constants, references, operators and calls.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/value.h"

#include <QString>
#include <memory>
#include <vector>

namespace sheet {

struct FunctionInfo;

struct Expr
{
    enum class Kind : uint8_t {
        Number,
        Text,
        Boolean,
        Error,
        Reference, // a cell or a range of cells
        Negate,
        Plus,    // unary plus: the operand unchanged
        Percent, // postfix %
        Binary,
        Call,
        Missing, // an argument left out: PMT(r,n,pv,,1)
    };
    enum class Op : uint8_t { Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge };

    Kind kind = Kind::Missing;
    Op op = Op::Add;
    double number = 0;
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;
    QString text;
    // Reference: sheet number from 1, 0 for the formula's own sheet, -1 for
    // a sheet that does not exist (evaluates to #REF!).
    int sheet = 0;
    CellRange range;
    bool isRange = false; // written as A1:B2 rather than one cell
    // Call: the function, or nullptr for an unknown name (evaluates to #NAME?).
    const FunctionInfo* function = nullptr;
    std::vector<std::unique_ptr<Expr>> args;
};

// The same tree with all its nodes in one block, in the order evaluation
// visits them, so that walking it reads memory in sequence. The tree is
// read-only from then on; the block goes with the last reference.
std::shared_ptr<const Expr> compactExpr(std::unique_ptr<Expr> tree);

} // namespace sheet
