/*
 * Manages the argument lists of formula nodes and turns a parsed tree into one reference-counted,
 * read-only block. A list's capacity tells whether it owns its slots or was lent them. compactExpr
 * measures the tree, encodes it, sizes the block from both results, then copies the nodes and the
 * encoded bytes in.
 */
#include "sheet/expr.h"

#include "sheet/compact_tree.h"
#include "sheet/expr_codec.h"

#include <memory>
#include <new>

namespace sheet {

// --- ExprList ----------------------------------------------------------------

ExprList::ExprList(ExprList&& o) noexcept
    : m_data(o.m_data), m_size(o.m_size), m_capacity(o.m_capacity)
{
    // The source must end up empty, or its destructor would free the slots a second time.
    o.m_data = nullptr;
    o.m_size = o.m_capacity = 0;
}

ExprList& ExprList::operator=(ExprList&& o) noexcept
{
    if (this != &o) {
        drop();
        m_data = o.m_data;
        m_size = o.m_size;
        m_capacity = o.m_capacity;
        o.m_data = nullptr;
        o.m_size = o.m_capacity = 0;
    }
    return *this;
}

ExprList::~ExprList()
{
    drop();
}

// Owned slots sit in raw memory, so each is destroyed by hand, which deletes its subtree, before
// the memory goes. Safe to call again, since the list is left empty.
void ExprList::drop()
{
    if (!m_data)
        return;
    if (m_capacity == 0) {
        // Lent slots: the block they live in lets go of them.
    } else {
        for (uint32_t i = 0; i < m_size; ++i)
            m_data[i].~Slot();
        ::operator delete(m_data);
    }
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void ExprList::push_back(Slot e)
{
    if (m_data && m_capacity == 0)
        return; // a compacted tree is read-only
    if (m_size == m_capacity) {
        // Capacity runs 0, 2, 4, 8, so an owning list with data never has capacity 0, the mark of
        // lent slots.
        const uint32_t grown = m_capacity ? m_capacity * 2 : 2;
        auto* data = static_cast<Slot*>(::operator new(sizeof(Slot) * grown));
        for (uint32_t i = 0; i < m_size; ++i) {
            new (data + i) Slot(std::move(m_data[i]));
            m_data[i].~Slot();
        }
        ::operator delete(m_data);
        m_data = data;
        m_capacity = grown;
    }
    new (m_data + m_size) Slot(std::move(e));
    ++m_size;
}

void ExprList::lend(Slot* argSlots, uint32_t n)
{
    drop();
    m_data = argSlots;
    m_size = n;
    m_capacity = 0;
}

const QString& ExprText::empty()
{
    static const QString none;
    return none;
}

// --- Compacted trees ---------------------------------------------------------

ExprTree::ExprTree(const ExprTree& o) noexcept : m_block(o.m_block)
{
    if (m_block)
        m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

ExprTree::~ExprTree()
{
    // The release and acquire ordering makes other threads' finished use of the block visible to
    // the one that destroys it.
    if (m_block && m_block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Block::destroy(m_block);
}

const Expr* ExprTree::get() const
{
    return m_block ? m_block->nodes() : nullptr;
}

size_t ExprTree::treeBytes() const
{
    return m_block ? m_block->treeBytes() : 0;
}

std::string_view ExprTree::storedForm() const
{
    return m_block ? std::string_view(m_block->form(), m_block->formBytes) : std::string_view();
}

namespace {

// Adds to both totals: SUM(A1,2) gives 3 nodes and 2 slots, as the root needs no slot.
void count(const Expr& e, size_t& nodes, size_t& argSlots)
{
    ++nodes;
    argSlots += e.args.size();
    for (const auto& a : e.args)
        count(*a, nodes, argSlots);
}

// Copies src and its arguments into the block, depth first; the block has
// room for all of them, so nothing moves once placed.
Expr* place(ExprTreeBuilder& tree, const Expr& src)
{
    Expr& dst = tree.addNode();
    dst.kind = src.kind;
    dst.op = src.op;
    dst.boolean = src.boolean;
    dst.error = src.error;
    dst.isRange = src.isRange;
    dst.columns = src.columns;
    dst.sheet = src.sheet;
    dst.range = src.range;
    // function and number share a union, so only the member that the kind selects may be read.
    if (src.kind == Expr::Kind::Call)
        dst.function = src.function;
    else
        dst.number = src.number;
    if (!src.text.isEmpty() || src.kind == Expr::Kind::Text)
        dst.text = src.text.get();
    const size_t n = src.args.size();
    // Slots are taken before the arguments are placed, so a node's own slots stay adjacent
    // although its descendants take theirs in between.
    ExprList::Slot* argSlots = tree.lendSlots(dst, n);
    for (size_t i = 0; i < n; ++i)
        argSlots[i].reset(place(tree, *src.args[i]));
    return &dst;
}

} // namespace

ExprTree compactExpr(std::unique_ptr<Expr> tree)
{
    if (!tree)
        return {};
    size_t nodes = 0, argSlots = 0;
    count(*tree, nodes, argSlots);
    // Encoding comes first because the block's size includes the length of the form.
    ByteWriter form(256);
    encodeExpr(*tree, form);
    ExprTreeBuilder block(nodes, argSlots, static_cast<size_t>(form.size()));
    place(block, *tree);
    std::memcpy(block.form(), form.at(0), static_cast<size_t>(form.size()));
    return block.finish();
}

} // namespace sheet
