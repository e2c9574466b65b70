#include "platform/sheet_cell_delegate.h"

#include "platform/forms.h"
#include "platform/sheet_table_model.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_view.h"
#include "sheet/sheet_painter.h"
#include "sheet/workbook.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace platform {

SheetCellDelegate::SheetCellDelegate(SpreadsheetView& view)
    : QStyledItemDelegate(&view), m_view(view)
{
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const Spreadsheet& ss = m_view.spreadsheet();
    const sheet::Sheet* s = ss.workbook().findSheet(ss.sheet());
    if (!s)
        return;
    const int row = index.row() + 1, column = index.column() + 1;
    sheet::SheetPainter sp(ss.workbook(), *s, kTwipsPerPixel, kTwipsPerPixel, true);
    sp.setRunCache(&m_runs);
    const QRectF rect(option.rect);
    sp.paintCell(*painter, row, column, rect, s->showGridLines());

    const sheet::CellRange sel = ss.selection();
    const bool active = row == ss.activeRow() && column == ss.activeColumn();
    const bool single = sel.first == sel.last;
    if (!active && !single && sel.contains(row, column)) {
        painter->fillRect(option.rect, QColor(0, 0, 0, 72));
    }
    if (active) {
        // The active cell's frame: two pixels inside the cell.
        painter->save();
        painter->setClipRect(option.rect);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        const QRect r = option.rect;
        const QColor ink(0, 0, 0);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 2), ink);
        painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), ink);
        painter->fillRect(QRect(r.left(), r.top(), 2, r.height()), ink);
        painter->fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), ink);
        painter->restore();
    }
}

QWidget* SheetCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const
{
    const Spreadsheet& ss = m_view.spreadsheet();
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (const sheet::Sheet* s = ss.workbook().findSheet(ss.sheet())) {
        sheet::SheetPainter sp(ss.workbook(), *s, kTwipsPerPixel, kTwipsPerPixel, true);
    sp.setRunCache(&m_runs);
        edit->setFont(sp.font(s->style(index.row() + 1, index.column() + 1)));
    }
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(pal);
    edit->setTextMargins(1, 0, 1, 0);
    m_view.setOpenEditor(edit);
    return edit;
}

void SheetCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    edit->setText(m_startEmpty ? QString() : index.data(Qt::EditRole).toString());
}

void SheetCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit)
        return;
    m_view.setEntryTaken(model->setData(index, edit->text(), Qt::EditRole));
}

void SheetCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(2, 2, -2, -2));
}

bool SheetCellDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                                    const QModelIndex&)
{
    return false;
}

bool SheetCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        SpreadsheetView::Move move = SpreadsheetView::Move::None;
        bool ends = true;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            move = k->modifiers() & Qt::ShiftModifier ? SpreadsheetView::Move::Up
                                                      : SpreadsheetView::Move::Down;
            break;
        case Qt::Key_Up:
            move = SpreadsheetView::Move::Up;
            break;
        case Qt::Key_Down:
            move = SpreadsheetView::Move::Down;
            break;
        case Qt::Key_Tab:
            move = SpreadsheetView::Move::Right;
            break;
        case Qt::Key_Backtab:
            move = SpreadsheetView::Move::Left;
            break;
        default:
            ends = false;
            break;
        }
        if (ends) {
            m_view.finishEditing(editor, move);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace platform
