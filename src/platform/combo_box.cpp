#include "platform/combo_box.h"

#include "platform/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWheelEvent>

namespace platform {

namespace {

// A combo box is announced by its name (the text of its label) with its
// text as the value; Qt's own interface announces the text as the name.
class AccessibleCombo : public QAccessibleWidget
{
public:
    explicit AccessibleCombo(ComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        auto* box = static_cast<ComboBox*>(widget());
        if (t == QAccessible::Value)
            return box->Text();
        if (t == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // The text field, then the drop-down list (a window of its own, so not
    // a child widget), as screen readers expect to browse a combo box.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(static_cast<ComboBox*>(widget())->view());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->object() == static_cast<ComboBox*>(widget())->view())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            static_cast<ComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* comboFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("platform::ComboBox"))
        if (auto* box = qobject_cast<ComboBox*>(object))
            return new AccessibleCombo(box);
    return nullptr;
}

} // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(comboFactory);
        return true;
    }();
    (void)accessible;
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
