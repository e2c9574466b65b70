// The spreadsheet control: one workbook with an active sheet, the operations
// the program performs on it, and the notifications a grid view raises when
// the user types, selects, scrolls or ticks a check box. The view only reads
// the workbook and reports input through the view-side calls below.
#pragma once

#include "sheet/workbook.h"

#include <QObject>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

class Spreadsheet : public QObject
{
    Q_OBJECT
public:
    // The control's error for a workbook file that cannot be read or written.
    static constexpr int kFileError = 20011;
    // File types: the workbook file of our own, and the persisted record
    // stream (read only).
    static constexpr int kWorkbookFile = 5;
    static constexpr int kRecordStreamFile = 1;

    explicit Spreadsheet(QObject* parent = nullptr);
    ~Spreadsheet() override;

    sheet::Workbook& workbook() { return *m_wb; }
    const sheet::Workbook& workbook() const { return *m_wb; }
    // Replaces the workbook (the control takes ownership).
    void setWorkbook(std::unique_ptr<sheet::Workbook> wb);

    // The active sheet, from 1. Selecting a sheet that does not exist fails
    // and leaves the active sheet as it was.
    int sheet() const { return m_wb->activeSheet(); }
    bool setSheet(int number);
    int sheetCount() const { return m_wb->sheetCount(); }

    // Cells of the active sheet, from row 1 and column 1.
    // The cell's number: a number, a boolean as 1/0, a numeric text; else 0.
    double number(int row, int column) const;
    void setNumber(int row, int column, double value);
    // The text the cell shows through its number format ("" when empty).
    QString text(int row, int column) const;
    // Takes text as typed into the cell (numbers, "=" formulas, texts).
    void setText(int row, int column, const QString& text);
    // Empties the values of a range; formats stay.
    void clearRange(int row1, int column1, int row2, int column2);

    int topRow() const;
    void setTopRow(int row);
    int leftColumn() const;
    void setLeftColumn(int column);
    // Last row and column holding anything (value, formula or format).
    int lastRow() const;
    int lastColumn() const;

    int activeRow() const;
    int activeColumn() const;
    void setActiveCell(int row, int column);
    sheet::CellRange selection() const;
    void setSelection(int row1, int column1, int row2, int column2);
    QString activeCellNumberFormat() const;

    // The cell under a point given in twips from the control's top left
    // corner, with the view starting at its top row and left column.
    sheet::CellAddress cellAt(int xTwips, int yTwips) const;
    // Position and size in twips of a range, from the sheet's top left corner.
    QRect rangeRect(int row1, int column1, int row2, int column2) const;

    // Whether the user may change a cell (its style is not locked).
    bool isLocked(int row, int column) const;

    // Drawing a range for printing. Draws rowCount rows and columnCount
    // columns of the active sheet from (firstRow, firstColumn) with the
    // range's top left corner at (left, top) of the painter's device, at
    // natural size (twips turned into device units at the device's dots per
    // inch: a 600-dpi printer gets 600 units an inch), clipped to the
    // rectangle left, top, width, height; the check boxes that start inside
    // the range come along. Returns the range's natural size in device units,
    // which may be more than the rectangle (the caller moves its print
    // position down by the height). Nothing is drawn for an empty range.
    struct DrawOptions
    {
        bool gridLines = false; // light grey lines between all cells
        bool checkBoxes = true;
    };
    QSizeF drawRange(QPainter& painter, int left, int top, int width, int height, int firstRow,
                     int firstColumn, int rowCount, int columnCount,
                     const DrawOptions& options) const;

    // Check boxes of the active sheet: 1 ticked, 0 not, -1 no such box.
    int checkBoxValue(int id) const;
    // Ticks (non-zero) or clears a check box by writing its linked cell;
    // raises no notification.
    void setCheckBoxValue(int id, int value);

    uint32_t paletteEntry(int index) const;
    void setPaletteEntry(int index, uint32_t rgb);

    // File read and write; 0 on success, kFileError otherwise (the workbook
    // is then unchanged). fileType receives what was found.
    int read(const QString& path, int* fileType = nullptr);
    int write(const QString& path, int fileType = kWorkbookFile);
    QString lastFileError() const { return m_lastError; }

    // View side: user input. Each raises its notification first.
    // A key pressed in the grid; returns the key code left after the
    // handlers (0 when one of them swallowed it).
    int pressKey(int keyCode, int shift);
    // The user finished typing into the active cell; false when a handler
    // cancelled the edit (the cell keeps its old value).
    bool finishEdit(const QString& editText);
    // The user selected a range with the mouse or keys.
    void selectByUser(int row1, int column1, int row2, int column2);
    // The user clicked a check box: its linked cell toggles between 1 and 0.
    void toggleCheckBox(int id);

signals:
    void keyDown(int* keyCode, int shift);
    // A handler may change the edit text (the entry taken is what it holds
    // afterwards) or cancel the edit.
    void editEnded(QString* editText, bool* cancel);
    void selectionChanged();
    void topLeftChanged(int topRow, int leftColumn);
    void checkBoxChanged(int id, int value);
    // After an accepted entry changed the sheet (formulas recalculated).
    void sheetChanged(int sheet);
    // Anything the view shows may have changed.
    void contentsChanged();

private:
    sheet::Sheet* active();
    const sheet::Sheet* active() const;

    std::unique_ptr<sheet::Workbook> m_wb;
    QString m_lastError;
};

} // namespace platform
