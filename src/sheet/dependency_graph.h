// Which formula cells read which cells, so that an edit recalculates exactly
// the formulas it reaches, in an order where each formula follows what it
// reads, with cycles found rather than followed.
//
// Each formula gets a small number of its own (an id) when it is recorded;
// dependents are kept as ids, so that walking and ordering them indexes
// arrays instead of looking cells up. The order of all formulas is kept
// until the graph changes, so that recalculating everything again costs no
// ordering at all.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/small_vector.h"

#include <QHash>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sheet {

class DependencyGraph
{
public:
    // A cell anywhere in the workbook: sheet from 1, row and column from 1.
    static uint64_t key(int sheet, int row, int column)
    {
        return (static_cast<uint64_t>(sheet) << 48) | (static_cast<uint64_t>(row) << 16) |
               static_cast<uint64_t>(column);
    }
    static int keySheet(uint64_t k) { return static_cast<int>(k >> 48); }
    static int keyRow(uint64_t k) { return static_cast<int>((k >> 16) & 0xFFFFFFFF); }
    static int keyColumn(uint64_t k) { return static_cast<int>(k & 0xFFFF); }

    struct RangeEntry
    {
        int sheet;
        CellRange range;
    };
    struct Precedents
    {
        std::vector<uint64_t> cells;
        std::vector<RangeEntry> ranges;
    };

    // Records what a formula cell reads, replacing what it read before.
    void set(uint64_t formula, const Precedents& precedents);
    void remove(uint64_t formula);
    void clear();
    // Room for this many more formulas.
    void reserve(size_t more);
    bool isFormula(uint64_t k) const { return m_idOf.contains({k}); }
    size_t formulaCount() const { return m_idOf.size(); }
    // Every formula cell, in key order.
    std::vector<uint64_t> formulas() const;

    // Calls f(dependent) for each formula that reads cell k (maybe twice).
    template <class F> void forEachDependent(uint64_t k, F&& f) const;

    // Every formula reached from the changed cells (a changed formula cell
    // is included itself).
    std::vector<uint64_t> affected(const std::vector<uint64_t>& changed) const;

    struct Schedule
    {
        std::vector<uint64_t> order;  // evaluate in this order
        std::vector<uint64_t> cyclic; // formulas on a cycle: no value can be computed
    };
    // Orders the given formulas (a set closed under dependents, as
    // affected() gives); cyclic ones are listed apart and must be set before
    // evaluating `order`.
    Schedule schedule(const std::vector<uint64_t>& formulas) const;
    // The order of what the changed cells reach: schedule(affected(changed)).
    Schedule scheduleAffected(const std::vector<uint64_t>& changed) const;
    // The order of every formula; kept until the graph changes.
    const Schedule& scheduleAll() const;
    // Counts the changes of the graph: the same count, the same order.
    uint64_t version() const { return m_version; }

private:
    using Id = uint32_t;
    // A formula: its cell, and what it reads, kept to take it out of the
    // dependents' lists again (the cells, and the sheets of its ranges).
    struct Node
    {
        uint64_t key = 0;
        SmallVector<uint64_t, 2> cells;
        SmallVector<int, 2> rangeSheets;
        bool live = false;
    };
    struct RangeDependent
    {
        CellRange range;
        Id formula;
    };

    // The formulas that read one cell: most cells are read by one or two.
    using IdList = SmallVector<Id, 4>;

    template <class F> void forEachDependentId(uint64_t k, F&& f) const;
    // Takes the formula out of the lists of what it reads.
    void unlink(Id id);
    // Starts a new round of marks: afterwards no id counts as marked.
    uint32_t newRound() const;
    std::vector<Id> affectedIds(const std::vector<uint64_t>& changed) const;
    Schedule scheduleIds(std::vector<Id> ids) const;
    void changedShape();

    std::vector<Node> m_nodes;
    std::vector<Id> m_free;
    // Open hashing (entries in arrays rather than a node each): a workbook
    // holds a hundred thousand formulas and the cells they read, and a
    // lookup that chases a node costs a fetch from memory of its own. Cells
    // side by side and one below another hash to places near each other,
    // so that a sheet's formulas, which mostly read their neighbours, are
    // recorded and looked up in memory already at hand.
    struct CellKey
    {
        uint64_t key;
        bool operator==(const CellKey&) const = default;
        friend size_t qHash(CellKey k, size_t = 0)
        {
            const uint64_t sheet = k.key >> 48, row = (k.key >> 16) & 0xFFFFFFFF,
                           column = k.key & 0xFFFF;
            return static_cast<size_t>(sheet * 0x9E3779B97F4A7C15ull + row * 64 + column);
        }
    };
    struct IdOf
    {
        Id id = kNoId;
    };
    static constexpr Id kNoId = ~Id(0);
    QHash<CellKey, IdOf> m_idOf;
    QHash<CellKey, IdList> m_cellDependents;
    std::unordered_map<int, std::vector<RangeDependent>> m_rangeDependents;

    // Scratch of the walks, indexed by id: a mark is valid when it equals
    // the current round, so nothing is cleared between walks.
    mutable std::vector<uint32_t> m_mark;
    mutable std::vector<uint32_t> m_position;
    mutable uint32_t m_round = 0;

    uint64_t m_version = 0;
    mutable Schedule m_all;
    mutable bool m_allValid = false;
};

template <class F> void DependencyGraph::forEachDependentId(uint64_t k, F&& f) const
{
    if (auto it = m_cellDependents.constFind({k}); it != m_cellDependents.constEnd()) {
        for (Id d : it.value())
            f(d);
    }
    if (auto it = m_rangeDependents.find(keySheet(k)); it != m_rangeDependents.end()) {
        const int row = keyRow(k), column = keyColumn(k);
        for (const auto& rd : it->second) {
            if (rd.range.contains(row, column))
                f(rd.formula);
        }
    }
}

template <class F> void DependencyGraph::forEachDependent(uint64_t k, F&& f) const
{
    forEachDependentId(k, [&](Id d) { f(m_nodes[d].key); });
}

} // namespace sheet
