// A parsed formula: a tree of constants, references, operators and calls.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sheet {

struct FunctionInfo;
struct Expr;

// The arguments of a node. While a formula is parsed the list owns its
// argSlots like a vector; in a compacted tree (compactExpr) the argSlots and the
// nodes they point to belong to the tree's block, and the list only lends
// them out. Either way it reads as an array of std::unique_ptr<Expr>.
class ExprList
{
public:
    using Slot = std::unique_ptr<Expr>;

    ExprList() = default;
    ExprList(const ExprList&) = delete;
    ExprList& operator=(const ExprList&) = delete;
    ExprList(ExprList&& o) noexcept;
    ExprList& operator=(ExprList&& o) noexcept;
    ~ExprList();

    void push_back(Slot e);
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const Slot& operator[](size_t i) const { return m_data[i]; }
    const Slot* begin() const { return m_data; }
    const Slot* end() const { return m_data + m_size; }
    Slot* begin() { return m_data; }
    Slot* end() { return m_data + m_size; }
    operator std::span<const Slot>() const { return {m_data, m_size}; }

    // Makes the list lend n argSlots at `argSlots` (built by the caller and
    // pointing into the same block); what it owned before is dropped.
    void lend(Slot* argSlots, uint32_t n);

private:
    void drop();
    Slot* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0; // 0 with data: the argSlots are lent
};

// A text constant of a formula: most nodes have none, so it costs a pointer.
class ExprText
{
public:
    ExprText() = default;
    ExprText& operator=(QString s)
    {
        m_text = s.isNull() ? nullptr : std::make_unique<QString>(std::move(s));
        return *this;
    }
    operator const QString&() const { return m_text ? *m_text : empty(); }
    const QString& get() const { return *this; }
    bool isEmpty() const { return !m_text || m_text->isEmpty(); }

private:
    static const QString& empty();
    std::unique_ptr<QString> m_text;
};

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
        Array,   // an array constant {1,2;3,4}: its items in args, row by row
    };
    enum class Op : uint8_t { Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge };

    // Fields in an order that packs them: a formula of the running total
    // kind has a dozen nodes, and a workbook tens of thousands of formulas.
    Kind kind = Kind::Missing;
    Op op = Op::Add;
    bool boolean = false;
    ErrorCode error = ErrorCode::Value;
    bool isRange = false; // written as A1:B2 rather than one cell
    // Array: items per row (args.size() / columns rows); in the padding
    // before sheet, so it costs no room.
    uint16_t columns = 0;
    // Reference: sheet number from 1, 0 for the formula's own sheet, -1 for
    // a sheet that does not exist (evaluates to #REF!).
    int sheet = 0;
    CellRange range;
    union {
        double number = 0; // Number
        // Call: the function, or nullptr for an unknown name (evaluates to #NAME?).
        const FunctionInfo* function;
    };
    ExprList args;
    ExprText text;
};

// The same tree with all its nodes in one block, in the order evaluation
// visits them, so that walking it reads memory in sequence (and the block
// can be fetched ahead of its use). The tree is
// read-only from then on; the block goes with the last reference.
std::shared_ptr<const Expr> compactExpr(std::unique_ptr<Expr> tree);
// The bytes a compacted tree's block takes from its root on: its nodes and
// their argument slots, which start at the root on a cache line.
size_t compactExprBytes(const Expr& root);

} // namespace sheet
