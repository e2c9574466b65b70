/*
 * Adapts QComboBox so that the program controls what is chosen and when Click is raised. Changes
 * made in code run with the box's signals blocked and then call selectInList() directly, because
 * the connection that would do it is silent meanwhile; the user's choices arrive through Qt's
 * signals.
 */
#include "platform/drop_down_list.h"

#include "platform/accessible_combo.h"
#include "platform/controls.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QWheelEvent>

namespace platform {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    installAccessibleComboBoxes();
    setEditable(false);
    setMaxVisibleItems(12);
    // Qt sends activated for a choice by the user, even when the same entry is picked again.
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this] { selectInList(); });
}

void DropDownList::selectInList()
{
    // The list's selection is what assistive technology reads as the
    // chosen entry of a closed box.
    const QModelIndex chosen = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    view()->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
}

void DropDownList::Move(double left, double top, double width, double height)
{
    placeTwips(*this, left, top, width, height);
}

void DropDownList::AddItem(const QString& item)
{
    {
        const QSignalBlocker block(this);
        const int chosen = currentIndex();
        addItem(item);
        // Adding chooses nothing, whatever QComboBox would pick.
        setCurrentIndex(chosen);
    }
    selectInList();
}

void DropDownList::Clear()
{
    {
        const QSignalBlocker block(this);
        clear();
    }
    selectInList();
}

int32_t DropDownList::ItemData(int index) const
{
    // An index out of range and an entry without a number both give 0.
    return index >= 0 && index < count() ? itemData(index).toInt() : 0;
}

void DropDownList::setItemData(int index, int32_t value)
{
    if (index >= 0 && index < count())
        QComboBox::setItemData(index, value);
}

void DropDownList::setListIndex(int index)
{
    if (index < -1 || index >= count() || index == currentIndex())
        return;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    selectInList();
    // Raised last, with signals unblocked and the list's selection already updated, so a handler
    // sees the new choice.
    emit Click();
}

void DropDownList::wheelEvent(QWheelEvent* e)
{
    e->ignore();
}

} // namespace platform
