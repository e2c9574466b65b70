// Paints and edits the cells of the grid view: each cell through the
// sheet painter (so that the screen and a printed page agree), then the
// selection and the frame of the active cell; editing in a borderless line
// edit in the cell's own font. An edit started by typing begins empty (the
// key typed is its first character); one started by a double click holds the
// cell's entry. Enter, Tab and the up and down arrows end the edit and move.
#pragma once

#include "sheet/sheet_painter.h"

#include <QStyledItemDelegate>

namespace platform {

class SpreadsheetView;

class SheetCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SheetCellDelegate(SpreadsheetView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // Check boxes are controls of their own: the cell under one does not
    // toggle it.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The next editor starts empty (an edit started by a key).
    void setStartEmpty(bool on) { m_startEmpty = on; }
    // A paint of the grid begins: texts are laid out afresh, each once.
    void beginPaint() { m_runs.clear(); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    SpreadsheetView& m_view;
    bool m_startEmpty = false;
    mutable sheet::SheetPainter::RunCache m_runs;
};

} // namespace platform
