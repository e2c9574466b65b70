// Which formula cells read which cells, so that an edit recalculates exactly
// the formulas it reaches, in an order where each formula follows what it
// reads, with cycles found rather than followed.
#pragma once

#include "sheet/cell_address.h"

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
    void set(uint64_t formula, Precedents precedents);
    void remove(uint64_t formula);
    void clear();
    bool isFormula(uint64_t k) const { return m_precedents.count(k) != 0; }
    size_t formulaCount() const { return m_precedents.size(); }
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

private:
    std::unordered_map<uint64_t, Precedents> m_precedents;
    std::unordered_map<uint64_t, std::vector<uint64_t>> m_cellDependents;
    struct RangeDependent
    {
        CellRange range;
        uint64_t formula;
    };
    std::unordered_map<int, std::vector<RangeDependent>> m_rangeDependents;
};

template <class F> void DependencyGraph::forEachDependent(uint64_t k, F&& f) const
{
    if (auto it = m_cellDependents.find(k); it != m_cellDependents.end()) {
        for (uint64_t d : it->second)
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

} // namespace sheet
