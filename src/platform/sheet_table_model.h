// The active sheet of a spreadsheet control as a table model: one model row
// and column per sheet row and column (model row 0 is sheet row 1). The
// displayed text of a cell is its display and accessible text; the edit
// text is the entry as the user would type it again. Accepting an edit
// goes through the control's end-of-edit notification. A check box shows to
// assistive technology as the cell under its top left corner: checkable,
// in the box's state, named by its caption when the cell shows no text.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <map>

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
    // scroll past them, and every cell is reported changed. Returns true
    // when the model was reset.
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
