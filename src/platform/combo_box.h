// A drop-down combo box: a text field with a list below it. Typing makes
// the list index -1 and raises Change; a choice from the list (or setting
// ListIndex) puts that entry in the field and raises Click. The box never
// adds an entry or completes a text by itself.
#pragma once

#include <QComboBox>
#include <QString>

namespace platform {

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent);

    // Places the box in twips; the height is that of its text field.
    void Move(double left, double top, double width, double height);

    QString Text() const;
    // Sets the field's text; the list index becomes -1. Raises Change.
    void setText(const QString& text);

    void AddItem(const QString& item);
    // Empties the list and the field (Change when the field held a text).
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    // The entry shown in the field, -1 when the text was typed or set.
    int ListIndex() const { return m_listIndex; }
    // Chooses an entry (-1: none; the text stays) and raises Click.
    void setListIndex(int index);

signals:
    void Change();
    void Click();

protected:
    // The wheel scrolls what is under the box; it never changes the entry.
    void wheelEvent(QWheelEvent* e) override;

private:
    void choose(int index);
    int m_listIndex = -1;
};

} // namespace platform
