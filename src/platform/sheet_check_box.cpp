/*
 * Keeps an on-screen button in step with one check box of the current sheet. The value held by the
 * spreadsheet control decides: a click is passed to the control, and refresh then copies back
 * whatever value resulted. Painting looks the box up again each time, so no pointer into the sheet
 * is held between calls.
 */
#include "platform/sheet_check_box.h"

#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_view.h"
#include "sheet/sheet_painter.h"
#include "sheet/workbook.h"

#include <QPainter>

namespace platform {

SheetCheckBox::SheetCheckBox(SpreadsheetView& view, int id)
    : QAbstractButton(view.viewport()), m_view(view), m_id(id)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    if (const sheet::Sheet* s =
            view.spreadsheet().workbook().findSheet(view.spreadsheet().sheet())) {
        if (const sheet::CheckBox* b = s->checkBox(id)) {
            setText(b->caption);
            setAccessibleName(b->caption);
        }
    }
    refresh();
}

void SheetCheckBox::refresh()
{
    const bool ticked = m_view.spreadsheet().checkBoxValue(m_id) == 1;
    if (ticked != isChecked()) {
        // setChecked would emit toggled for a state already decided elsewhere. The earlier
        // blocking state is put back, so a caller's own block survives.
        const bool blocked = blockSignals(true);
        setChecked(ticked);
        blockSignals(blocked);
        update();
    }
}

void SheetCheckBox::nextCheckState()
{
    // The control decides: its handlers may refuse the tick.
    m_view.spreadsheet().toggleCheckBox(m_id);
    refresh();
}

void SheetCheckBox::paintEvent(QPaintEvent*)
{
    const Spreadsheet& ss = m_view.spreadsheet();
    const sheet::Sheet* s = ss.workbook().findSheet(ss.sheet());
    const sheet::CheckBox* b = s ? s->checkBox(m_id) : nullptr;
    if (!b)
        return;
    QPainter p(this);
    const sheet::SheetPainter sp(ss.workbook(), *s, kTwipsPerPixel, kTwipsPerPixel, true);
    sp.paintCheckBox(p, *b, QRectF(rect()), isChecked());
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's size, so without this the
        // right and bottom edges would be cut off.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace platform
