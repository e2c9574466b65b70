#include "platform/list_box.h"

#include "platform/controls.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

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
        if (items.empty())
            return;
        const int first = int(texts.size());
        beginInsertRows({}, first, first + int(items.size()) - 1);
        texts.insert(texts.end(), items.begin(), items.end());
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

namespace {

// The line above the list, with a rule under it that sets it apart from the
// lines of the list.
class TopLine : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        QPainter p(this);
        QColor rule = palette().color(QPalette::Text);
        rule.setAlphaF(0.35);
        p.setPen(QPen(rule, 1));
        p.drawLine(QPointF(2, height() - 0.5), QPointF(width() - 2, height() - 0.5));
    }
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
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

int ListBox::ListIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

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
    emit Click();
}

void ListBox::setTopLine(const QString& text)
{
    if (text.isEmpty()) {
        if (m_topLine)
            m_topLine->hide();
        setAccessibleDescription(QString());
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    if (!m_topLine) {
        m_topLine = new TopLine(this);
        m_topLine->setWordWrap(true);
        m_topLine->setAutoFillBackground(true);
        m_topLine->setBackgroundRole(QPalette::Base);
        m_topLine->setForegroundRole(QPalette::Text);
        m_topLine->setContentsMargins(3, 1, 3, 3);
    }
    m_topLine->setText(text);
    // A screen reader that reads the list reads the line with it.
    setAccessibleDescription(text);
    m_topLine->show();
    placeTopLine();
}

QString ListBox::topLine() const
{
    return m_topLine && !m_topLine->isHidden() ? m_topLine->text() : QString();
}

void ListBox::placeTopLine()
{
    if (!m_topLine || m_topLine->isHidden())
        return;
    QFont f = font();
    f.setItalic(true);
    m_topLine->setFont(f);
    const QRect r = contentsRect();
    const int h = std::min(m_topLine->heightForWidth(r.width()), r.height() / 2);
    setViewportMargins(0, h, 0, 0);
    m_topLine->setGeometry(r.left(), r.top(), r.width(), h);
}

void ListBox::resizeEvent(QResizeEvent* e)
{
    QListView::resizeEvent(e);
    placeTopLine();
}

void ListBox::changeEvent(QEvent* e)
{
    QListView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        placeTopLine();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit DblClick();
}

} // namespace platform
