#include "platform/combo_box.h"

#include "platform/accessible_combo.h"
#include "platform/controls.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace platform {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    installAccessibleComboBoxes();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The field completes nothing by itself: what is typed is what is searched.
    setCompleter(nullptr);
    setMaxVisibleItems(12);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_listIndex = -1;
        emit Change();
    });
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void ComboBox::Move(double left, double top, double width, double height)
{
    placeTwips(*this, left, top, width, height);
}

QString ComboBox::Text() const
{
    return lineEdit()->text();
}

void ComboBox::setText(const QString& text)
{
    m_listIndex = -1;
    lineEdit()->setText(text);
    emit Change();
}

void ComboBox::AddItem(const QString& item)
{
    // Adding keeps the field as it is, whatever QComboBox would pick.
    const QString text = Text();
    const QSignalBlocker block(this);
    addItem(item);
    if (m_listIndex < 0)
        setCurrentIndex(-1);
    lineEdit()->setText(text);
}

void ComboBox::Clear()
{
    const bool hadText = !Text().isEmpty();
    {
        const QSignalBlocker block(this);
        clear();
        lineEdit()->clear();
    }
    m_listIndex = -1;
    if (hadText)
        emit Change();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    if (index < 0) {
        m_listIndex = -1;
        const QString text = Text();
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
        lineEdit()->setText(text);
        emit Click();
        return;
    }
    choose(index);
}

void ComboBox::choose(int index)
{
    m_listIndex = index;
    {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        lineEdit()->setText(itemText(index));
    }
    emit Click();
}

void ComboBox::wheelEvent(QWheelEvent* e)
{
    e->ignore();
}

} // namespace platform
