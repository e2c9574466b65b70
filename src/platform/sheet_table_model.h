// The active sheet of a spreadsheet control as a table model: one model row
// and column per sheet row and column (model row 0 is sheet row 1). The
// displayed text of a cell is its display and accessible text; the edit
// text is the entry as the user would type it again. Accepting an edit
// goes through the control's end-of-edit notification. A check box shows to
// assistive technology as the cell under its top left corner: checkable,
// in the box's state, named by its caption when the cell shows no text.
#pragma once

#include "sheet/cell_style.h"
#include "sheet/value.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class Spreadsheet;

class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SheetTableModel(Spreadsheet& ss, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Takes an edit of the active cell (the index is made the active cell
    // first); false when the notification's handler refused it.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Follows the control: a new sheet or workbook resets the model; else
    // the model grows to hold the used area and view position with room to
    // scroll past them, and the cells that show otherwise than at the last
    // refresh are reported changed: every cell of each row where a cell's
    // value changed (a text runs on across its row), and of the rows around
    // a cell whose style changed (its border lines are its neighbours' too);
    // every cell when the palette, the grid lines or the extent changed.
    // Returns true when the model was reset.
    bool refresh();
    // Grows the model (never shrinks it) so that it holds the row and column.
    void ensureExtent(int row, int column);
    // Grows the model to hold the control's used area and view position
    // with room to scroll past them.
    void growToFit();

    // The edit text of a cell: a formula as written, a number in plain
    // digits (a percentage as the percent figure with "%"), a text as is.
    static QString editText(const Spreadsheet& ss, int row, int column);

private:
    void extentsFor(int& rows, int& columns) const;
    // Compares what the cells show with the last refresh, reports the
    // changes and keeps what they show now.
    void reportChanges();
    // What a cell showed at the last refresh.
    struct Shown
    {
        sheet::Value value;
        const sheet::CellStyle* style = nullptr;
    };
    std::vector<Shown> m_shown; // m_shownRows x m_shownColumns, row by row
    int m_shownRows = -1;
    int m_shownColumns = -1;
    std::vector<uint32_t> m_shownPalette;
    bool m_shownGridLines = false;
    // The check box anchored in a cell, or 0 (ids of 0 are not anchored).
    int boxIdAt(int row, int column) const;
    void anchorBoxes() const;
    mutable std::map<uint64_t, int> m_boxAt;
    mutable size_t m_boxCount = size_t(-1);
    Spreadsheet& m_ss;
    const void* m_workbook = nullptr;
    int m_sheet = 0;
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace platform
