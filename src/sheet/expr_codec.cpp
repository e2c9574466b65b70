/*
 * Writes a formula tree as a compact byte form and rebuilds a compacted tree from it. The form is
 * a node count followed by the nodes in depth-first order, each a kind byte, the data of that kind
 * and then its arguments. Decoding checks values against their limits while it fills a block sized
 * from the node count, and a bad form marks the reader failed and yields an empty tree. Functions
 * are stored by their position in a table, so a form made with another numbering is decoded,
 * encoded again and decoded once more.
 */
#include "sheet/expr_codec.h"

#include "sheet/compact_tree.h"
#include "sheet/formula_parser.h"
#include "sheet/functions.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace sheet {

namespace {

// The enumerators' numeric values are what gets stored, so reordering them changes the meaning of
// existing forms, and these bounds must name the last ones.
constexpr auto kLastKind = static_cast<uint8_t>(Expr::Kind::Array);
constexpr auto kLastOp = static_cast<uint8_t>(Expr::Op::Ge);
constexpr auto kLastError = static_cast<uint8_t>(ErrorCode::NA);
// The parser refuses more than this many arguments and array items.
constexpr uint32_t kMaxArguments = 255;
constexpr uint32_t kMaxArrayItems = 65536;
// The parser's limit on nesting, with room for the nodes it counts apart
// (an operand of the deepest operator, a call's arguments).
constexpr int kMaxDecodeDepth = FormulaParser::kMaxDepth + 8;

// Only calls and arrays store an argument count; for other kinds the decoder derives it from the
// kind. A1+2 becomes Binary with Add, then Reference with range flag 0, sheet 1, row 1, column 1,
// then Number with 2, and adds 3 to nodes.
void encodeNode(const Expr& e, ByteWriter& out, uint32_t& nodes)
{
    ++nodes;
    out.u8(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
    case Expr::Kind::Number:
        out.f64(e.number);
        break;
    case Expr::Kind::Text:
        out.shortText(e.text.get());
        break;
    case Expr::Kind::Boolean:
        out.u8(e.boolean ? 1 : 0);
        break;
    case Expr::Kind::Error:
        out.u8(static_cast<uint8_t>(e.error));
        break;
    case Expr::Kind::Reference:
        out.u8(e.isRange ? 1 : 0);
        out.varint(static_cast<uint64_t>(e.sheet + 1)); // -1 (no such sheet) is 0
        out.varint(static_cast<uint64_t>(e.range.first.row));
        out.varint(static_cast<uint64_t>(e.range.first.column));
        if (e.isRange) {
            out.varint(static_cast<uint64_t>(e.range.last.row));
            out.varint(static_cast<uint64_t>(e.range.last.column));
        }
        break;
    case Expr::Kind::Binary:
        out.u8(static_cast<uint8_t>(e.op));
        break;
    case Expr::Kind::Call: {
        const std::span<const FunctionInfo> all = allFunctions();
        // A function is stored as its table position plus one, so the third entry is written as 3.
        // Zero stands for an unknown name, and also for a pointer outside the table.
        const bool known = e.function && e.function >= all.data() &&
                           e.function < all.data() + all.size();
        out.varint(known ? static_cast<uint64_t>(e.function - all.data()) + 1 : 0);
        out.u8(static_cast<uint8_t>(e.args.size()));
        break;
    }
    case Expr::Kind::Array:
        // The row count is left out, since it follows from the items: {1,2;3,4} stores 2 columns
        // and 4 items, hence 2 rows.
        out.u16(e.columns);
        out.varint(e.args.size());
        break;
    case Expr::Kind::Negate:
    case Expr::Kind::Plus:
    case Expr::Kind::Percent:
    case Expr::Kind::Missing:
        break;
    }
    for (const auto& a : e.args)
        encodeNode(*a, out, nodes);
}

// Rebuilds one tree from a reader, directly in its final block. functions maps stored numbers to
// functions, and sheetCount bounds the sheet numbers a reference may carry.
class Decoder
{
public:
    Decoder(ByteReader& in, std::span<const FunctionInfo* const> functions, int sheetCount)
        : m_in(in), m_functions(functions), m_sheetCount(sheetCount)
    {
    }

    // The tree of a binary form, keeping formBytes bytes for its own form.
    ExprTree run(size_t formBytes)
    {
        const uint64_t nodes = m_in.u16();
        // Every node takes at least its kind byte and a character of the
        // formula's text.
        if (m_in.failed() || nodes == 0 || nodes > m_in.remaining() ||
            nodes > uint64_t(FormulaParser::kMaxLength) + 1) {
            fail();
            return {};
        }
        // Every node but the root sits in one argument slot.
        ExprTreeBuilder block(nodes, nodes - 1, formBytes);
        m_tree = &block;
        // The announced count must match exactly: a form that says 3 nodes has to place 3 and use
        // both of its 2 slots, or it is refused.
        if (!node(0, Parent::Root) || block.nodeCount() != nodes || block.slotsLeft() != 0) {
            fail();
            return {};
        }
        // Only the room for the form is reserved here. The caller fills it through form() while it
        // holds the tree.
        m_form = block.form();
        return block.finish();
    }

    // Where the form of the tree run() made goes.
    char* form() const { return m_form; }

private:
    enum class Parent { Root, Call, Array, Other };

    // Returns a null pointer so that node() can mark the reader failed and leave in one statement.
    std::nullptr_t fail()
    {
        m_in.fail();
        return nullptr;
    }

    // Rows and columns are checked as 64-bit values, before the narrowing to int could turn a huge
    // number into a plausible one.
    bool rowOk(uint64_t r) const { return r >= 1 && r <= uint64_t(kMaxRow); }
    bool columnOk(uint64_t c) const { return c >= 1 && c <= uint64_t(kMaxColumn); }

    // Reads one node and, recursively, its arguments. The result is null on failure, with the
    // reader already marked.
    Expr* node(int depth, Parent parent)
    {
        // The depth limit bounds the recursion, and the check for a full block must precede
        // addNode, as the block has room only for the announced nodes.
        if (depth > kMaxDecodeDepth || m_tree->full())
            return fail();
        const uint8_t kind = m_in.u8();
        if (m_in.failed() || kind > kLastKind)
            return fail();
        Expr& e = m_tree->addNode();
        e.kind = static_cast<Expr::Kind>(kind);
        // Array items must be plain constants: Evaluator::forEachValue reads them without
        // evaluating and would take another kind for an error value.
        if (parent == Parent::Array && e.kind != Expr::Kind::Number &&
            e.kind != Expr::Kind::Text && e.kind != Expr::Kind::Boolean &&
            e.kind != Expr::Kind::Error)
            return fail();
        uint64_t arguments = 0;
        switch (e.kind) {
        case Expr::Kind::Number:
            e.number = m_in.f64();
            // Infinities and NaN are refused.
            if (!std::isfinite(e.number))
                return fail();
            break;
        case Expr::Kind::Text:
            e.text = m_in.shortText();
            break;
        case Expr::Kind::Boolean: {
            const uint8_t b = m_in.u8();
            if (b > 1)
                return fail();
            e.boolean = b == 1;
            break;
        }
        case Expr::Kind::Error: {
            const uint8_t code = m_in.u8();
            if (code < 1 || code > kLastError)
                return fail();
            e.error = static_cast<ErrorCode>(code);
            break;
        }
        case Expr::Kind::Reference: {
            const uint8_t range = m_in.u8();
            const uint64_t sheet = m_in.varint();
            const uint64_t row = m_in.varint(), column = m_in.varint();
            // A single cell stores one corner, so its range ends where it starts.
            uint64_t lastRow = row, lastColumn = column;
            if (range == 1) {
                lastRow = m_in.varint();
                lastColumn = m_in.varint();
            }
            // The sheet was stored plus one. In a workbook of 3 sheets 0 to 4 are accepted,
            // meaning -1 (no such sheet), 0 (the formula's own) and 1 to 3.
            if (m_in.failed() || range > 1 || sheet > uint64_t(m_sheetCount) + 1 || !rowOk(row) ||
                !columnOk(column) || !rowOk(lastRow) || !columnOk(lastColumn) || lastRow < row ||
                lastColumn < column)
                return fail();
            e.isRange = range == 1;
            e.sheet = static_cast<int>(sheet) - 1;
            e.range = {{static_cast<int>(row), static_cast<int>(column)},
                       {static_cast<int>(lastRow), static_cast<int>(lastColumn)}};
            break;
        }
        case Expr::Kind::Negate:
        case Expr::Kind::Plus:
        case Expr::Kind::Percent:
            arguments = 1;
            break;
        case Expr::Kind::Binary: {
            const uint8_t op = m_in.u8();
            if (op > kLastOp)
                return fail();
            e.op = static_cast<Expr::Op>(op);
            arguments = 2;
            break;
        }
        case Expr::Kind::Call: {
            const uint64_t index = m_in.varint();
            arguments = m_in.u8();
            // An index equal to the size is valid because of the shift by one: with 10 functions,
            // 1 to 10 select entries 0 to 9.
            if (m_in.failed() || index > m_functions.size())
                return fail();
            e.function = index == 0 ? nullptr : m_functions[index - 1];
            // A null entry in the list counts as an unknown function, whose argument count is not
            // checked. A negative maxArgs means no upper limit.
            if (const FunctionInfo* f = e.function) {
                const auto n = static_cast<int>(arguments);
                if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs))
                    return fail();
            }
            break;
        }
        case Expr::Kind::Missing:
            if (parent != Parent::Call)
                return fail();
            break;
        case Expr::Kind::Array: {
            const uint16_t columns = m_in.u16();
            arguments = m_in.varint();
            // The test for zero columns has to come before the remainder, which would divide by
            // zero. With 2 columns, 4 items pass and 5 are refused.
            if (m_in.failed() || columns == 0 || arguments == 0 || arguments > kMaxArrayItems ||
                arguments % columns != 0)
                return fail();
            e.columns = columns;
            break;
        }
        }
        // Catches reads that ran out in the cases above that did not check for it, before any
        // argument is read.
        if (m_in.failed() || (arguments > kMaxArguments && e.kind != Expr::Kind::Array))
            return fail();
        if (arguments == 0)
            return &e;
        // The slots are shared by the whole tree, so a node may claim no more than its
        // predecessors left.
        if (arguments > m_tree->slotsLeft())
            return fail();
        ExprList::Slot* argSlots = m_tree->lendSlots(e, static_cast<size_t>(arguments));
        const Parent mine = e.kind == Expr::Kind::Call    ? Parent::Call
                            : e.kind == Expr::Kind::Array ? Parent::Array
                                                          : Parent::Other;
        for (uint64_t i = 0; i < arguments; ++i) {
            Expr* a = node(depth + 1, mine);
            // The inner call has already marked the failure.
            if (!a)
                return nullptr;
            argSlots[i].reset(a);
        }
        return &e;
    }

    ByteReader& m_in;
    // Indexed by the stored number minus one.
    std::span<const FunctionInfo* const> m_functions;
    int m_sheetCount;
    // Points at a local of run(), so it is usable only during that call.
    ExprTreeBuilder* m_tree = nullptr;
    char* m_form = nullptr;
};

} // namespace

void encodeExpr(const Expr& root, ByteWriter& out)
{
    // The count goes in front, written once the nodes are.
    const qsizetype at = out.size();
    out.u16(0);
    uint32_t nodes = 0;
    encodeNode(root, out, nodes);
    // The position was taken from the current size, so the form may be appended to a writer that
    // already holds data.
    out.patchU16(at, static_cast<uint16_t>(nodes));
}

// Reads a length and then that many bytes of form. Length zero means no formula and gives an empty
// tree without marking a failure; a damaged form gives an empty tree and marks it.
ExprTree decodeExpr(ByteReader& in, std::span<const FunctionInfo* const> functions,
                    int sheetCount, bool sameFunctions)
{
    const uint64_t bytes = in.varint();
    if (in.failed() || bytes == 0)
        return {};
    if (bytes > in.remaining()) {
        in.fail();
        return {};
    }
    const std::string_view form = in.bytes(static_cast<size_t>(bytes));
    // A reader of its own keeps the decoder within this form. Its failure must therefore be passed
    // on to in by hand.
    ByteReader r(form.data(), form.size());
    Decoder d(r, functions, sheetCount);
    // With another numbering this tree is only an intermediate step, so no room for a form is
    // reserved.
    ExprTree tree = d.run(sameFunctions ? form.size() : 0);
    // Bytes left over after the last node make the form invalid too.
    if (!tree || !r.atEnd()) {
        in.fail();
        return {};
    }
    if (sameFunctions) {
        std::memcpy(d.form(), form.data(), form.size());
        return tree;
    }
    // The file numbers functions otherwise than this program: the form to
    // keep is this program's, made afresh.
    ByteWriter mine(static_cast<qsizetype>(form.size()) + 16);
    // Encoding goes by function pointer, so a function stored as 3 that is the seventh entry of
    // allFunctions() comes out as 7.
    encodeExpr(*tree, mine);
    ByteReader again(mine.at(0), static_cast<size_t>(mine.size()));
    const std::span<const FunctionInfo> all = allFunctions();
    // Lists the functions in the table's own order, which is the numbering encodeNode has just
    // used.
    std::vector<const FunctionInfo*> identity;
    identity.reserve(all.size());
    for (const FunctionInfo& f : all)
        identity.push_back(&f);
    Decoder d2(again, identity, sheetCount);
    // The tree is decoded again because the room for the form is fixed when a block is built, and
    // the new length was not known then.
    ExprTree kept = d2.run(static_cast<size_t>(mine.size()));
    if (!kept) {
        in.fail();
        return {};
    }
    std::memcpy(d2.form(), mine.at(0), static_cast<size_t>(mine.size()));
    return kept;
}

// Copies the kept form without walking the tree. An empty tree writes length zero, which
// decodeExpr reads back as no formula.
void encodeStoredExpr(const ExprTree& tree, ByteWriter& out)
{
    const std::string_view form = tree.storedForm();
    out.varint(form.size());
    out.bytes(form.data(), static_cast<qsizetype>(form.size()));
}

} // namespace sheet
