// A drop-down list: a closed field showing the chosen entry and a list that
// opens below it, each entry carrying a 32-bit number (its item data). The
// user can only choose an entry, never type one. Assistive technology hears
// the box by its name (the text of its label) with the chosen entry as its
// value.
#pragma once

#include <QComboBox>
#include <QString>
#include <cstdint>

namespace platform {

class DropDownList : public QComboBox
{
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent);

    // Places the box in twips; the height is that of its field.
    void Move(double left, double top, double width, double height);

    void AddItem(const QString& item);
    // Empties the list; no entry is chosen afterwards.
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t value);
    // The chosen entry, -1 when none is.
    int ListIndex() const { return currentIndex(); }
    // Chooses an entry (-1: none); raises Click when the choice changes.
    void setListIndex(int index);

signals:
    void Click();

protected:
    // The wheel scrolls what is under the box; it never changes the entry.
    void wheelEvent(QWheelEvent* e) override;

private:
    void selectInList();
};

} // namespace platform
