/*
 * Shows a title's topics in two stacked regions, a heading and a scrolling body, and lets plain
 * functions reach them through numeric handles. Topics reach the regions through display(), which
 * builds a document for each region, lays both out and then rebuilds the list of links. Two
 * process-wide maps resolve the handles, and a region's handle counts only while its control
 * reports it. Measuring is lazy: methods that report sizes or positions bring the layout up to
 * date first, since a hidden control gets no resize event. Mouse clicks and key presses on a link
 * meet in raiseHotspot().
 */
#include "platform/hypertext.h"

#include "hypertext/title_file.h"
#include "hypertext/topic_document.h"
#include "hypertext/topic_printer.h"
#include "platform/dos.h"
#include "platform/focus_mark.h"
#include "platform/picture_file.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Region handles are never reused within a run, so a stale handle finds
// nothing rather than another region.
MVHandle g_nextRegion = 0x00010001;
// Holds each region from its constructor to its destructor, without owning it. The function-local
// static exists before the first region registers.
QHash<MVHandle, HypertextRegion*>& regions()
{
    static QHash<MVHandle, HypertextRegion*> map;
    return map;
}
// Holds only controls with an open title: setTitleFile() adds and removes the entries, and the
// control's destructor removes its own.
QHash<uint16_t, HypertextControl*>& titles()
{
    static QHash<uint16_t, HypertextControl*> map;
    return map;
}
uint16_t g_nextTitle = 0;

// Handles are 16 bits wide and wrap, so 0 and the numbers still in use are skipped: after 65535
// the counter passes 0 and tries 1. A closed title's number can come back after a full round.
// Returns 0 when every number is taken.
uint16_t newTitleHandle()
{
    for (int tries = 0; tries < 0x10000; ++tries) {
        ++g_nextTitle;
        if (g_nextTitle != 0 && !titles().contains(g_nextTitle))
            return g_nextTitle;
    }
    return 0;
}

// Addresses carry the topic number above an offset byte, so that an address
// is never mistaken for a topic number.
constexpr int kAddressShift = 8;

// Pixels moved by one sideways line step, and also the strip that two sideways pages have in
// common.
constexpr int kHorizontalStep = 16;
// The largest signed 16-bit value. Ranges are capped here because positions leave through
// functions that return int16_t.
constexpr int kMaxPosition = 32767;

// Each half is cut to 16 bits before it is widened, so a negative lo cannot spill its sign into
// the high half. lo = 5 and hi = 3 give 0x00030005.
uint32_t packPoint(int lo, int hi)
{
    return uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16);
}

// An existing host file wins over the reading as a DOS path; only a path that names no file here
// is translated. An empty path gives a null string.
QString hostPathOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).isFile())
        return path;
    return dos::hostPath(path);
}

// The region behind a handle, when it stands for something now: the
// non-scrolling region while a title is open, the scrolling one while a
// topic is shown.
HypertextRegion* liveRegion(MVHandle h)
{
    if (h == 0)
        return nullptr;
    HypertextRegion* r = regions().value(h);
    if (!r)
        return nullptr;
    // A region object outlives the topics it shows, so being in the map is not enough. The control
    // answers 0 for a region that stands for nothing now, and the comparison then fails.
    const MVHandle now =
        r->isScrolling() ? r->control()->scrollingRegion() : r->control()->nonScrollingRegion();
    if (now != h)
        return nullptr;
    // Callers go on to read ranges and positions, which must fit the control's present size even
    // while it is hidden.
    r->control()->ensureLayout();
    return r;
}

// Accepts the control itself or either of its regions; other widgets, and null, give null.
HypertextControl* controlOf(HWND window)
{
    if (!window)
        return nullptr;
    if (auto* c = qobject_cast<HypertextControl*>(window))
        return c;
    if (auto* r = qobject_cast<HypertextRegion*>(window))
        return r->control();
    return nullptr;
}

// What subclassing adds to a control: wheel and keyboard scrolling.
class ScrollSubclass : public QObject
{
public:
    static ScrollSubclass& instance()
    {
        static ScrollSubclass s;
        return s;
    }

    // Each subclassing is undone by its own un-subclassing; the scrolling
    // stays while any is left.
    bool attach(HypertextControl* c)
    {
        // A new control starts at a count of 0, so only its first attach installs the filters and
        // later ones just raise the count. A second installation would not be matched by detach(),
        // which removes them once.
        if (m_controls[c]++ > 0)
            return true;
        for (QWidget* w : targets(c))
            w->installEventFilter(this);
        return true;
    }

    void detach(HypertextControl* c)
    {
        // An unknown control is ignored. Otherwise the count goes down, and the filters come off
        // only when it reaches 0.
        auto it = m_controls.find(c);
        if (it == m_controls.end() || --it.value() > 0)
            return;
        m_controls.erase(it);
        for (QWidget* w : targets(c))
            w->removeEventFilter(this);
    }

    bool attached(HypertextControl* c) const { return m_controls.contains(c); }
    // Called from the control's destructor: drops the entry whatever its count, so that a later
    // control at the same address does not start out subclassed. The filters themselves go with
    // the widgets.
    void forget(HypertextControl* c) { m_controls.remove(c); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The event may come from the control or from either region, but it is always the body
        // that scrolls. Returning false lets the event go on as if there were no filter.
        HypertextControl* c = controlOf(qobject_cast<QWidget*>(watched));
        if (!c || !m_controls.contains(c))
            return false;
        const MVHandle sr = c->scrollingRegion();
        if (e->type() == QEvent::Wheel) {
            if (!sr)
                return false;
            auto* w = static_cast<QWheelEvent*>(e);
            // Fine wheels send parts of a notch, so angles are summed over events and the
            // remainder is kept. A sum of 150 scrolls one notch and leaves 30 for the next event.
            m_wheel += w->angleDelta().y();
            // Three lines per notch, as desktops scroll text.
            while (std::abs(m_wheel) >= 120) {
                // A positive angle means the wheel was turned away from the user, which is line up
                // (code 0).
                const int code = m_wheel > 0 ? 0 : 1;
                m_wheel += m_wheel > 0 ? -120 : 120;
                for (int i = 0; i < 3; ++i)
                    yMVScrollY(sr, int16_t(code), 0);
            }
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            if (!sr)
                return false;
            HypertextRegion* r = c->bodyRegion();
            int code = -1;
            // Turns keys into the codes that HypertextRegion::scroll() takes. Other keys pass
            // through to the control, so Enter and Space can still follow a link.
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up:
                code = 0;
                break;
            case Qt::Key_Down:
                code = 1;
                break;
            case Qt::Key_PageUp:
                code = 2;
                break;
            case Qt::Key_PageDown:
                code = 3;
                break;
            case Qt::Key_Home:
                code = 6;
                break;
            case Qt::Key_End:
                code = 7;
                break;
            default:
                return false;
            }
            r->scroll(true, code, 0);
            return true;
        }
        return false;
    }

private:
    // The widgets that carry the filter. attach() and detach() both work from this list, so what
    // one installs the other removes.
    static std::vector<QWidget*> targets(HypertextControl* c)
    {
        return {c, c->headingRegion(), c->bodyRegion()};
    }

    // How many times each control is attached; an entry exists only while the count is above 0.
    QHash<HypertextControl*, int> m_controls;
    // Wheel angle not yet turned into scrolling; less than one notch (120) either way between
    // events.
    int m_wheel = 0;
};

// The hotspots of a region's text in document order. A link whose words
// change their look is several fragments of one link.
void appendLinks(HypertextRegion* region, std::vector<HypertextLink>& out)
{
    const QTextDocument* doc = region->document();
    if (!doc)
        return;
    // The list may already hold the heading's links. Fragments are joined only with entries added
    // from here on, as positions in two documents cannot be compared.
    const std::size_t first = out.size();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat cf = f.charFormat();
            if (!cf.isAnchor() || cf.anchorHref().isEmpty())
                continue;
            // Joins a fragment to the link before it when both have the same target and touch: 10
            // to 14 followed by 14 to 19 becomes one link from 10 to 19. A paragraph break takes
            // up a position of its own, so a link running across one becomes two entries.
            if (out.size() > first && out.back().href == cf.anchorHref() &&
                out.back().end == f.position()) {
                out.back().text += f.text();
                out.back().end = f.position() + f.length();
            } else {
                out.push_back(
                    {region, cf.anchorHref(), f.text(), f.position(), f.position() + f.length()});
            }
        }
    // Spaces are tidied only after joining; doing it for each fragment would lose the space
    // between two words at a fragment's edge.
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].text = out[i].text.simplified();
}

// The rectangles of a stretch of text, one per line, in layout coordinates.
std::vector<QRectF> textRects(const QTextDocument& doc, int start, int end)
{
    std::vector<QRectF> out;
    for (QTextBlock b = doc.findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        // Line positions are relative to their block, so the block's corner is added to get
        // document coordinates.
        const QPointF origin = doc.documentLayout()->blockBoundingRect(b).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = b.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // The part of this line that lies in the stretch. For a stretch from 10 to 30 and a
            // line from 25 to 60 it is 25 to 30; a line with no part in it gives no rectangle.
            const int s = std::max(start, lineStart), e = std::min(end, lineEnd);
            if (s >= e)
                continue;
            // In right-to-left text the later character has the smaller x, hence the minimum and
            // the absolute difference below.
            const qreal x1 = line.cursorToX(s - b.position());
            const qreal x2 = line.cursorToX(e - b.position());
            out.emplace_back(origin.x() + std::min(x1, x2), origin.y() + line.y(),
                             std::abs(x2 - x1), line.height());
        }
    }
    return out;
}

} // namespace

// The link's positions must belong to the document its region holds now, which is why findLinks()
// runs after each change of content.
std::vector<QRectF> linkLayoutRects(const HypertextLink& link)
{
    if (!link.region || !link.region->document())
        return {};
    return textRects(*link.region->document(), link.start, link.end);
}

// ---------------------------------------------------------------- region

HypertextRegion::HypertextRegion(HypertextControl* owner, bool scrolling)
    : QWidget(owner), m_owner(owner), m_scrolling(scrolling), m_handle(g_nextRegion++)
{
    regions().insert(m_handle, this);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change over a hotspot.
    setMouseTracking(true);
    // paintEvent() covers the whole rectangle with white or the picture, so Qt need not erase it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

HypertextRegion::~HypertextRegion()
{
    regions().remove(m_handle);
}

// Takes over the document; null empties the region. Scrolling starts again at the top left, and
// the pressed hotspot is forgotten so that a release after the change does not count as a click on
// the new text.
void HypertextRegion::setContent(std::unique_ptr<hypertext::TopicDocument> doc)
{
    m_doc = std::move(doc);
    m_x = m_y = 0;
    m_pressedHotspot.clear();
    relayout();
}

// Refreshes the cached line list, which is valid only for the width just laid out, and then pulls
// the position back into ranges that may have shrunk. A position moved here does not emit
// scrolled().
void HypertextRegion::relayout()
{
    m_lines.clear();
    if (m_doc) {
        m_doc->layoutForWidth(width());
        m_lines = m_doc->lines();
    }
    m_x = std::clamp(m_x, 0, xRange());
    m_y = std::clamp(m_y, 0, yRange());
    update();
}

void HypertextRegion::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
}

// How far the text reaches past the region's width, rounded up so that its last part of a pixel
// can be reached: text 500.2 wide in a region of 400 gives 101. Text that fits gives 0.
int HypertextRegion::xRange() const
{
    m_owner->ensureLayout();
    if (!m_doc)
        return 0;
    return std::clamp(int(std::ceil(m_doc->size().width())) - width(), 0, kMaxPosition);
}

int HypertextRegion::yRange() const
{
    m_owner->ensureLayout();
    if (!m_doc)
        return 0;
    return std::clamp(int(std::ceil(m_doc->height())) - height(), 0, kMaxPosition);
}

// Finds the nearest line top strictly below or above pos. With tops at 4, 20 and 36, position 20
// goes down to 36 and up to 4, and position 4 goes up to 0. Tops are rounded down because
// positions are whole pixels: a top of 20.4 would otherwise still count as below 20, and the step
// would stay where it is. Past the last top, down goes to the end of the range.
int HypertextRegion::lineStep(int pos, bool down) const
{
    if (down) {
        for (const hypertext::LineSpan& l : m_lines) {
            const int top = int(std::floor(l.top));
            if (top > pos)
                return top;
        }
        return yRange();
    }
    int best = 0;
    for (const hypertext::LineSpan& l : m_lines) {
        const int top = int(std::floor(l.top));
        if (top >= pos)
            break;
        best = top;
    }
    return best;
}

int HypertextRegion::pageStep(int pos, bool down) const
{
    // At least 1, so that a page step moves even in a region with no height.
    const int page = std::max(1, visibleTextHeight());
    if (down) {
        // The line cut by the bottom edge becomes the top line.
        const int target = pos + page;
        // From position 0 with a page of 100, a line from 90 to 106 gives 90. The last condition
        // rules out a line that already starts at or above the current top: a line taller than the
        // page would hold the position still, so the plain target is used instead.
        for (const hypertext::LineSpan& l : m_lines)
            if (l.top <= target && target<l.bottom&& int(std::floor(l.top))> pos)
                return int(std::floor(l.top));
        return target;
    }
    // The line at the top comes to stand below the new page.
    const int target = pos - page;
    // Takes the first line that starts at or after the target, so no line is cut at the top. From
    // 200 with a page of 100 and tops at 96 and 112, the target is 100 and the result 112. If that
    // line is not above pos, the plain target is used. A negative result is left for scroll() to
    // clamp.
    for (const hypertext::LineSpan& l : m_lines) {
        const int top = int(std::floor(l.top));
        if (top >= target)
            return top < pos ? top : target;
    }
    return target;
}

// Works out a wished position for the code and clamps it once at the end, so the cases may
// overshoot either way. Codes without a case keep the present position. thumb counts only for code
// 4.
int HypertextRegion::scroll(bool vertical, int code, int thumb)
{
    m_owner->ensureLayout();
    const int pos = vertical ? m_y : m_x;
    const int range = vertical ? yRange() : xRange();
    // Steps of fixed size are for sideways scrolling only; vertical steps follow the lines of the
    // text. A sideways page leaves out one step, so 16 pixels of the old view stay visible.
    const int step = vertical ? 0 : kHorizontalStep;
    const int page = vertical ? 0 : std::max(1, width() - kHorizontalStep);
    int next = pos;
    switch (code) {
    case 0:
        next = vertical ? lineStep(pos, false) : pos - step;
        break;
    case 1:
        next = vertical ? lineStep(pos, true) : pos + step;
        break;
    case 2:
        next = vertical ? pageStep(pos, false) : pos - page;
        break;
    case 3:
        next = vertical ? pageStep(pos, true) : pos + page;
        break;
    case 4:
        next = thumb;
        break;
    case 6:
        next = 0;
        break;
    case 7:
        next = range;
        break;
    default:
        break;
    }
    setPosition(vertical, std::clamp(next, 0, range));
    return vertical ? m_y : m_x;
}

// Expects a position already clamped to the range. It signals only a real change, so scrolling
// against an end emits nothing.
void HypertextRegion::setPosition(bool vertical, int pos)
{
    int& v = vertical ? m_y : m_x;
    if (v == pos)
        return;
    v = pos;
    update();
    emit scrolled();
}

void HypertextRegion::setHidePartialLines(bool on)
{
    if (m_hidePartial == on)
        return;
    m_hidePartial = on;
    update();
}

int HypertextRegion::visibleTextHeight() const
{
    m_owner->ensureLayout();
    if (!m_hidePartial || !m_doc)
        return height();
    // Looks for the last line that ends above the bottom edge. With the region 100 high, the
    // position 0 and lines ending at 90 and 106, the result is 90. The loop stops at the first
    // line that crosses the edge, so the lines must run from top to bottom.
    const int bottom = m_y + height();
    int lastBottom = -1;
    for (const hypertext::LineSpan& l : m_lines) {
        if (l.bottom > bottom)
            break;
        lastBottom = int(std::ceil(l.bottom));
    }
    // A line taller than the region is shown cut rather than not at all.
    if (lastBottom < 0)
        return height();
    // Below the last line comes only the document margin, which is shown.
    if (!m_lines.empty() && lastBottom >= int(std::ceil(m_lines.back().bottom)))
        return height();
    return std::clamp(lastBottom - m_y, 0, height());
}

QSize HypertextRegion::laidOutSize() const
{
    m_owner->ensureLayout();
    if (!m_doc)
        return {0, 0};
    // The heading and body are joined in a document made for this measurement, so the result
    // covers the whole topic and the layouts on screen stay as they are.
    hypertext::TopicDocument doc(m_owner->title(), m_owner->topicHeading() + m_owner->topicBody());
    const qreal w = doc.fitWidth(std::max(1, width()));
    return {int(std::ceil(w)), int(std::ceil(doc.height()))};
}

// Text held back as a partial line is not painted, so points in that strip have no hotspot. Adding
// the scroll position turns a region point into a document point.
QString HypertextRegion::hotspotAt(const QPoint& pos) const
{
    if (!m_doc || pos.y() >= visibleTextHeight())
        return {};
    return m_doc->hotspotAt(QPointF(pos) + QPointF(m_x, m_y));
}

void HypertextRegion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& bg = m_owner->background();
    if (bg.isNull()) {
        p.fillRect(rect(), Qt::white);
    } else {
        // Tiled from the control's corner, so both regions form one picture.
        p.drawTiledPixmap(rect(), bg, QPoint(x() % bg.width(), y() % bg.height()));
    }
    if (!m_doc)
        return;
    const int shown = visibleTextHeight();
    // The painter moves so that document coordinates land at the scroll position; the rectangle
    // passed on is therefore in document coordinates too, and it ends where the whole lines end.
    p.translate(-m_x, -m_y);
    m_doc->draw(&p, QRectF(m_x, m_y, width(), shown));
}

void HypertextRegion::mouseMoveEvent(QMouseEvent* e)
{
    setCursor(hotspotAt(e->position().toPoint()).isEmpty() ? Qt::ArrowCursor
                                                           : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(e);
}

void HypertextRegion::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressedHotspot = hotspotAt(e->position().toPoint());
    QWidget::mousePressEvent(e);
}

void HypertextRegion::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Emptied before the hotspot is raised, since the handler may show another topic in this
    // region. Nothing of the region is read after raiseHotspot() for the same reason.
    const QString pressed = std::exchange(m_pressedHotspot, QString());
    // A click is a press and a release on the same hotspot.
    if (!pressed.isEmpty() && hotspotAt(e->position().toPoint()) == pressed)
        m_owner->raiseHotspot(pressed);
}

// ----------------------------------------------------------------- popup

HypertextPopup::HypertextPopup(const hypertext::TitleFile* title, const QString& html,
                               QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_doc(std::make_unique<hypertext::TopicDocument>(title, html))
{
    // Closing also deletes the window, so the control holds it in a QPointer, which then turns
    // null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    const qreal w = m_doc->fitWidth(kMaxWidth);
    resize(int(std::ceil(w)), int(std::ceil(m_doc->height())));
    // It takes the keyboard while it shows (any key closes it), so that a
    // screen reader reads it.
    setFocusPolicy(Qt::StrongFocus);
    const QString text = m_doc->toPlainText().trimmed();
    // The first line of the text serves as the name and the whole text as the description.
    setAccessibleName(text.section(u'\n', 0, 0).trimmed());
    setAccessibleDescription(text);
}

HypertextPopup::~HypertextPopup() = default;

void HypertextPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 225));
    m_doc->draw(&p, QRectF(rect()));
    p.setPen(QColor(60, 60, 60));
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so it is
    // shrunk to keep the right and bottom edges inside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HypertextPopup::mousePressEvent(QMouseEvent*)
{
    close();
}

void HypertextPopup::keyPressEvent(QKeyEvent*)
{
    close();
}

// --------------------------------------------------------------- control

HypertextControl::HypertextControl(QWidget* parent)
    : QWidget(parent), m_nsr(new HypertextRegion(this, false)),
      m_sr(new HypertextRegion(this, true))
{
    // Only the body's scrolling is passed on as the control's own signal.
    connect(m_sr, &HypertextRegion::scrolled, this, &HypertextControl::scrolled);
    layoutRegions();
    // The pane takes the keyboard (a click in either region gives it the
    // focus); its mark goes round the pane, or round the link the keyboard
    // is on.
    setFocusPolicy(Qt::StrongFocus);
    m_nsr->setFocusProxy(this);
    m_sr->setFocusProxy(this);
    markFocus(*this, MarkPlace::Inside);
    // Asked for again whenever the mark is drawn anew, so it follows the present link and scroll
    // position. A link scrolled out of sight gives no rectangles.
    setFocusMarkShape(*this, [this] {
        if (m_focusLink < 0)
            return std::vector<QRect>{rect()};
        std::vector<QRect> rects = linkRects(m_focusLink);
        for (QRect& r : rects)
            r = r.adjusted(-kFocusMarkWidth - 1, -kFocusMarkWidth, kFocusMarkWidth + 1,
                           kFocusMarkWidth);
        return rects;
    });
    // Scrolling moves the link's words under a mark that would otherwise stay where it was.
    connect(m_sr, &HypertextRegion::scrolled, this, [this] { updateFocusMark(*this); });
}

HypertextControl::~HypertextControl()
{
    ScrollSubclass::instance().forget(this);
    if (m_titleHandle)
        titles().remove(m_titleHandle);
    // The pop-up is a child widget and would otherwise live until QWidget's destructor, by which
    // time m_title, whose pointer its document was given, is gone.
    if (m_popup)
        delete m_popup.data();
}

int HypertextControl::setTitleFile(const QString& path)
{
    // What was built from the old title goes before the title itself: the regions' documents and
    // the pop-up were given its pointer, and the results are read through it. Clearing the topic
    // also makes the scrolling region's handle stale.
    clearTopic();
    endMarking();
    m_results.reset();
    m_queryTerms.clear();
    m_corrections.clear();
    if (m_titleHandle)
        titles().remove(m_titleHandle);
    m_titleHandle = 0;
    m_title.reset();
    // The path is kept even when opening fails, so titleFile() reports what was last asked for.
    m_titlePath = path;
    layoutRegions();
    if (path.isEmpty())
        return 0;
    const QString host = hostPathOf(path);
    m_title = host.isEmpty() ? nullptr : hypertext::TitleFile::open(host);
    if (!m_title)
        return kTitleFileError;
    // Each opening takes a new handle, even for the same path, so a handle from the title before
    // does not silently refer to this one.
    m_titleHandle = newTitleHandle();
    titles().insert(m_titleHandle, this);
    layoutRegions();
    return 0;
}

bool HypertextControl::setBackgroundBitmap(const QString& path)
{
    m_backgroundPath = path;
    m_background = QPixmap();
    const QString host = hostPathOf(path);
    m_background = loadWholePicture(host);
    m_nsr->update();
    m_sr->update();
    // An empty path counts as success because it asks for no picture. A failed load leaves the
    // regions white and still keeps the path.
    return !m_background.isNull() || path.isEmpty();
}

MVHandle HypertextControl::nonScrollingRegion() const
{
    // The region keeps one number for life; answering 0 is what makes liveRegion() refuse it while
    // no title is open.
    return m_title ? m_nsr->handle() : 0;
}

MVHandle HypertextControl::scrollingRegion() const
{
    return m_topicNumber != 0 ? m_sr->handle() : 0;
}

void HypertextControl::setTopicNumber(int32_t number)
{
    if (!m_title || number <= 0)
        return;
    if (auto t = m_title->topic(number))
        display(*t);
}

std::optional<QString> HypertextControl::topicTitle(const QString& context) const
{
    if (!m_title)
        return std::nullopt;
    if (auto t = m_title->topic(context.trimmed()))
        return t->title;
    return std::nullopt;
}

bool HypertextControl::jumpToContext(const QString& context)
{
    if (!m_title)
        return false;
    auto t = m_title->topic(context.trimmed());
    return t && display(*t);
}

// Takes addresses made by vaMVConvertContextString(): topic 5 is 5 << 8, or 1280. An address with
// bits set in its low byte, such as 1281 or a bare 5, is refused and changes nothing.
bool HypertextControl::jumpToAddress(int32_t address, int32_t)
{
    if (!m_title || address <= 0 || (address & ((1 << kAddressShift) - 1)) != 0)
        return false;
    auto t = m_title->topic(address >> kAddressShift);
    return t && display(*t);
}

// The single path by which a topic comes into the regions. It always returns true, so the jump
// methods can return its result directly.
bool HypertextControl::display(const hypertext::Topic& topic)
{
    if (m_popup)
        m_popup->close();
    m_topicNumber = topic.number;
    m_context = topic.context;
    m_heading = topic.heading;
    m_body = topic.body;
    auto heading = std::make_unique<hypertext::TopicDocument>(m_title.get(), m_heading);
    auto body = std::make_unique<hypertext::TopicDocument>(m_title.get(), m_body);
    // Marks the words only when this is the topic named in markQueryWordsIn(); showing another
    // topic ends the marking. The terms go in before the documents are handed to the regions and
    // laid out.
    if (m_markTopic != 0 && m_markTopic == topic.number) {
        heading->markTerms(m_queryTerms);
        body->markTerms(m_queryTerms);
        m_markShown = true;
    } else {
        endMarking();
    }
    m_nsr->setContent(std::move(heading));
    m_sr->setContent(std::move(body));
    // The heading's height decides where the body starts, so the regions are placed once both have
    // their text. The links come last, because the old entries hold positions in documents that no
    // longer exist.
    layoutRegions();
    findLinks();
    return true;
}

void HypertextControl::markQueryWordsIn(int32_t number)
{
    // Takes effect at the next display(), not on a topic already shown, and needs runQuery() to
    // have run first: without terms, or with a number of 0 or less, it cancels the marking.
    m_markTopic = number > 0 && !m_queryTerms.empty() ? number : 0;
    m_markShown = false;
}

void HypertextControl::endMarking()
{
    m_markTopic = 0;
    m_markShown = false;
}

QStringList HypertextControl::markedWords() const
{
    QStringList out;
    for (const HypertextRegion* r : {m_nsr, m_sr})
        if (r->document())
            out << r->document()->markedWords();
    return out;
}

void HypertextControl::setVisible(bool visible)
{
    // The marks belong to the screen the search led to; they go with it.
    if (!visible && m_markShown) {
        // Marking ends before the topic is shown again, or display() would put the marks back.
        // Showing it again also returns the topic to its top. A mark still waiting for its topic
        // is not touched, so it survives hiding the control.
        endMarking();
        if (m_topicNumber != 0)
            if (auto t = m_title->topic(m_topicNumber))
                display(*t);
    }
    QWidget::setVisible(visible);
}

void HypertextControl::clearTopic()
{
    if (m_popup)
        m_popup->close();
    m_topicNumber = 0;
    m_context.clear();
    m_heading.clear();
    m_body.clear();
    m_nsr->setContent(nullptr);
    m_sr->setContent(nullptr);
    layoutRegions();
    findLinks();
}

// Rebuilds the list heading first and puts the keyboard back on the pane itself, without emitting
// focusedLinkChanged().
void HypertextControl::findLinks()
{
    m_links.clear();
    appendLinks(m_nsr, m_links);
    appendLinks(m_sr, m_links);
    m_focusLink = -1;
    updateFocusMark(*this);
}

std::vector<QRect> HypertextControl::linkRects(int index) const
{
    if (index < 0 || index >= int(m_links.size()))
        return {};
    ensureLayout();
    const HypertextLink& link = m_links[std::size_t(index)];
    const HypertextRegion* r = link.region;
    const QRect shown(0, 0, r->width(), r->visibleTextHeight());
    std::vector<QRect> out;
    for (const QRectF& line : linkLayoutRects(link)) {
        // Goes from document to region coordinates, cuts off what is out of sight, then moves to
        // control coordinates. A line at y = 150, with the body scrolled by 100 and standing at
        // 40, is drawn at 90.
        const QRect at = line.translated(-r->xPos(), -r->yPos()).toAlignedRect() & shown;
        if (!at.isEmpty())
            out.push_back(at.translated(r->pos()));
    }
    return out;
}

void HypertextControl::setFocusedLink(int index)
{
    // With no links the upper bound is -1 as well, so every index ends at the pane itself. The
    // signal below is sent even when the index stays the same.
    m_focusLink = std::clamp(index, -1, int(m_links.size()) - 1);
    if (m_focusLink >= 0)
        scrollLinkIntoView(m_focusLink);
    updateFocusMark(*this);
    emit focusedLinkChanged(m_focusLink);
}

void HypertextControl::scrollLinkIntoView(int index)
{
    const HypertextLink& link = m_links[std::size_t(index)];
    HypertextRegion* r = link.region;
    if (!r->isScrolling())
        return;
    const std::vector<QRectF> lines = linkLayoutRects(link);
    if (lines.empty())
        return;
    const QRectF first = lines.front();
    // Scrolls only when the link's first line is not wholly in view, and then brings that line to
    // the top. The first line decides alone, so a link of several lines may still run past the
    // bottom.
    if (first.top() < r->yPos() || first.bottom() > r->yPos() + r->visibleTextHeight())
        r->scroll(true, 4, std::clamp(int(std::floor(first.top())), 0, kMaxPosition));
}

bool HypertextControl::focusNextPrevChild(bool next)
{
    // Through the links first, then on to the window's next control.
    if (hasFocus()) {
        // Returning true tells Qt that the focus stays here. With two links, Tab goes from -1 to 0
        // to 1 and then leaves; Shift+Tab goes from 1 to 0 to -1 and then leaves.
        if (next && m_focusLink + 1 < int(m_links.size())) {
            setFocusedLink(m_focusLink + 1);
            return true;
        }
        if (!next && m_focusLink >= 0) {
            setFocusedLink(m_focusLink - 1);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void HypertextControl::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Tab comes to the pane itself, Shift+Tab to its last link; the focus
    // that comes back (after a pop-up or another window) finds the link
    // it left.
    if (e->reason() == Qt::TabFocusReason)
        setFocusedLink(-1);
    else if (e->reason() == Qt::BacktabFocusReason)
        setFocusedLink(int(m_links.size()) - 1);
    else if (m_focusLink >= 0)
        setFocusedLink(m_focusLink);
}

void HypertextControl::keyPressEvent(QKeyEvent* e)
{
    // Enter on the number pad carries the keypad modifier, so that one is ignored; with other
    // modifiers the key is passed on.
    const bool press =
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space);
    if (!press || m_focusLink < 0 || m_focusLink >= int(m_links.size())) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // A key held down follows the link once; its repeats are accepted and do nothing.
    if (e->isAutoRepeat())
        return;
    // Copied, because the handler may show another topic and so rebuild m_links.
    const QString href = m_links[std::size_t(m_focusLink)].href;
    const std::vector<QRect> at = linkRects(m_focusLink);
    // A link scrolled out of sight has no rectangle, and the centre of the pane stands in for it.
    m_keyHotspot = mapToGlobal(at.empty() ? rect().center() : at.front().center());
    // The handler may also delete this control, so the member is touched afterwards only if the
    // control still exists.
    QPointer<HypertextControl> alive(this);
    raiseHotspot(href);
    if (alive)
        m_keyHotspot.reset();
}

void HypertextControl::ensureLayout() const
{
    // The layout acts as a cache for const measuring methods, hence the cast. When the size is
    // unchanged this costs one comparison.
    if (size() != m_laidOutFor)
        const_cast<HypertextControl*>(this)->layoutRegions();
}

HypertextRegion* HypertextControl::headingRegion() const
{
    ensureLayout();
    return m_nsr;
}

HypertextRegion* HypertextControl::bodyRegion() const
{
    ensureLayout();
    return m_sr;
}

void HypertextControl::layoutRegions()
{
    // First, so that the regions' own measuring inside does not come back.
    m_laidOutFor = size();
    // A blank heading takes no room. One taller than the control is cut to its height: 350 in a
    // control of 300 leaves the body a height of 0.
    int headingHeight = 0;
    if (hypertext::TopicDocument* d = m_nsr->document(); d && !d->isBlank()) {
        d->layoutForWidth(width());
        headingHeight = std::min(int(std::ceil(d->height())), height());
    }
    m_nsr->setGeometry(0, 0, width(), headingHeight);
    m_sr->setGeometry(0, headingHeight, width(), height() - headingHeight);
    // Called outright, because setGeometry() brings no resize event when the size stays the same
    // or the widget is hidden, and the text may have changed all the same.
    m_nsr->relayout();
    m_sr->relayout();
}

void HypertextControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutRegions();
}

int HypertextControl::topOffset() const
{
    ensureLayout();
    return m_nsr->height();
}

void HypertextControl::runQuery(const QString& text)
{
    // The last query's results go first, so a query without an open title leaves none. The matched
    // terms stay for markQueryWordsIn() and display().
    m_results.reset();
    m_queryTerms.clear();
    m_corrections.clear();
    if (m_title) {
        hypertext::RankedSearch r = m_title->rank(text, m_andMode);
        m_results = std::make_unique<hypertext::RankedTopics>(std::move(r.topics));
        m_queryTerms = std::move(r.matchedTerms);
        m_corrections = std::move(r.corrections);
    }
}

QList<QPair<QString, QString>> HypertextControl::queryCorrections() const
{
    QList<QPair<QString, QString>> out;
    for (const hypertext::SearchCorrection& c : m_corrections)
        out.append({c.typed, c.corrected});
    return out;
}

int32_t HypertextControl::resultCount() const
{
    return m_results ? int32_t(m_results->size()) : 0;
}

QString HypertextControl::resultTitle(int32_t i) const
{
    // A valid index implies an open title, because setTitleFile() drops the results before the
    // title; m_title therefore needs no check here.
    return i >= 0 && i < resultCount() ? m_title->resultLine(m_results->at(std::size_t(i)))
                                       : QString();
}

int32_t HypertextControl::resultTopic(int32_t i) const
{
    return i >= 0 && i < resultCount() ? m_results->at(std::size_t(i)).number : 0;
}

bool HypertextControl::showPopup(int32_t topicNumber)
{
    if (!m_title || topicNumber <= 0)
        return false;
    auto t = m_title->topic(topicNumber);
    if (!t)
        return false;
    // One pop-up at a time. The topic in the regions and its links stay as they are.
    if (m_popup)
        m_popup->close();
    m_popup = new HypertextPopup(m_title.get(), t->heading + t->body, this);
    // The pop-up is a window of its own, so the offset in the control is turned into a screen
    // position.
    m_popup->move(mapToGlobal(QPoint(m_popupX, m_popupY)));
    m_popup->show();
    m_popup->setFocus(Qt::PopupFocusReason);
    return true;
}

void HypertextControl::raiseHotspot(const QString& hotspot)
{
    // The handler may show another topic in this control, which replaces
    // the text the data came from: it gets its own copy.
    const QByteArray text = hotspot.toUtf8();
    int16_t handled = 0;
    emit hotspotClicked(0, text.constData(), handled);
}

// --------------------------------------------------------------- library

HWND hwndMVGetWindow(MVHandle region)
{
    return liveRegion(region);
}

void MVHidePartialLines(MVHandle region, bool on)
{
    if (HypertextRegion* r = liveRegion(region))
        r->setHidePartialLines(on);
}

uint32_t ptMVGetScrollSizes(MVHandle scrolling)
{
    HypertextRegion* r = liveRegion(scrolling);
    // The width range goes in the low half and the height range in the high half; both are capped
    // at 32767, so nothing is cut off. A stale handle gives 0, the same as a topic that fits.
    return r ? packPoint(r->xRange(), r->yRange()) : 0;
}

int16_t xMVGetXScrollPos(MVHandle scrolling)
{
    HypertextRegion* r = liveRegion(scrolling);
    return r ? int16_t(r->xPos()) : 0;
}

int16_t yMVGetYScrollPos(MVHandle scrolling)
{
    HypertextRegion* r = liveRegion(scrolling);
    return r ? int16_t(r->yPos()) : 0;
}

int16_t xMVScrollX(MVHandle scrolling, int16_t scrollCode, int16_t thumbPos)
{
    HypertextRegion* r = liveRegion(scrolling);
    return r ? int16_t(r->scroll(false, scrollCode, thumbPos)) : 0;
}

int16_t yMVScrollY(MVHandle scrolling, int16_t scrollCode, int16_t thumbPos)
{
    HypertextRegion* r = liveRegion(scrolling);
    return r ? int16_t(r->scroll(true, scrollCode, thumbPos)) : 0;
}

uint32_t ptMVGetSize(MVHandle scrolling)
{
    HypertextRegion* r = liveRegion(scrolling);
    if (!r)
        return 0;
    const QSize s = r->laidOutSize();
    // Unlike the ranges, this size is not capped yet: a topic 40000 pixels high is reported as
    // 32767.
    return packPoint(std::min(s.width(), kMaxPosition), std::min(s.height(), kMaxPosition));
}

int32_t vaMVConvertContextString(uint16_t title, const QString& context)
{
    HypertextControl* c = title ? titles().value(title) : nullptr;
    if (!c || !c->title())
        return -1;
    const int32_t n = c->title()->numberOf(context.trimmed());
    // The reverse of jumpToAddress(): topic 5 becomes 1280. A context string without a topic gives
    // -1, as does a title handle that is not open.
    return n > 0 ? n << kAddressShift : -1;
}

int16_t vbSubclassMV(HWND window)
{
    // A region's window stands for its control, so attaching through one window and detaching
    // through another keeps the same count.
    HypertextControl* c = controlOf(window);
    return c && ScrollSubclass::instance().attach(c) ? 1 : 0;
}

void vbUnSubclassMV(HWND window)
{
    if (HypertextControl* c = controlOf(window))
        ScrollSubclass::instance().detach(c);
}

bool isSubclassedMV(HWND window)
{
    HypertextControl* c = controlOf(window);
    return c && ScrollSubclass::instance().attached(c);
}

uint32_t vbGetHiFromDouble(double value)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    // Copying the bytes reads the double's bits without breaking the aliasing rules. For 1.0 the
    // bits are 0x3FF0000000000000, and the result is 0x3FF00000.
    std::memcpy(&bits, &value, sizeof bits);
    return uint32_t(bits >> 32);
}

int16_t vbPrintMV(MVHandle scrolling, HDC dc, const MVRect* page, MVRect* current,
                  const MVPoint* headerPos, const QString& header, const MVPoint* footerPos,
                  const QString& footer)
{
    // The region serves only to find its control; heading and body are printed whole, whatever the
    // scroll position.
    HypertextRegion* r = liveRegion(scrolling);
    if (!r || !dc || !dc->painter() || !page || !current)
        return 0;
    HypertextControl* c = r->control();
    hypertext::PageSetup setup;
    setup.page = {page->left, page->top, page->right, page->bottom};
    setup.header = header;
    setup.footer = footer;
    // Both positions are optional; a null one leaves the setup's default.
    if (headerPos)
        setup.headerPos = QPoint(headerPos->x, headerPos->y);
    if (footerPos)
        setup.footerPos = QPoint(footerPos->x, footerPos->y);
    // Goes in as the space to start from and is read back below for the position reached, so a
    // caller can print the next topic from there.
    hypertext::PrintRect free{current->left, current->top, current->right, current->bottom};
    const int pages =
        hypertext::printTopic(c->title(), c->topicHeading(), c->topicBody(), *dc, setup, free);
    // Capped to fit the 16-bit field, and written back even when printing failed.
    current->top = int16_t(std::min(free.top, int(INT16_MAX)));
    // A negative page count means failure; zero pages still count as success.
    return pages < 0 ? 0 : 1;
}

} // namespace platform
