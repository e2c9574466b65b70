#include "platform/list_box.h"

#include "platform/controls.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
    fitLines();
}

void ListBox::AddItems(const std::vector<QString>& items, const std::vector<int32_t>& values)
{
    m_model->append(items, values);
    fitLines();
}

void ListBox::Clear()
{
    m_model->clear();
    fitLines();
}

bool ListBox::linesWrap() const
{
    return wordWrap();
}

void ListBox::fitLines()
{
    // Lines of one height are laid out at once, however many there are; a
    // line too long for the list is wrapped onto a second line instead of
    // being cut, which costs a layout of every line, so only lists that hold
    // such a line pay for it.
    const QFontMetrics fm(font());
    const int room = viewport()->width() - 2 * fm.averageCharWidth();
    // A line is measured as the sum of its characters' widths, each
    // measured once: shaping thousands of lines would cost more than laying
    // them out. The sum is never less than the shaped width by more than a
    // kerning pair or two, so a line it passes fits.
    if (m_charWidthsFont != font()) {
        m_charWidths.clear();
        m_charWidthsFont = font();
    }
    bool tooLong = false;
    for (const QString& t : m_model->texts) {
        int width = 0;
        for (const QChar c : t) {
            auto it = m_charWidths.constFind(c);
            if (it == m_charWidths.constEnd())
                it = m_charWidths.insert(c, fm.horizontalAdvance(c));
            width += *it;
        }
        if (width > room) {
            tooLong = true;
            break;
        }
    }
    if (tooLong == wordWrap())
        return;
    setWordWrap(tooLong);
    setUniformItemSizes(!tooLong);
    setTextElideMode(tooLong ? Qt::ElideNone : Qt::ElideRight);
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
    fitLines();
}

void ListBox::changeEvent(QEvent* e)
{
    QListView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        placeTopLine();
        fitLines();
    }
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    // A double click below the last line hits no row and raises nothing.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit DblClick();
}

} // namespace platform
