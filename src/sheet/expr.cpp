/*
 * Stores formula trees in two forms: argument lists that own their nodes while a tree is being
 * built, and a compacted copy that keeps its nodes and slots in one block. ExprList tells the two
 * apart by m_capacity, which is 0 when the list has data that it does not own. compactExpr first
 * counts nodes and slots, then allocates the block, copies the tree into it and returns a pointer
 * to the root that keeps the block alive.
 */
#include "sheet/expr.h"

#include <memory>
#include <new>

namespace sheet {

// --- ExprList ----------------------------------------------------------------

ExprList::ExprList(ExprList&& o) noexcept
    : m_data(o.m_data), m_size(o.m_size), m_capacity(o.m_capacity)
{
    o.m_data = nullptr;
    o.m_size = o.m_capacity = 0;
}

ExprList& ExprList::operator=(ExprList&& o) noexcept
{
    if (this != &o) {
        // What the list holds now has to go first, or owned slots would leak. The test for
        // self-assignment keeps this from destroying the source.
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

void ExprList::drop()
{
    if (!m_data)
        return;
    // Releasing the slots empties them, so that their destruction by the block does not delete
    // nodes that were not allocated one by one.
    if (m_capacity == 0) {
        // Lent argSlots: the block they live in destroys the nodes.
        for (uint32_t i = 0; i < m_size; ++i)
            static_cast<void>(m_data[i].release());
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
        // Capacity goes 2, 4, 8 and so on. It must leave zero here, because zero with data marks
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

namespace {

// Owns the nodes of a compacted tree and the argument slots that point from
// one node to another, in one block: the nodes in the order evaluation
// visits them, then the slots. The block starts on a cache line.
struct CompactTree
{
    static constexpr std::align_val_t kAlign{64};

    CompactTree(size_t nodes, size_t slotTotal) : nodeCapacity(nodes), slotCount(slotTotal)
    {
        storage = ::operator new(bytes(nodes, slotTotal), kAlign);
        argSlots = reinterpret_cast<ExprList::Slot*>(static_cast<char*>(storage) +
                                                     nodes * sizeof(Expr));
        for (size_t i = 0; i < slotTotal; ++i)
            new (argSlots + i) ExprList::Slot();
    }
    CompactTree(const CompactTree&) = delete;
    CompactTree& operator=(const CompactTree&) = delete;
    ~CompactTree()
    {
        // The nodes let go of their slots before the slots go.
        Expr* nodes = static_cast<Expr*>(storage);
        for (size_t i = 0; i < nodeCount; ++i)
            std::destroy_at(nodes + i);
        for (size_t i = 0; i < slotCount; ++i)
            std::destroy_at(argSlots + i);
        ::operator delete(storage, kAlign);
    }
    static size_t bytes(size_t nodes, size_t slotTotal)
    {
        return nodes * sizeof(Expr) + slotTotal * sizeof(ExprList::Slot);
    }
    Expr& addNode()
    {
        return *new (static_cast<Expr*>(storage) + nodeCount++) Expr();
    }

    void* storage = nullptr;
    ExprList::Slot* argSlots = nullptr;
    size_t nodeCapacity = 0;
    size_t nodeCount = 0;
    size_t slotCount = 0;
};
static_assert(alignof(Expr) <= 64 && sizeof(Expr) % alignof(ExprList::Slot) == 0);

// Adds to both totals, so the caller starts them at 0. A1+1 gives 3 nodes but 2 slots, as no slot
// points to the root.
void count(const Expr& e, size_t& nodes, size_t& argSlots)
{
    ++nodes;
    argSlots += e.args.size();
    for (const auto& a : e.args)
        count(*a, nodes, argSlots);
}

// Copies src and its arguments into the tree, depth first; the block has
// room for all of them, so nothing moves once placed.
Expr* place(CompactTree& tree, size_t& nextSlot, Expr& src)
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
    // number and function share a union, so the copy reads the member that the kind says is in
    // use.
    if (src.kind == Expr::Kind::Call)
        dst.function = src.function;
    else
        dst.number = src.number;
    if (!src.text.isEmpty() || src.kind == Expr::Kind::Text)
        dst.text = src.text.get();
    const auto n = static_cast<uint32_t>(src.args.size());
    ExprList::Slot* argSlots = tree.argSlots + nextSlot;
    // All n slots are claimed before the recursion, so a node's slots stay side by side while its
    // children take later ones. In SUM(A1+1,2) the call gets slots 0 and 1, and the addition 2 and
    // 3.
    nextSlot += n;
    for (uint32_t i = 0; i < n; ++i)
        argSlots[i].reset(place(tree, nextSlot, *src.args.begin()[i]));
    dst.args.lend(argSlots, n);
    return &dst;
}

} // namespace

std::shared_ptr<const Expr> compactExpr(std::unique_ptr<Expr> tree)
{
    if (!tree)
        return nullptr;
    size_t nodes = 0, argSlots = 0;
    count(*tree, nodes, argSlots);
    auto block = std::make_shared<CompactTree>(nodes, argSlots);
    size_t nextSlot = 0;
    const Expr* root = place(*block, nextSlot, *tree);
    // This shared_ptr points at the root but shares ownership of the whole block, so the last copy
    // to go destroys the CompactTree. The source tree is freed on return.
    return std::shared_ptr<const Expr>(block, root);
}

size_t compactExprBytes(const Expr& root)
{
    size_t nodes = 0, argSlots = 0;
    count(root, nodes, argSlots);
    return CompactTree::bytes(nodes, argSlots);
}

} // namespace sheet
