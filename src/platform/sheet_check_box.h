// A check box of a sheet, shown over the cells by the grid view: a control
// of its own so that it takes the focus and answers Space and the mouse.
// (Assistive technology, which sees the grid as a table of cells, finds it
// as the checkable cell under its corner, named by its caption.) Its state
// is the linked cell's; a click asks the spreadsheet control to toggle it,
// whose handlers may untick it again.
#pragma once

#include <QAbstractButton>

namespace platform {

class SpreadsheetView;

class SheetCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    SheetCheckBox(SpreadsheetView& view, int id);

    int id() const { return m_id; }
    // Takes the state of the linked cell.
    void refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void nextCheckState() override;

private:
    SpreadsheetView& m_view;
    int m_id;
};

} // namespace platform
