// A list box of text lines, each carrying a 32-bit number (its item data).
// One line at most is selected; ListIndex is -1 when none is. A click on a
// line (or setting ListIndex) raises Click, a double click on a line
// DblClick. Lines are drawn from a model of their own, so that thousands of
// lines go in at once.
#pragma once

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QListView>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent);
    ~ListBox() override;

    void Move(double left, double top, double width, double height);

    void AddItem(const QString& item);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int32_t ItemData(int index) const;
    void setItemData(int index, int32_t value);
    // Lines and their data in one go (the same as AddItem and setItemData
    // for each, in order).
    void AddItems(const std::vector<QString>& items, const std::vector<int32_t>& values);

    int ListIndex() const;
    // Selects a line and shows it (-1: none); raises Click when it changes.
    void setListIndex(int index);

    // A line of text above the lines of the list, inside its frame, that
    // says something about them; it is no line of the list (it has no
    // index and is never selected). Empty: none.
    void setTopLine(const QString& text);
    QString topLine() const;

    // True while some line is too long for the list's width: such lines
    // wrap onto a second line rather than being cut.
    bool linesWrap() const;

signals:
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void placeTopLine();
    void fitLines();

    class Model;
    Model* m_model;
    QHash<QChar, int> m_charWidths;
    QFont m_charWidthsFont;
    QLabel* m_topLine = nullptr;
};

} // namespace platform
