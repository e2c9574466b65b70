/*
 * Fills in the elements of one storyboard from layout values and passes show and hide requests on
 * to them. The single elements exist from construction and are refilled in place, while pictures
 * are created one at a time and kept in a collection under their ids. An add that takes positions
 * first narrows them into a local rectangle and touches the element only once all of them fit.
 * Every element is given the same view, so the view must be there before the first of them is
 * built.
 */
#include "storyboard/c_storyboard.h"

#include "app/globals.h"
#include "storyboard/main_window_view.h"

#include <limits>

namespace {

// A position of the layout table as the 16-bit integer the elements keep.
bool toInt16(int value, int16_t& out)
{
    // Tested on the int before the cast: 32768 would otherwise turn into -32768 without notice.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return false;
    out = static_cast<int16_t>(value);
    return true;
}

struct Rect16
{
    int16_t left = 0, top = 0, width = 0, height = 0;
};

// Stops at the first value that does not fit, so r may be partly written on failure; the callers
// then drop it.
bool toRect(int left, int top, int width, int height, Rect16& r)
{
    return toInt16(left, r.left) && toInt16(top, r.top) && toInt16(width, r.width) &&
           toInt16(height, r.height);
}

} // namespace

CStoryboard::CStoryboard(MainWindowView& view)
    : m_view(&view), m_calculator(view), m_video(view), m_topic(view), m_tip(view), m_sound(view)
{
}

// Drops only the collection's hold on the pictures: one still held through a shared pointer
// elsewhere lives on.
CStoryboard::~CStoryboard()
{
    m_pictures.Clear();
}

std::shared_ptr<CGraphic> CStoryboard::AddGraphic(const QString& sID, const QString& sName,
                                                  int iLeft, int iTop, int iWidth, int iHeight)
{
    Rect16 r;
    if (!toRect(iLeft, iTop, iWidth, iHeight, r))
        return nullptr;
    auto picture = std::make_shared<CGraphic>(*m_view);
    picture->setId(sID);
    picture->intIndex = m_nextPictureIndex;
    picture->strName = sName;
    picture->intLeft = r.left;
    picture->intTop = r.top;
    picture->intWidth = r.width;
    picture->intHeight = r.height;
    picture->bIsValid = true;
    // The index advances only after the collection has taken the picture. With pictures 0 and 1 in
    // place, a refused duplicate is dropped and 2 is still the next index.
    if (!m_pictures.Add(picture, picture->id()))
        return nullptr;
    ++m_nextPictureIndex;
    return picture;
}

bool CStoryboard::AddTip(const QString& sID, const QString& sName)
{
    m_tip.setId(sID);
    m_tip.strTitle.clear();
    m_tip.strName = sName;
    m_tip.bIsValid = true;
    return true;
}

bool CStoryboard::AddSound(const QString& sID, const QString& sName)
{
    m_sound.setId(sID);
    m_sound.strName = sName;
    m_sound.bIsValid = true;
    return true;
}

bool CStoryboard::AddVideo(const QString& sID, const QString& sName, int iLeft, int iTop,
                           int iWidth, int iHeight)
{
    Rect16 r;
    if (!toRect(iLeft, iTop, iWidth, iHeight, r))
        return false;
    m_video.setId(sID);
    m_video.strName = sName;
    m_video.intLeft = r.left;
    m_video.intTop = r.top;
    m_video.intWidth = r.width;
    m_video.intHeight = r.height;
    m_video.bIsValid = true;
    return true;
}

bool CStoryboard::AddCalculator(const QString& sID, int32_t lIndex, int iLeft, int iTop, int iWidth,
                                int iHeight)
{
    Rect16 r;
    if (!toRect(iLeft, iTop, iWidth, iHeight, r))
        return false;
    m_calculator.setId(sID);
    m_calculator.lngIndex = lIndex;
    m_calculator.intLeft = r.left;
    m_calculator.intTop = r.top;
    m_calculator.intWidth = r.width;
    m_calculator.intHeight = r.height;
    m_calculator.bIsValid = true;
    return true;
}

CTopic* CStoryboard::AddTopic(const QString& sID, const QString& sTitle, int iSection, int iLeft,
                              int iTop, int iWidth, int iHeight)
{
    Rect16 r;
    int16_t section = 0;
    if (!toInt16(iSection, section) || !toRect(iLeft, iTop, iWidth, iHeight, r))
        return nullptr;
    m_topic.setId(sID);
    m_topic.strTitle = sTitle;
    m_topic.intSection = section;
    m_topic.intLeft = r.left;
    m_topic.intTop = r.top;
    m_topic.intWidth = r.width;
    m_topic.intHeight = r.height;
    // Points into the storyboard itself, so the caller must not free it; a later AddTopic refills
    // the same object.
    return &m_topic;
}

bool CStoryboard::DeleteGraphic(qsizetype position)
{
    return m_pictures.Remove(position);
}

bool CStoryboard::DeleteGraphic(const QString& key)
{
    return m_pictures.Remove(key);
}

// Replaces the whole object instead of just clearing its flag, so the old name and rectangle go
// too.
void CStoryboard::DeleteVideo()
{
    m_video = CVideo(*m_view);
}

std::shared_ptr<CGraphic> CStoryboard::Graphics(qsizetype position) const
{
    return m_pictures.Item(position);
}

std::shared_ptr<CGraphic> CStoryboard::Graphics(const QString& key) const
{
    return m_pictures.Item(key);
}

void CStoryboard::HideMe()
{
    m_tip.HideMe();
    m_topic.HideMe();
    m_calculator.HideMe();
    for (qsizetype i = 1; i <= GraphicCount(); ++i)
        m_pictures.Item(i)->HideMe();
    m_video.HideMe();
}

void CStoryboard::ShowMe()
{
    // The view is handed the whole storyboard before the first element is shown.
    m_view->BeginStoryboard(*this);
    m_topic.ShowMe();
    for (qsizetype i = 1; i <= GraphicCount(); ++i)
        m_pictures.Item(i)->ShowMe();
    m_calculator.ShowMe();
    m_tip.ShowMe();
    m_sound.ShowMe();
    m_video.ShowMe();
    // Also while the window is still hidden (the storyboard it starts at):
    // the controls' visibility is theirs, whether or not the window shows.
    if (app::bPrintAllowed)
        m_view->setBinderEnabled(SomethingToPrint(*m_view));
}

// Reads the fields AddTopic stored; before that call the rectangle is all zeros.
void CStoryboard::ShowDetailsPane()
{
    m_view->ShowDetailsTopic(m_topic.id(), m_topic.intLeft, m_topic.intTop, m_topic.intWidth,
                             m_topic.intHeight);
}
