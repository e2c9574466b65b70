#include "sheet/sheet.h"

#include <algorithm>

namespace sheet {

namespace {

const Value kEmpty;
const CellStyle kDefaultStyle;

int clampTwips(int twips)
{
    return std::clamp(twips, 0, 32767);
}

} // namespace

const Cell* Sheet::cell(int row, int column) const
{
    auto it = m_cells.find(key(row, column));
    return it == m_cells.end() ? nullptr : &it->second;
}

Cell* Sheet::findCell(int row, int column)
{
    auto it = m_cells.find(key(row, column));
    return it == m_cells.end() ? nullptr : &it->second;
}

const Value& Sheet::value(int row, int column) const
{
    const Cell* c = cell(row, column);
    return c ? c->value : kEmpty;
}

const CellStyle& Sheet::style(int row, int column) const
{
    const Cell* c = cell(row, column);
    return c ? c->style : kDefaultStyle;
}

void Sheet::setStyle(int row, int column, const CellStyle& style)
{
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        return;
    cellForEdit(row, column).style = style;
    dropIfBlank(row, column);
}

void Sheet::setStyle(const CellRange& range, const CellStyle& style)
{
    for (int r = range.first.row; r <= range.last.row; ++r) {
        for (int c = range.first.column; c <= range.last.column; ++c)
            setStyle(r, c, style);
    }
}

void Sheet::dropIfBlank(int row, int column)
{
    auto it = m_cells.find(key(row, column));
    if (it != m_cells.end() && it->second.value.isEmpty() && !it->second.hasFormula() &&
        it->second.style == kDefaultStyle)
        m_cells.erase(it);
}

CellRange Sheet::usedRange() const
{
    if (m_cells.empty())
        return {};
    CellRange r{{keyRow(m_cells.begin()->first), kMaxColumn}, {keyRow(m_cells.rbegin()->first), 1}};
    for (const auto& [k, c] : m_cells) {
        r.first.column = std::min(r.first.column, keyColumn(k));
        r.last.column = std::max(r.last.column, keyColumn(k));
    }
    return r;
}

void Sheet::setDefaultColumnWidth(int twips)
{
    m_defaultColumnWidth = clampTwips(twips);
}

void Sheet::setDefaultRowHeight(int twips)
{
    m_defaultRowHeight = clampTwips(twips);
}

int Sheet::columnWidth(int column) const
{
    auto it = m_columnWidths.find(column);
    return it == m_columnWidths.end() ? m_defaultColumnWidth : it->second;
}

void Sheet::setColumnWidth(int column, int twips)
{
    if (column >= 1 && column <= kMaxColumn)
        m_columnWidths[column] = clampTwips(twips);
}

int Sheet::rowHeight(int row) const
{
    auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void Sheet::setRowHeight(int row, int twips)
{
    if (row >= 1 && row <= kMaxRow)
        m_rowHeights[row] = clampTwips(twips);
}

void Sheet::setTopRow(int row)
{
    m_topRow = std::clamp(row, 1, kMaxRow);
}

void Sheet::setLeftColumn(int column)
{
    m_leftColumn = std::clamp(column, 1, kMaxColumn);
}

void Sheet::setActiveCell(CellAddress a)
{
    m_active = {std::clamp(a.row, 1, kMaxRow), std::clamp(a.column, 1, kMaxColumn)};
}

void Sheet::setSelection(const CellRange& r)
{
    const CellAddress a{std::clamp(std::min(r.first.row, r.last.row), 1, kMaxRow),
                        std::clamp(std::min(r.first.column, r.last.column), 1, kMaxColumn)};
    const CellAddress b{std::clamp(std::max(r.first.row, r.last.row), 1, kMaxRow),
                        std::clamp(std::max(r.first.column, r.last.column), 1, kMaxColumn)};
    m_selection = {a, b};
}

const CheckBox* Sheet::checkBox(int id) const
{
    for (const auto& b : m_checkBoxes) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

void Sheet::addCheckBox(const CheckBox& box)
{
    for (auto& b : m_checkBoxes) {
        if (b.id == box.id) {
            b = box;
            return;
        }
    }
    m_checkBoxes.push_back(box);
}

} // namespace sheet
