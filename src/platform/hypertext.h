// The hypertext display control that shows the title's topics, the viewer's
// run-time library functions that the program calls with region and title
// handles, and the companion DLL's functions (subclassing, points, topic
// printing). Handles are plain numbers, 0 = none, as the program expects;
// window handles are widgets.
#pragma once

#include "hypertext/print_surface.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace hypertext {
class TitleFile;
class TopicDocument;
struct LineSpan;
class RankedTopics;
struct SearchCorrection;
struct Topic;
} // namespace hypertext

namespace platform {

// A region handle (non-scrolling or scrolling region of a control).
using MVHandle = uint32_t;
// A window handle.
using HWND = QWidget*;
// The printer's device context as topic printing sees it.
using HDC = hypertext::PrintSurface*;

// The control's title error: the title file is missing or damaged.
inline constexpr int kTitleFileError = 29010;

// Point and rectangle records as the printing code lays them out: 16-bit
// fields, right and bottom outside the rectangle.
struct MVPoint
{
    int16_t x = 0;
    int16_t y = 0;
};
struct MVRect
{
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

class HypertextControl;
class HypertextRegion;

// A hotspot of the topic shown: its data, its words, and where those words
// lie in the text of the region that shows them.
struct HypertextLink
{
    HypertextRegion* region = nullptr;
    QString href;
    QString text;
    int start = 0;
    int end = 0;
};
// The rectangles of a link's words, one per line, in the layout of its
// region's text (not scrolled).
std::vector<QRectF> linkLayoutRects(const HypertextLink& link);

// One region of a display control: the heading (non-scrolling) or the body
// (scrolling). It is the window that the region handle stands for.
class HypertextRegion : public QWidget
{
    Q_OBJECT
public:
    HypertextRegion(HypertextControl* owner, bool scrolling);
    ~HypertextRegion() override;

    MVHandle handle() const { return m_handle; }
    HypertextControl* control() const { return m_owner; }
    bool isScrolling() const { return m_scrolling; }
    // The text shown, or null when the region shows nothing.
    hypertext::TopicDocument* document() const { return m_doc.get(); }

    // Scroll ranges and positions in pixels.
    int xRange() const;
    int yRange() const;
    int xPos() const { return m_x; }
    int yPos() const { return m_y; }
    // Scrolls by a scroll code (0 line up, 1 line down, 2 page up, 3 page
    // down, 4 thumb position, 6 top, 7 bottom; others change nothing) and
    // returns the new position.
    int scroll(bool vertical, int code, int thumb);

    bool hidePartialLines() const { return m_hidePartial; }
    void setHidePartialLines(bool on);
    // The height in which whole lines are shown (the region's height when
    // partial lines are allowed).
    int visibleTextHeight() const;

    // Size of the whole topic laid out at this region's width at most.
    QSize laidOutSize() const;
    // Hotspot data under a point of the region; empty when none.
    QString hotspotAt(const QPoint& pos) const;

signals:
    void scrolled();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class HypertextControl;
    void setContent(std::unique_ptr<hypertext::TopicDocument> doc);
    void relayout();
    void setPosition(bool vertical, int pos);
    int lineStep(int pos, bool down) const;
    int pageStep(int pos, bool down) const;

    HypertextControl* m_owner;
    bool m_scrolling;
    MVHandle m_handle;
    std::unique_ptr<hypertext::TopicDocument> m_doc;
    std::vector<hypertext::LineSpan> m_lines;
    int m_x = 0;
    int m_y = 0;
    bool m_hidePartial = false;
    QString m_pressedHotspot;
};

// The borderless window of a pop-up topic; it closes on the next click or key.
class HypertextPopup : public QWidget
{
    Q_OBJECT
public:
    HypertextPopup(const hypertext::TitleFile* title, const QString& html, QWidget* parent);
    ~HypertextPopup() override;

    // The pop-up's size for a topic: its text laid out at most kMaxWidth wide.
    static constexpr int kMaxWidth = 640;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<hypertext::TopicDocument> m_doc;
};

// The display control. Member comments give the dispatch ids the program
// knows them by.
class HypertextControl : public QWidget
{
    Q_OBJECT
public:
    explicit HypertextControl(QWidget* parent = nullptr);
    ~HypertextControl() override;

    // 3: opens a title file (closing the one before); an empty path only
    // closes. Paths are DOS paths of the program (a host path of an
    // existing file is taken as it is). Returns 0, or kTitleFileError when the file is missing or
    // is not a readable title (then no title is open).
    int setTitleFile(const QString& path);
    QString titleFile() const { return m_titlePath; }
    // The title of the topic of a context string in the open title, or
    // nothing when the title has no such topic.
    std::optional<QString> topicTitle(const QString& context) const;
    // 54: the picture drawn behind the text of both regions, tiled from the
    // control's top left; false when it cannot be read (then none).
    bool setBackgroundBitmap(const QString& path);
    QString backgroundBitmap() const { return m_backgroundPath; }

    // 9: the non-scrolling region, present while a title is open.
    MVHandle nonScrollingRegion() const;
    // 10, and lpMVSR by name: the scrolling region, present while a topic
    // is shown.
    MVHandle scrollingRegion() const;
    MVHandle lpMVSR() const { return scrollingRegion(); }
    // 60: the title handle, 0 when no title is open.
    uint16_t titleHandle() const { return m_titleHandle; }

    // 33: the number of the topic shown, 0 when none; writing shows that
    // topic (an unknown number changes nothing).
    int32_t topicNumber() const { return m_topicNumber; }
    void setTopicNumber(int32_t number);
    // 75: shows the topic with that context string (any case); false and
    // no change when the title has none.
    bool jumpToContext(const QString& context);
    // 70: shows the topic at an address (vaMVConvertContextString); the
    // second argument is 0.
    bool jumpToAddress(int32_t address, int32_t reserved = 0);
    // 56: context string of the topic shown, empty when none.
    QString contextString() const { return m_context; }
    // Shows no topic: both regions empty, the title still open.
    void clearTopic();

    // 13: all words (true) or any word (false) for the next query.
    void setAndMode(bool on) { m_andMode = on; }
    bool andMode() const { return m_andMode; }
    // 65: runs a full-text query. The text is a list of words whatever it
    // holds; function words (the, my, what) take no part unless there is
    // nothing else, each word also finds its other forms (taxes, taxed,
    // tax; died, death) and accents do not count (epargne: épargne); a word
    // the title does not hold is read as the title's nearest word. Topics
    // whose title holds the words come first, glossary entries after the
    // topics that treat their subject.
    void runQuery(const QString& text);
    // 14, 78, 79: the results, best first; i is 0-based. A glossary entry's
    // title carries the word glossary ("Probate — glossary"). Out of
    // range: an empty title and topic number 0.
    int32_t resultCount() const;
    QString resultTitle(int32_t i) const;
    int32_t resultTopic(int32_t i) const;
    // The words of the last query read as other words of the title, in
    // the order typed: ("morgage", "mortgage").
    QList<QPair<QString, QString>> queryCorrections() const;

    // Marks the words of the last query in topic `number` the next time this
    // control shows it, and for as long as it stays on screen: showing
    // another topic, hiding the control or opening a title ends it.
    void markQueryWordsIn(int32_t number);
    // The topic whose words are (or will be) marked, 0 when none.
    int32_t markedTopic() const { return m_markTopic; }
    // The words marked in the topic shown now, heading first.
    QStringList markedWords() const;

    // 31, 30: where the next pop-up's top left corner goes, in pixels
    // relative to the control.
    void setPopupX(int16_t x) { m_popupX = x; }
    void setPopupY(int16_t y) { m_popupY = y; }
    int16_t popupX() const { return m_popupX; }
    int16_t popupY() const { return m_popupY; }
    // 66: shows a topic as a pop-up; false when the title has no such topic.
    bool showPopup(int32_t topicNumber);
    // The pop-up shown now, or null.
    HypertextPopup* popup() const { return m_popup; }

    // 20: the height of the non-scrolling region.
    int topOffset() const;

    HypertextRegion* headingRegion() const;
    HypertextRegion* bodyRegion() const;

    // The hotspots of the topic shown, heading first, in reading order.
    const std::vector<HypertextLink>& links() const { return m_links; }
    // Where a link's words are drawn now, one rectangle per line, in the
    // control's coordinates; the parts scrolled out of sight are left out.
    std::vector<QRect> linkRects(int index) const;
    // The link the keyboard is on, -1 for the pane itself. With the focus
    // in the pane, Tab goes to the next link and, after the last, out of
    // the pane; Shift+Tab back to the pane itself and out; Enter or Space
    // follows the link. A link the keyboard reaches is scrolled into view.
    int focusedLink() const { return m_focusLink; }
    void setFocusedLink(int index);
    // While a hotspot followed from the keyboard is raised: the point of
    // the screen where the link is (a pop-up opens there, not at the mouse
    // pointer); nothing while a hotspot clicked with the mouse is raised.
    const std::optional<QPoint>& keyboardHotspotPoint() const { return m_keyHotspot; }

    // Lays the regions out for the control's present size when it changed
    // since the last layout. Qt holds a hidden widget's resize event back
    // until it shows, so everything that reports a size, a range or a
    // position calls this first: a hidden control measures right at once.
    void ensureLayout() const;
    const hypertext::TitleFile* title() const { return m_title.get(); }
    // Heading and body rich text of the topic shown.
    const QString& topicHeading() const { return m_heading; }
    const QString& topicBody() const { return m_body; }
    const QPixmap& background() const { return m_background; }

    QSize sizeHint() const override { return {400, 300}; }
    void setVisible(bool visible) override;

signals:
    // 8: a hotspot was clicked. kind 0 is a text hotspot; data points to
    // its zero-terminated text (UTF-8), valid during the call.
    void hotspotClicked(int32_t kind, const char* data, int16_t& handled);
    // 9: the scrolling region scrolled.
    void scrolled();
    // The keyboard moved to another link (-1: the pane itself).
    void focusedLinkChanged(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class HypertextRegion;
    bool display(const hypertext::Topic& topic);
    void layoutRegions();
    void raiseHotspot(const QString& hotspot);
    void endMarking();
    void findLinks();
    void scrollLinkIntoView(int index);

    std::unique_ptr<hypertext::TitleFile> m_title;
    // The size the regions were last laid out for.
    QSize m_laidOutFor{-1, -1};
    QString m_titlePath;
    uint16_t m_titleHandle = 0;
    QString m_backgroundPath;
    QPixmap m_background;
    HypertextRegion* m_nsr;
    HypertextRegion* m_sr;
    int32_t m_topicNumber = 0;
    QString m_context;
    QString m_heading;
    QString m_body;
    bool m_andMode = false;
    // Found topics; their titles are read as they are asked for.
    std::unique_ptr<hypertext::RankedTopics> m_results;
    std::vector<QByteArray> m_queryTerms;
    std::vector<hypertext::SearchCorrection> m_corrections;
    int32_t m_markTopic = 0;
    bool m_markShown = false;
    int16_t m_popupX = 0;
    int16_t m_popupY = 0;
    QPointer<HypertextPopup> m_popup;
    std::vector<HypertextLink> m_links;
    int m_focusLink = -1;
    std::optional<QPoint> m_keyHotspot;
};

// Run-time library. Points are packed as x (or width) in the low 16 bits
// and y (or height) in the high 16 bits.
HWND hwndMVGetWindow(MVHandle region);
void MVHidePartialLines(MVHandle region, bool on);
uint32_t ptMVGetScrollSizes(MVHandle scrolling);
int16_t xMVGetXScrollPos(MVHandle scrolling);
int16_t yMVGetYScrollPos(MVHandle scrolling);
int16_t xMVScrollX(MVHandle scrolling, int16_t scrollCode, int16_t thumbPos);
int16_t yMVScrollY(MVHandle scrolling, int16_t scrollCode, int16_t thumbPos);
uint32_t ptMVGetSize(MVHandle scrolling);
// The address of a context string's topic in a title, -1 when absent.
int32_t vaMVConvertContextString(uint16_t title, const QString& context);

// Companion DLL. Subclassing a control's window (either region's window or
// the control itself) adds mouse-wheel and keyboard scrolling of its
// scrolling region, each raising the scrolled event. Non-zero on success.
// Each subclassing is undone by one un-subclassing.
int16_t vbSubclassMV(HWND window);
void vbUnSubclassMV(HWND window);
// Whether the control that owns window is subclassed now.
bool isSubclassedMV(HWND window);
// The point held in the high 4 bytes of an 8-byte value (the form in which
// a point-returning function's result reaches a caller that reads doubles).
uint32_t vbGetHiFromDouble(double value);
// Prints the whole topic of a scrolling region from the current
// rectangle's top; past the page rectangle's bottom it draws the footer,
// starts a new page and draws the header, each at its position. Leaves in
// current->top the position below the topic's last line. 1 on success, 0
// when the region shows no topic or the printer failed.
int16_t vbPrintMV(MVHandle scrolling, HDC dc, const MVRect* page, MVRect* current,
                  const MVPoint* headerPos, const QString& header, const MVPoint* footerPos,
                  const QString& footer);

} // namespace platform
