// One sheet of a workbook: its cells, column widths and row heights, view
// position, active cell and selection, and check boxes. Cell contents change
// only through the Workbook, which keeps the formulas' results current.
#pragma once

#include "sheet/cell.h"
#include "sheet/cell_address.h"
#include "sheet/check_box.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace sheet {

// The stored cells of a sheet: rows in ascending order, each holding its
// cells in ascending column order, so that a range is walked in order
// without a lookup per cell. Cells that hold nothing are not stored.
class CellStore
{
public:
    struct Entry
    {
        int column;
        Cell cell;
    };
    struct Row
    {
        int row;
        std::vector<Entry> cells;
    };

    const Cell* find(int row, int column) const;
    Cell* find(int row, int column);
    // The cell, created empty when it is not stored.
    Cell& obtain(int row, int column);
    void erase(int row, int column);

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Counts the changes that move cells in memory (a cell stored or
    // dropped): while it stays the same, pointers to cells stay valid.
    uint64_t layoutChanges() const { return m_layoutChanges; }
    const std::vector<Row>& rows() const { return m_rows; }

    // Iterates every stored cell as (key, cell), by row then column; the key
    // is Sheet::key(row, column).
    class const_iterator
    {
    public:
        using value_type = std::pair<uint64_t, const Cell&>;
        const_iterator(const std::vector<Row>* rows, size_t r, size_t c)
            : m_rows(rows), m_r(r), m_c(c)
        {
        }
        value_type operator*() const;
        const_iterator& operator++()
        {
            if (++m_c == (*m_rows)[m_r].cells.size()) {
                ++m_r;
                m_c = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_r == o.m_r && m_c == o.m_c; }

    private:
        const std::vector<Row>* m_rows;
        size_t m_r;
        size_t m_c;
    };
    const_iterator begin() const { return {&m_rows, 0, 0}; }
    const_iterator end() const { return {&m_rows, m_rows.size(), 0}; }

private:
    static constexpr size_t kFirstRowRoom = 4;
    std::vector<Row>::iterator rowAt(int row);
    std::vector<Row> m_rows;
    size_t m_count = 0;
    uint64_t m_layoutChanges = 0;
};

class Sheet
{
public:
    static constexpr int kDefaultColumnWidth = 960; // twips
    static constexpr int kDefaultRowHeight = 255;   // twips

    explicit Sheet(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }

    const Cell* cell(int row, int column) const;
    // The cell's value; empty for a cell that holds nothing.
    const Value& value(int row, int column) const;
    const CellStyle& style(int row, int column) const;
    void setStyle(int row, int column, const CellStyle& style);
    void setStyle(const CellRange& range, const CellStyle& style);
    // Every stored cell, by row then column.
    const CellStore& cells() const { return m_cells; }
    static uint64_t key(int row, int column)
    {
        return (static_cast<uint64_t>(row) << 16) | static_cast<uint64_t>(column);
    }
    static int keyRow(uint64_t k) { return static_cast<int>(k >> 16); }
    static int keyColumn(uint64_t k) { return static_cast<int>(k & 0xFFFF); }
    template <class F> void forEachCell(const CellRange& r, F&& f) const;
    // Adds the numbers of a range to sum, row by row, and counts them; texts,
    // booleans and blanks are passed over. The first error value met ends
    // the walk and is returned (sum and count then hold what came before).
    std::optional<ErrorCode> addNumbers(const CellRange& r, double& sum, size_t& count) const;

    // First and last row and column of the stored cells; A1:A1 when none.
    CellRange usedRange() const;

    int defaultColumnWidth() const { return m_defaultColumnWidth; }
    void setDefaultColumnWidth(int twips);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int twips);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    const std::map<int, int>& columnWidths() const { return m_columnWidths; }
    const std::map<int, int>& rowHeights() const { return m_rowHeights; }

    int topRow() const { return m_topRow; }
    void setTopRow(int row);
    int leftColumn() const { return m_leftColumn; }
    void setLeftColumn(int column);
    CellAddress activeCell() const { return m_active; }
    void setActiveCell(CellAddress a);
    CellRange selection() const { return m_selection; }
    void setSelection(const CellRange& r);

    // Display settings: grid lines between the cells (off unless asked for).
    bool showGridLines() const { return m_showGridLines; }
    void setShowGridLines(bool on) { m_showGridLines = on; }

    const std::vector<CheckBox>& checkBoxes() const { return m_checkBoxes; }
    const CheckBox* checkBox(int id) const;
    // Adds or replaces (same id) a check box.
    void addCheckBox(const CheckBox& box);

private:
    friend class Workbook;
    Cell& cellForEdit(int row, int column) { return m_cells.obtain(row, column); }
    Cell* findCell(int row, int column);
    void dropIfBlank(int row, int column);
    void setName(QString name) { m_name = std::move(name); }

    QString m_name;
    CellStore m_cells;
    int m_defaultColumnWidth = kDefaultColumnWidth;
    int m_defaultRowHeight = kDefaultRowHeight;
    std::map<int, int> m_columnWidths;
    std::map<int, int> m_rowHeights;
    int m_topRow = 1;
    int m_leftColumn = 1;
    CellAddress m_active;
    CellRange m_selection;
    bool m_showGridLines = false;
    std::vector<CheckBox> m_checkBoxes;
};

inline CellStore::const_iterator::value_type CellStore::const_iterator::operator*() const
{
    const Row& r = (*m_rows)[m_r];
    const Entry& e = r.cells[m_c];
    return {Sheet::key(r.row, e.column), e.cell};
}

template <class F> void Sheet::forEachCell(const CellRange& r, F&& f) const
{
    const auto& rows = m_cells.rows();
    auto row = std::lower_bound(rows.begin(), rows.end(), r.first.row,
                                [](const CellStore::Row& a, int b) { return a.row < b; });
    const int firstColumn = r.first.column, lastColumn = r.last.column;
    if (firstColumn == lastColumn) {
        // One column (running totals and the like): one cell a row at most.
        for (; row != rows.end() && row->row <= r.last.row; ++row) {
            const auto& cells = row->cells;
            const int front = cells.front().column;
            if (firstColumn < front)
                continue;
            const auto at = static_cast<size_t>(firstColumn - front);
            if (at < cells.size() && cells[at].column == firstColumn) {
                f(row->row, firstColumn, cells[at].cell);
                continue;
            }
            auto it =
                std::lower_bound(cells.begin(), cells.end(), firstColumn,
                                 [](const CellStore::Entry& a, int b) { return a.column < b; });
            if (it != cells.end() && it->column == firstColumn)
                f(row->row, firstColumn, it->cell);
        }
        return;
    }
    for (; row != rows.end() && row->row <= r.last.row; ++row) {
        const CellStore::Entry* begin = row->cells.data();
        const CellStore::Entry* end = begin + row->cells.size();
        // Rows mostly start at the same column without gaps: try that place first.
        const CellStore::Entry* it = begin;
        if (firstColumn > begin->column) {
            const auto at = static_cast<size_t>(firstColumn - begin->column);
            if (at < row->cells.size() && begin[at].column == firstColumn)
                it = begin + at;
            else
                it =
                    std::lower_bound(begin, end, firstColumn,
                                     [](const CellStore::Entry& a, int b) { return a.column < b; });
        }
        for (; it != end && it->column <= lastColumn; ++it)
            f(row->row, it->column, it->cell);
    }
}

} // namespace sheet
