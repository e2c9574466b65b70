// The block of a compacted tree (ExprTree) and how it is made: shared by the
// code that makes trees, from a parsed tree or from a file's binary form.
//
// One allocation, starting on a cache line: the block's header (the count
// of references and the sizes) and the binary form, then from the next
// cache line on the nodes (the root first), then the argument slots that
// point from one node to another. Header and form mostly fit the first
// line, which is all that saving the tree reads.
#pragma once

#include "sheet/expr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace sheet {

struct ExprTree::Block
{
    static constexpr size_t kAlign = 64;

    std::atomic<uint32_t> refs{1};
    uint32_t nodeCapacity = 0;
    uint32_t nodeCount = 0; // nodes made so far
    uint32_t slotCount = 0;
    uint32_t formBytes = 0;
    uint32_t nodesAt = 0;       // from the block's start
    void* allocation = nullptr; // what malloc gave, the block aligned within it

    char* form() { return reinterpret_cast<char*>(this + 1); }
    Expr* nodes() { return reinterpret_cast<Expr*>(reinterpret_cast<char*>(this) + nodesAt); }
    ExprList::Slot* slotArray()
    {
        return reinterpret_cast<ExprList::Slot*>(reinterpret_cast<char*>(nodes()) +
                                                 nodeCapacity * sizeof(Expr));
    }
    size_t treeBytes() const { return nodeCapacity * sizeof(Expr) + slotCount * sizeof(Expr*); }

    static Block* make(size_t nodes, size_t slotTotal, size_t formBytes)
    {
        const size_t nodesAt = (sizeof(Block) + formBytes + kAlign - 1) & ~(kAlign - 1);
        const size_t bytes =
            nodesAt + nodes * sizeof(Expr) + slotTotal * sizeof(ExprList::Slot);
        // Aligned by hand: the C library's aligned allocation costs several
        // times a plain one, and a workbook makes one block a formula.
        void* allocation = ::operator new(bytes + kAlign - __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        const auto at = (reinterpret_cast<uintptr_t>(allocation) + kAlign - 1) & ~(kAlign - 1);
        auto* b = new (reinterpret_cast<void*>(at)) Block;
        b->allocation = allocation;
        b->nodeCapacity = static_cast<uint32_t>(nodes);
        b->slotCount = static_cast<uint32_t>(slotTotal);
        b->formBytes = static_cast<uint32_t>(formBytes);
        b->nodesAt = static_cast<uint32_t>(nodesAt);
        ExprList::Slot* s = b->slotArray();
        for (size_t i = 0; i < slotTotal; ++i)
            new (s + i) ExprList::Slot();
        return b;
    }

    static void destroy(Block* b)
    {
        // The slots point from node to node inside the block: they are let
        // go of, never deleted through, and the nodes' lists only borrow
        // them, so nothing but the nodes' own texts needs freeing.
        ExprList::Slot* s = b->slotArray();
        for (uint32_t i = 0; i < b->slotCount; ++i)
            static_cast<void>(s[i].release());
        Expr* n = b->nodes();
        for (uint32_t i = 0; i < b->nodeCount; ++i)
            std::destroy_at(n + i);
        void* allocation = b->allocation;
        b->~Block();
        ::operator delete(allocation);
    }
};
static_assert(sizeof(ExprTree::Block) == 32);
static_assert(alignof(Expr) <= 64 && sizeof(Expr) % alignof(ExprList::Slot) == 0);

// Makes one block: nodes are added depth first (a node, then its
// arguments), each node's slots taken as it is added; the binary form is
// written into form(). A builder given up before finish() frees the block
// and every node in it.
class ExprTreeBuilder
{
public:
    ExprTreeBuilder(size_t nodes, size_t slotTotal, size_t formBytes)
        : m_block(ExprTree::Block::make(nodes, slotTotal, formBytes))
    {
    }
    ExprTreeBuilder(const ExprTreeBuilder&) = delete;
    ExprTreeBuilder& operator=(const ExprTreeBuilder&) = delete;
    ~ExprTreeBuilder()
    {
        if (m_block)
            ExprTree::Block::destroy(m_block);
    }

    bool full() const { return m_block->nodeCount >= m_block->nodeCapacity; }
    size_t nodeCount() const { return m_block->nodeCount; }
    size_t slotsLeft() const { return m_block->slotCount - m_nextSlot; }
    Expr& addNode() { return *new (m_block->nodes() + m_block->nodeCount++) Expr(); }
    // Takes n slots for e and lends them to it at once, so that a block
    // given up half-way lets go of every node it holds. The caller checks
    // slotsLeft() first.
    ExprList::Slot* lendSlots(Expr& e, size_t n)
    {
        ExprList::Slot* s = m_block->slotArray() + m_nextSlot;
        m_nextSlot += n;
        e.args.lend(s, static_cast<uint32_t>(n));
        return s;
    }
    char* form() { return m_block->form(); }

    // The tree, once every node and slot is in place.
    ExprTree finish() { return ExprTree(std::exchange(m_block, nullptr)); }

private:
    ExprTree::Block* m_block;
    size_t m_nextSlot = 0;
};

} // namespace sheet
