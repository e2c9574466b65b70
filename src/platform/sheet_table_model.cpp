#include "platform/sheet_table_model.h"

#include "platform/spreadsheet.h"
#include "sheet/cell_address.h"
#include "sheet/sheet.h"
#include "sheet/workbook.h"

#include <algorithm>

namespace platform {

namespace {

// Room past the used area and the view position, so that the view can
// scroll a page beyond the last row or column as the control allows.
constexpr int kSpareRows = 64;
constexpr int kSpareColumns = 16;

} // namespace

SheetTableModel::SheetTableModel(Spreadsheet& ss, QObject* parent)
    : QAbstractTableModel(parent), m_ss(ss)
{
    m_workbook = &ss.workbook();
    m_sheet = ss.sheet();
    extentsFor(m_rows, m_columns);
}

int SheetTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

void SheetTableModel::extentsFor(int& rows, int& columns) const
{
    rows = std::min(sheet::kMaxRow, std::max({m_ss.lastRow(), m_ss.topRow(), m_ss.activeRow(),
                                              m_ss.selection().last.row}) +
                                        kSpareRows);
    columns =
        std::min(sheet::kMaxColumn, std::max({m_ss.lastColumn(), m_ss.leftColumn(),
                                              m_ss.activeColumn(), m_ss.selection().last.column}) +
                                        kSpareColumns);
}

QString SheetTableModel::editText(const Spreadsheet& ss, int row, int column)
{
    const sheet::Sheet* s = ss.workbook().findSheet(ss.sheet());
    const sheet::Cell* c = s ? s->cell(row, column) : nullptr;
    if (!c)
        return {};
    if (c->hasFormula())
        return c->formula;
    if (c->value.isNumber()) {
        if (c->style->numberFormat.contains(QLatin1Char('%')))
            return sheet::numberToText(c->value.asNumber() * 100) + QLatin1Char('%');
        return sheet::numberToText(c->value.asNumber());
    }
    return c->value.toText();
}

void SheetTableModel::anchorBoxes() const
{
    const sheet::Sheet* s = m_ss.workbook().findSheet(m_ss.sheet());
    const size_t count = s ? s->checkBoxes().size() : 0;
    if (count == m_boxCount)
        return;
    m_boxCount = count;
    m_boxAt.clear();
    if (!s)
        return;
    for (const sheet::CheckBox& b : s->checkBoxes()) {
        int row = 1, column = 1;
        for (int y = 0; row < sheet::kMaxRow && y + s->rowHeight(row) <= b.top; ++row)
            y += s->rowHeight(row);
        for (int x = 0; column < sheet::kMaxColumn && x + s->columnWidth(column) <= b.left;
             ++column)
            x += s->columnWidth(column);
        m_boxAt.emplace(sheet::Sheet::key(row, column), b.id);
    }
}

int SheetTableModel::boxIdAt(int row, int column) const
{
    anchorBoxes();
    const auto it = m_boxAt.find(sheet::Sheet::key(row, column));
    return it == m_boxAt.end() ? 0 : it->second;
}

QVariant SheetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1, column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_ss.text(row, column);
    case Qt::AccessibleTextRole: {
        const QString text = m_ss.text(row, column);
        if (text.isEmpty()) {
            if (const int id = boxIdAt(row, column)) {
                const sheet::Sheet* s = m_ss.workbook().findSheet(m_ss.sheet());
                if (const sheet::CheckBox* b = s ? s->checkBox(id) : nullptr)
                    return b->caption;
            }
        }
        return text;
    }
    case Qt::CheckStateRole:
        if (const int id = boxIdAt(row, column))
            return m_ss.checkBoxValue(id) == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::EditRole:
        return editText(m_ss, row, column);
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole) {
        const int id = boxIdAt(index.row() + 1, index.column() + 1);
        if (!id)
            return false;
        const bool want = value.toInt() == Qt::Checked;
        if (want != (m_ss.checkBoxValue(id) == 1))
            m_ss.toggleCheckBox(id);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const int row = index.row() + 1, column = index.column() + 1;
    if (m_ss.activeRow() != row || m_ss.activeColumn() != column)
        m_ss.setActiveCell(row, column);
    return m_ss.finishEdit(value.toString());
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_ss.isLocked(index.row() + 1, index.column() + 1))
        f |= Qt::ItemIsEditable;
    if (boxIdAt(index.row() + 1, index.column() + 1))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? sheet::columnName(section + 1)
                                         : QString::number(section + 1);
}

bool SheetTableModel::refresh()
{
    int rows, columns;
    extentsFor(rows, columns);
    if (m_workbook != &m_ss.workbook() || m_sheet != m_ss.sheet()) {
        beginResetModel();
        m_boxCount = size_t(-1);
        m_workbook = &m_ss.workbook();
        m_sheet = m_ss.sheet();
        m_rows = rows;
        m_columns = columns;
        m_shownRows = m_shownColumns = -1; // all shows anew
        endResetModel();
        return true;
    }
    ensureExtent(rows, columns);
    if (m_rows > 0 && m_columns > 0)
        reportChanges();
    return false;
}

void SheetTableModel::reportChanges()
{
    const sheet::Workbook& wb = m_ss.workbook();
    const sheet::Sheet* s = wb.findSheet(m_ss.sheet());
    std::vector<uint32_t> palette(sheet::Palette::kSize);
    for (int i = 1; i <= sheet::Palette::kSize; ++i)
        palette[std::size_t(i - 1)] = wb.palette().entry(i);
    const bool gridLines = s && s->showGridLines();
    const bool all = m_shownRows != m_rows || m_shownColumns != m_columns ||
                     palette != m_shownPalette || gridLines != m_shownGridLines;
    std::vector<char> dirty(std::size_t(m_rows) + 2, 0); // by sheet row, 1 = value, 2 = style
    std::vector<Shown> now(std::size_t(m_rows) * std::size_t(m_columns));
    if (s) {
        for (const sheet::CellStore::Row& row : s->cells().rows()) {
            if (row.row > m_rows)
                break;
            for (const sheet::CellStore::Entry& e : row.cells) {
                if (e.column > m_columns)
                    break;
                Shown& n = now[std::size_t(row.row - 1) * std::size_t(m_columns) +
                               std::size_t(e.column - 1)];
                n.value = e.cell.value;
                n.style = &e.cell.style.get();
            }
        }
    }
    const sheet::CellStyle* blank = &sheet::CellStyleRef().get();
    if (!all) {
        for (int r = 1; r <= m_rows; ++r) {
            for (int c = 1; c <= m_columns; ++c) {
                const std::size_t at = std::size_t(r - 1) * std::size_t(m_columns) + std::size_t(c - 1);
                const Shown& was = m_shown[at];
                const Shown& is = now[at];
                if ((was.style ? was.style : blank) != (is.style ? is.style : blank))
                    dirty[std::size_t(r)] = 2;
                else if (!(was.value == is.value) && !dirty[std::size_t(r)])
                    dirty[std::size_t(r)] = 1;
            }
        }
    }
    m_shown = std::move(now);
    m_shownRows = m_rows;
    m_shownColumns = m_columns;
    m_shownPalette = std::move(palette);
    m_shownGridLines = gridLines;
    if (all) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
        return;
    }
    std::vector<bool> report(std::size_t(m_rows) + 2, false);
    for (int r = 1; r <= m_rows; ++r) {
        if (dirty[std::size_t(r)] == 0)
            continue;
        report[std::size_t(r)] = true;
        if (dirty[std::size_t(r)] == 2) {
            report[std::size_t(r - 1)] = true;
            report[std::size_t(r + 1)] = true;
        }
    }
    // Cell by cell: the views paint each cell reported again, where a range
    // would make them paint all of them.
    for (int r = 1; r <= m_rows; ++r) {
        if (!report[std::size_t(r)])
            continue;
        for (int c = 0; c < m_columns; ++c) {
            const QModelIndex i = index(r - 1, c);
            emit dataChanged(i, i);
        }
    }
}

void SheetTableModel::growToFit()
{
    int rows, columns;
    extentsFor(rows, columns);
    ensureExtent(rows, columns);
}

void SheetTableModel::ensureExtent(int row, int column)
{
    row = std::min(row, sheet::kMaxRow);
    column = std::min(column, sheet::kMaxColumn);
    if (row > m_rows) {
        beginInsertRows({}, m_rows, row - 1);
        m_rows = row;
        endInsertRows();
    }
    if (column > m_columns) {
        beginInsertColumns({}, m_columns, column - 1);
        m_columns = column;
        endInsertColumns();
    }
}

} // namespace platform
