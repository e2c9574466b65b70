/*
 * Presents a hypertext control to Qt's accessibility framework as a document with link children. A
 * factory installed on first use builds the document interface for controls that carry a marker
 * property. That interface reads its text straight from the heading and body regions, and keeps a
 * list of registered link interfaces which it rebuilds when the topic shown has changed. Each link
 * works out its screen position from the region's layout and scroll offset, and is pressed through
 * synthetic mouse events sent to the region. Work that could destroy objects still in use is put
 * off to the event loop.
 */
#include "platform/hypertext_accessible.h"

#include "hypertext/topic_document.h"
#include "platform/hypertext.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Marks a control as set up by setAccessibleHypertext(). The factory builds its interface for
// marked controls alone, and the mark also keeps the focus signal from being connected twice.
constexpr const char* kProperty = "varnelleAccessibleHypertext";

class HypertextAccessible;

// Holds its own copy of the link and guarded pointers to the widgets, so it can outlive the topic
// it came from. QAccessible owns it once refresh() has registered it.
class LinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Members are initialised in declaration order, so m_region has to stay declared above m_link;
    // otherwise it would be read from a link already moved from.
    LinkAccessible(HypertextControl* control, int index, HypertextLink link)
        : m_control(control), m_region(link.region), m_index(index), m_link(std::move(link))
    {
    }

    bool isValid() const override { return m_control && m_region && m_region->document(); }
    // A link has no QObject of its own, so events about it must be built from the interface, as
    // the focus event in setAccessibleHypertext() is.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_control ? m_control->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return m_control ? QAccessible::queryAccessibleInterface(m_control.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return m_link.text;
        case QAccessible::Description:
            return QCoreApplication::translate("frmMain", "Link");
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Unites the rectangles of all lines the link runs over, then takes off the scroll offset
        // before mapping to the screen. A link at y 200 in a region scrolled to 150 appears 50
        // below the region's top.
        QRectF all;
        for (const QRectF& r : linkLayoutRects(m_link))
            all |= r;
        const QPointF shown = all.topLeft() - QPointF(m_region->xPos(), m_region->yPos());
        return QRect(m_region->mapToGlobal(shown.toPoint()), all.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.linked = true;
        s.focusable = true;
        s.invisible = !m_control || !m_control->isVisible();
        // Complements HypertextAccessible::state(), which gives up the focus while a link has it,
        // so that pane and link don't both claim it.
        s.focused = m_control && m_control->hasFocus() && m_control->focusedLink() == m_index;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    // Brings the link into view and clicks on it, as the user would, after
    // the request returns (what the link opens may be modal).
    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction() || !isValid() || !m_control->isVisible())
            return;
        // The lambda copies the region and link and leaves out this, because a topic change may
        // delete this object before the timer fires. With the region as context, the call is
        // dropped if the region is destroyed first.
        QTimer::singleShot(0, m_region.data(),
                           [region = m_region, link = m_link] { click(region, link); });
    }

    static void click(HypertextRegion* region, const HypertextLink& link)
    {
        // Checked again because the region may have been emptied or hidden between the request and
        // this call.
        if (!region->document() || !region->isVisible())
            return;
        const std::vector<QRectF> lines = linkLayoutRects(link);
        if (lines.empty())
            return;
        // Aims at the first line alone: the centre of the box round a link that wraps could fall
        // on words outside the link.
        const QRectF first = lines.front();
        // Scrolls when the first line isn't wholly in view. With 300 visible from 0, a line from
        // 500 to 516 asks for position 500. Rounding down keeps the line's top edge in view, and
        // the clamp keeps the value within int16_t.
        if (region->isScrolling() &&
            (first.top() < region->yPos() ||
             first.bottom() > region->yPos() + region->visibleTextHeight()))
            yMVScrollY(region->control()->scrollingRegion(), 4,
                       int16_t(std::clamp(int(std::floor(first.top())), 0, 32767)));
        // Must follow the scrolling, since it reads the offsets that the scrolling may have
        // changed.
        const QPointF at = first.center() - QPointF(region->xPos(), region->yPos());
        const QPointF global = region->mapToGlobal(at);
        // Handling the press may destroy the region, so the release is sent only if it still
        // exists.
        QPointer<HypertextRegion> alive = region;
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(region, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        if (alive)
            QCoreApplication::sendEvent(region, &release);
    }

private:
    QPointer<HypertextControl> m_control;
    QPointer<HypertextRegion> m_region;
    // Position in control->links(), the same numbering that focusedLink() uses.
    int m_index;
    HypertextLink m_link;
};

class HypertextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit HypertextAccessible(HypertextControl* control)
        : QAccessibleWidget(control, QAccessible::Document)
    {
    }
    ~HypertextAccessible() override { dropLinks(); }

    // The cast holds because hypertextFactory() creates this object only for a HypertextControl.
    HypertextControl* control() const { return static_cast<HypertextControl*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Like child() and indexOfChild(), refreshes first, so a client that asks without having had a
    // change event still gets the current links.
    int childCount() const override
    {
        refresh();
        return int(m_links.size());
    }
    QAccessibleInterface* child(int index) const override
    {
        refresh();
        return index >= 0 && index < int(m_links.size())
                   ? QAccessible::accessibleInterface(m_links[size_t(index)])
                   : nullptr;
    }
    // Compares registered ids, so a link of an earlier topic, already taken out of m_links, gives
    // -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        refresh();
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        const auto it = std::find(m_links.begin(), m_links.end(), id);
        return it == m_links.end() ? -1 : int(it - m_links.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return plainText();
        return QAccessibleWidget::text(t);
    }

    // With the keyboard on a link, the link has the focus, not the pane.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (control()->focusedLink() >= 0)
            s.focused = false;
        return s;
    }

    // Text interface: the topic's words, read only, without a cursor.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are clamped to the text and a negative end means its end. With 10 characters, (4,
    // -1) gives the last six and (8, 3) gives an empty string.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = plainText();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, 0, int(all.size()));
        return all.mid(startOffset, std::max(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(plainText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Marks the links as stale after the control showed another topic.
    void topicChanged()
    {
        // Set before the events go out, because a client may ask for the children while handling
        // them. It also forces a rebuild when the key in refresh() happens to be unchanged.
        m_stale = true;
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
        QAccessibleEvent name(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }

private:
    // Joins the trimmed parts with a newline only when something precedes: "Fruit" and "Apples"
    // give "Fruit\nApples", while a blank heading gives just "Apples". All text offsets count in
    // this string.
    QString plainText() const
    {
        QString out;
        for (HypertextRegion* r : {control()->headingRegion(), control()->bodyRegion()}) {
            const hypertext::TopicDocument* doc = r->document();
            if (!doc || doc->isBlank())
                continue;
            if (!out.isEmpty())
                out += u'\n';
            out += doc->toPlainText().trimmed();
        }
        return out;
    }

    // The links of the topic shown now; links of an earlier topic go away
    // after the event in progress, since a press may be running in one.
    void refresh() const
    {
        // The document addresses are only compared, never followed, so a stored one may outlive
        // its document.
        const auto key =
            std::make_tuple(control()->topicNumber(), control()->headingRegion()->document(),
                            control()->bodyRegion()->document());
        if (!m_stale && key == m_key)
            return;
        m_stale = false;
        m_key = key;
        const_cast<HypertextAccessible*>(this)->dropLinks();
        const std::vector<HypertextLink>& links = control()->links();
        // Registered in the order of links(), so child index, m_index and the control's link
        // number agree; the focus handler below relies on that.
        for (std::size_t i = 0; i < links.size(); ++i)
            m_links.push_back(QAccessible::registerAccessibleInterface(
                new LinkAccessible(control(), int(i), links[i])));
    }

    void dropLinks()
    {
        std::vector<QAccessible::Id> old;
        // The swap empties the child list at once, while the objects live on until the timer runs.
        // The lambda holds the ids by value, so it also works when called from the destructor.
        old.swap(m_links);
        if (old.empty())
            return;
        QTimer::singleShot(0, [old] {
            for (QAccessible::Id id : old)
                QAccessible::deleteAccessibleInterface(id);
        });
    }

    mutable std::vector<QAccessible::Id> m_links;
    mutable std::tuple<int32_t, const void*, const void*> m_key{-1, nullptr, nullptr};
    // Starts true so that the first refresh() builds the list whatever the key says.
    mutable bool m_stale = true;
};

// Returning null leaves unmarked controls and other objects to Qt's remaining factories.
QAccessibleInterface* hypertextFactory(const QString&, QObject* object)
{
    auto* control = qobject_cast<HypertextControl*>(object);
    if (control && control->property(kProperty).toBool())
        return new HypertextAccessible(control);
    return nullptr;
}

} // namespace

void setAccessibleHypertext(HypertextControl& control, const QString& name,
                            const QString& description)
{
    // A function-local static runs the lambda once per process, however many controls are set up.
    static const bool installed = [] {
        QAccessible::installFactory(hypertextFactory);
        return true;
    }();
    (void)installed;
    if (!control.property(kProperty).toBool())
        // The link the keyboard moved to is the focused object; told once
        // the pane's own focus has been told, which follows the move.
        QObject::connect(
            &control, &HypertextControl::focusedLinkChanged, &control,
            [c = &control](int index) {
                // The call is queued, so things may have moved on. If the focus goes from link 2
                // to link 3 before it runs, the call for 2 finds focusedLink() at 3 and stays
                // silent. A negative index means no link.
                if (index < 0 || !c->hasFocus() || c->focusedLink() != index)
                    return;
                QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(c);
                if (QAccessibleInterface* link = pane ? pane->child(index) : nullptr) {
                    QAccessibleEvent focus(link, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    // Set before the name, because setAccessibleName() sends an event that can make Qt create and
    // keep the control's interface, and the factory must see the mark by then.
    control.setProperty(kProperty, true);
    control.setAccessibleName(name);
    control.setAccessibleDescription(description);
}

void updateAccessibleHypertext(HypertextControl& control)
{
    if (!QAccessible::isActive())
        return;
    // The cast gives null for a control never passed to setAccessibleHypertext(), whose interface
    // is of another class; nothing is announced then.
    if (auto* a =
            dynamic_cast<HypertextAccessible*>(QAccessible::queryAccessibleInterface(&control)))
        a->topicChanged();
}

} // namespace platform
