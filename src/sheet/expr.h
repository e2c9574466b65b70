// A parsed formula: a tree of constants, references, operators and calls.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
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

// A parsed formula in its compacted form: all its nodes in one block, in the
// order evaluation visits them, so that walking it reads memory in sequence
// (and the block can be fetched ahead of its use), with the argument slots
// after the nodes and the tree's binary form (expr_codec.h) at the end, so
// that saving a workbook copies those bytes instead of walking the tree.
// The tree is read-only; copies share the block, which goes with the last.
class ExprTree
{
public:
    ExprTree() = default;
    ExprTree(const ExprTree& o) noexcept;
    ExprTree(ExprTree&& o) noexcept : m_block(o.m_block) { o.m_block = nullptr; }
    ExprTree& operator=(ExprTree o) noexcept
    {
        std::swap(m_block, o.m_block);
        return *this;
    }
    ~ExprTree();

    // The root; nullptr for no tree.
    const Expr* get() const;
    const Expr& operator*() const { return *get(); }
    const Expr* operator->() const { return get(); }
    explicit operator bool() const { return m_block != nullptr; }
    void reset() { *this = ExprTree(); }

    // The bytes the nodes and their argument slots take from the root on;
    // the root starts on a cache line.
    size_t treeBytes() const;
    // The tree's binary form, as encodeExpr writes it.
    std::string_view storedForm() const;
    // Where the block starts (its sizes), for fetching it ahead of its use.
    const void* block() const { return m_block; }

    struct Block;

private:
    friend class ExprTreeBuilder;
    explicit ExprTree(Block* block) : m_block(block) {}
    Block* m_block = nullptr;
};

// The tree, compacted.
ExprTree compactExpr(std::unique_ptr<Expr> tree);

} // namespace sheet
