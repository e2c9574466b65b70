// One sheet of a workbook: its cells, column widths and row heights, view
// position, active cell and selection, and check boxes. Cell contents change
// only through the Workbook, which keeps the formulas' results current.
#pragma once

#include "sheet/cell.h"
#include "sheet/cell_address.h"
#include "sheet/check_box.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sheet {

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
    const std::map<uint64_t, Cell>& cells() const { return m_cells; }
    static uint64_t key(int row, int column)
    {
        return (static_cast<uint64_t>(row) << 16) | static_cast<uint64_t>(column);
    }
    static int keyRow(uint64_t k) { return static_cast<int>(k >> 16); }
    static int keyColumn(uint64_t k) { return static_cast<int>(k & 0xFFFF); }
    template <class F> void forEachCell(const CellRange& r, F&& f) const;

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
    Cell& cellForEdit(int row, int column) { return m_cells[key(row, column)]; }
    Cell* findCell(int row, int column);
    void dropIfBlank(int row, int column);
    void setName(QString name) { m_name = std::move(name); }

    QString m_name;
    std::map<uint64_t, Cell> m_cells;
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

template <class F> void Sheet::forEachCell(const CellRange& r, F&& f) const
{
    for (int row = r.first.row; row <= r.last.row; ++row) {
        auto it = m_cells.lower_bound(key(row, r.first.column));
        const auto end = m_cells.upper_bound(key(row, r.last.column));
        for (; it != end; ++it)
            f(row, keyColumn(it->first), it->second);
        // Skip rows with nothing in them quickly.
        if (it != m_cells.end() && keyRow(it->first) > row + 1) {
            const int next = keyRow(it->first) - 1;
            if (next > row)
                row = std::min(next, r.last.row);
        } else if (it == m_cells.end()) {
            break;
        }
    }
}

} // namespace sheet
