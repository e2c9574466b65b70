/*
 * Implements a list box with one selected line on top of a Qt list view. The lines live in a small
 * model that holds a text and a number for each; adding and clearing go through the model so that
 * the view follows. The selection model holds the selected line, and Click is raised both by the
 * mouse and by setting the index from code.
 */
#include "platform/list_box.h"

#include "platform/controls.h"

#include <QAbstractListModel>
#include <QMouseEvent>

namespace platform {

// Keeps texts and numbers as parallel vectors of equal length; a row indexes both, so each change
// of length must touch the two together.
class ListBox::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(texts.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(texts.size()))
            return {};
        const auto row = std::size_t(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return texts[row];
        case Qt::UserRole:
            return numbers[row];
        default:
            return {};
        }
    }

    void append(const std::vector<QString>& items, const std::vector<int32_t>& values)
    {
        // An empty insert would announce a last row before the first, which Qt doesn't allow.
        if (items.empty())
            return;
        const int first = int(texts.size());
        // The last row is inclusive: two items added to three lines are rows 3 to 4.
        beginInsertRows({}, first, first + int(items.size()) - 1);
        texts.insert(texts.end(), items.begin(), items.end());
        // Missing values become 0 and surplus ones are ignored, which keeps the vectors equally
        // long.
        for (std::size_t i = 0; i < items.size(); ++i)
            numbers.push_back(i < values.size() ? values[i] : 0);
        endInsertRows();
    }
    void clear()
    {
        beginResetModel();
        texts.clear();
        numbers.clear();
        endResetModel();
    }

    std::vector<QString> texts;
    std::vector<int32_t> numbers;
};

ListBox::ListBox(QWidget* parent) : QListView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    // Connected after setModel(), since that call gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The current line is the selected one, as a list box has it.
                if (current.isValid())
                    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
            });
    connect(this, &QAbstractItemView::clicked, this, [this] { emit Click(); });
}

ListBox::~ListBox() = default;

void ListBox::Move(double left, double top, double width, double height)
{
    placeTwips(*this, left, top, width, height);
}

void ListBox::AddItem(const QString& item)
{
    m_model->append({item}, {0});
}

void ListBox::AddItems(const std::vector<QString>& items, const std::vector<int32_t>& values)
{
    m_model->append(items, values);
}

void ListBox::Clear()
{
    m_model->clear();
}

int ListBox::ListCount() const
{
    return int(m_model->texts.size());
}

// An index outside the list gives an empty string, and ItemData() gives 0, so callers needn't
// check the range first.
QString ListBox::List(int index) const
{
    return index >= 0 && index < ListCount() ? m_model->texts[std::size_t(index)] : QString();
}

int32_t ListBox::ItemData(int index) const
{
    return index >= 0 && index < ListCount() ? m_model->numbers[std::size_t(index)] : 0;
}

void ListBox::setItemData(int index, int32_t value)
{
    if (index >= 0 && index < ListCount())
        m_model->numbers[std::size_t(index)] = value;
}

// Reads the selection rather than the current index; -1 when no line is selected.
int ListBox::ListIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Setting the index it already has does nothing, so Click is raised only on a change. With three
// lines, 3 is ignored; -1 clears a selection and raises Click, and a second -1 does not.
void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount() || index == ListIndex())
        return;
    if (index < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex i = m_model->index(index);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
        scrollTo(i);
    }
    // Raised here because the view's clicked signal follows the mouse only.
    emit Click();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    // A double click below the last line hits no row and raises nothing.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit DblClick();
}

} // namespace platform
