/*
 * Keeps a sheet's cells as sorted rows of sorted entries and builds the sheet's own operations on
 * that store. Lookups guess a position first and fall back to binary search; insertions keep both
 * orders, and removing a row's last cell removes the row, so stored rows are never left empty.
 * Style changes go through the same path: the cell is obtained, changed, then dropped again if
 * nothing is left in it. Sizes, view position, active cell and selection are held apart from the
 * cells and forced into range as they are set.
 */
#include "sheet/sheet.h"

#include <algorithm>

namespace sheet {

namespace {

// Stand for cells that are not stored. They live as long as the program because value() and
// style() return references to them.
const Value kEmpty;
const CellStyle kDefaultStyle;

int clampTwips(int twips)
{
    return std::clamp(twips, 0, 32767);
}

bool rowBefore(const CellStore::Row& a, int row)
{
    return a.row < row;
}

bool columnBefore(const CellStore::Entry& a, int column)
{
    return a.column < column;
}

} // namespace

const Cell* CellStore::find(int row, int column) const
{
    if (m_rows.empty())
        return nullptr;
    // Sheets are mostly filled without gaps: try the place a gapless sheet
    // would have before searching.
    const CellStore::Row* r = nullptr;
    // A row above the first one gives a negative difference that wraps to a huge size_t, so the
    // test below checks the order as well as the bound. With rows 3, 4, 5 stored, row 5 gives
    // index 2 and is found at once; with rows 3, 5, 6 index 2 holds row 6, and the search takes
    // over.
    const size_t guess = static_cast<size_t>(row - m_rows.front().row);
    if (row >= m_rows.front().row && guess < m_rows.size() && m_rows[guess].row == row) {
        r = &m_rows[guess];
    } else {
        auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row, rowBefore);
        if (it == m_rows.end() || it->row != row)
            return nullptr;
        r = &*it;
    }
    const auto& cells = r->cells;
    // front() needs a row with at least one cell, which obtain() and erase() together ensure.
    const size_t at = static_cast<size_t>(column - cells.front().column);
    if (column >= cells.front().column && at < cells.size() && cells[at].column == column)
        return &cells[at].cell;
    auto c = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
    return c == cells.end() || c->column != column ? nullptr : &c->cell;
}

Cell* CellStore::find(int row, int column)
{
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting the const away is allowed because the store itself is not const here.
    return const_cast<Cell*>(std::as_const(*this).find(row, column));
}

// A row created here has no cells yet, which find() and usedRange() can't handle, so the caller
// must store a cell in it at once, as obtain() does.
std::vector<CellStore::Row>::iterator CellStore::rowAt(int row)
{
    // Files and sources fill sheets top to bottom: appending is the usual case.
    if (m_rows.empty() || m_rows.back().row < row) {
        ++m_layoutChanges;
        m_rows.push_back({row, {}});
        // Rows mostly hold a few cells side by side: room for them at once.
        m_rows.back().cells.reserve(kFirstRowRoom);
        return m_rows.end() - 1;
    }
    auto r = std::lower_bound(m_rows.begin(), m_rows.end(), row, rowBefore);
    if (r == m_rows.end() || r->row != row) {
        ++m_layoutChanges;
        r = m_rows.insert(r, Row{row, {}});
        r->cells.reserve(kFirstRowRoom);
    }
    return r;
}

Cell& CellStore::obtain(int row, int column)
{
    auto r = rowAt(row);
    auto& cells = r->cells;
    if (cells.empty() || cells.back().column < column) {
        ++m_count;
        ++m_layoutChanges;
        return cells.emplace_back(Entry{column, Cell{}}).cell;
    }
    auto c = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
    if (c == cells.end() || c->column != column) {
        ++m_count;
        ++m_layoutChanges;
        // Shifts the later entries of the row, so pointers to them no longer lead to the same
        // cells; the counter raised above tells holders of such pointers.
        c = cells.insert(c, Entry{column, Cell{}});
    }
    return c->cell;
}

void CellStore::erase(int row, int column)
{
    auto r = std::lower_bound(m_rows.begin(), m_rows.end(), row, rowBefore);
    if (r == m_rows.end() || r->row != row)
        return;
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), column, columnBefore);
    if (c == r->cells.end() || c->column != column)
        return;
    r->cells.erase(c);
    --m_count;
    ++m_layoutChanges;
    // An emptied row must go too, since readers call front() and back() on a row's cells without
    // checking.
    if (r->cells.empty())
        m_rows.erase(r);
}

const Cell* Sheet::cell(int row, int column) const
{
    return m_cells.find(row, column);
}

Cell* Sheet::findCell(int row, int column)
{
    return m_cells.find(row, column);
}

const Value& Sheet::value(int row, int column) const
{
    const Cell* c = cell(row, column);
    return c ? c->value : kEmpty;
}

const CellStyle& Sheet::style(int row, int column) const
{
    const Cell* c = cell(row, column);
    return c ? c->style.get() : kDefaultStyle;
}

// Positions outside the sheet are ignored. Giving the default style to a cell that isn't stored
// creates it and drops it again: the cell count ends as it was, but layoutChanges() has risen by
// two.
void Sheet::setStyle(int row, int column, const CellStyle& style)
{
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        return;
    cellForEdit(row, column).style = style;
    dropIfBlank(row, column);
}

// Visits every address, stored or not, so a style other than the default on 100 rows by 10 columns
// leaves 1000 stored cells. A range whose corners are reversed changes nothing.
void Sheet::setStyle(const CellRange& range, const CellStyle& style)
{
    for (int r = range.first.row; r <= range.last.row; ++r) {
        for (int c = range.first.column; c <= range.last.column; ++c)
            setStyle(r, c, style);
    }
}

void Sheet::dropIfBlank(int row, int column)
{
    const Cell* c = m_cells.find(row, column);
    if (c && c->value.isEmpty() && !c->hasFormula() && c->style == CellStyleRef())
        m_cells.erase(row, column);
}

std::optional<ErrorCode> Sheet::addNumbers(const CellRange& r, double& sum, size_t& count) const
{
    // A local total, so that the running sum stays in a register; the
    // numbers are added in the same order as forEachCell visits them.
    double total = sum;
    size_t n = count;
    std::optional<ErrorCode> error;
    // forEachCell can't be stopped early, so after an error the remaining cells are still visited
    // but skipped. Starting from sum 10 and count 1, the cells 2, 3, an error and 4 give sum 15
    // and count 3.
    forEachCell(r, [&](int, int, const Cell& c) {
        if (error)
            return;
        if (c.value.isNumber()) {
            total += c.value.asNumber();
            ++n;
        } else if (c.value.isError()) {
            error = c.value.asError();
        }
    });
    sum = total;
    count = n;
    return error;
}

CellRange Sheet::usedRange() const
{
    const auto& rows = m_cells.rows();
    if (rows.empty())
        return {};
    // The columns start reversed, so the first row visited replaces both. Columns 3 to 5 in row 2
    // and column 1 in row 7 give rows 2 to 7, columns 1 to 5.
    CellRange r{{rows.front().row, kMaxColumn}, {rows.back().row, 1}};
    for (const auto& row : rows) {
        r.first.column = std::min(r.first.column, row.cells.front().column);
        r.last.column = std::max(r.last.column, row.cells.back().column);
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

// A width set here stays even if it equals the default, so a later change of the default doesn't
// reach that column.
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
    // Corners may come in any order: row 5, column 1 to row 2, column 4 becomes row 2, column 1 to
    // row 5, column 4. Sorting each axis by itself keeps the first corner at the top left.
    const CellAddress a{std::clamp(std::min(r.first.row, r.last.row), 1, kMaxRow),
                        std::clamp(std::min(r.first.column, r.last.column), 1, kMaxColumn)};
    const CellAddress b{std::clamp(std::max(r.first.row, r.last.row), 1, kMaxRow),
                        std::clamp(std::max(r.first.column, r.last.column), 1, kMaxColumn)};
    m_selection = {a, b};
}

// The pointer leads into the vector, so adding another box may invalidate it.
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
            // Replacing in place keeps ids unique and the box's position in the list.
            b = box;
            return;
        }
    }
    m_checkBoxes.push_back(box);
}

} // namespace sheet
