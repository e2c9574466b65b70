#include "topics/mv_pane.h"

#include "platform/trace.h"

#include <algorithm>

namespace {

// The internal error every pane operation raises and catches itself.
struct PaneError
{
    int number;
    QString description;
};

constexpr int kPaneError = 32767;

[[noreturn]] void raise(const char* description)
{
    throw PaneError{kPaneError, QString::fromLatin1(description)};
}

// Thumb positions travel as 16-bit values; larger ones saturate rather
// than wrap round to the other end.
int16_t to16(int32_t v)
{
    return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

MVPane::~MVPane()
{
    if (pmvMV)
        unlinkMV();
}

void MVPane::ReportError(int number, const QString& description, const QString& operation)
{
    m_lastReport = {number, description, operation};
    if (platform::traceEnabled())
        platform::trace(QStringLiteral("pane-error"),
                        QStringLiteral("%1 %2: %3").arg(number).arg(operation, description));
}

bool MVPane::RegisterMV(platform::HypertextControl* pmvNew)
{
    try {
        if (!pmvNew)
            raise("NULL viewer object passed!");
        pmvMV = pmvNew;
        platform::HWND h = hwndGetMV();
        if (!h)
            raise("Unable to get viewer window handle!");
        if (platform::vbSubclassMV(h) == 0)
            raise("Call to subclass viewer window failed!");
        return true;
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("RegisterMV"));
        pmvMV = nullptr;
        return false;
    }
}

void MVPane::UnregisterMV()
{
    if (!pmvMV)
        return;
    if (platform::HWND h = hwndGetMV())
        platform::vbUnSubclassMV(h);
}

void MVPane::unlinkMV()
{
    UnregisterMV();
    pmvMV = nullptr;
}

platform::HWND MVPane::hwndGetMV()
{
    if (!pmvMV)
        return nullptr;
    platform::MVHandle h = pmvMV->nonScrollingRegion();
    if (h == 0)
        h = pmvMV->scrollingRegion();
    return h == 0 ? nullptr : platform::hwndMVGetWindow(h);
}

platform::HWND MVPane::hwndGetSR()
{
    if (!pmvMV)
        return nullptr;
    const platform::MVHandle sr = pmvMV->scrollingRegion();
    return sr == 0 ? nullptr : platform::hwndMVGetWindow(sr);
}

void MVPane::UpdateNVSR()
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        if (pmvMV->scrollingRegion() == 0)
            return;
        if (platform::HWND h = hwndGetSR())
            h->repaint(); // invalidate with erase, then paint now
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("UpdateNVSR"));
    }
}

void MVPane::setHidePartialLines(bool bHide)
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        if (const platform::MVHandle sr = pmvMV->scrollingRegion())
            platform::MVHidePartialLines(sr, bHide);
        if (const platform::MVHandle nsr = pmvMV->nonScrollingRegion())
            platform::MVHidePartialLines(nsr, bHide);
        UpdateNVSR();
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("HidePartialLines"));
    }
}

void MVPane::GetScrollRanges(int32_t& pnXRange, int32_t& pnYRange)
{
    pnXRange = 0;
    pnYRange = 0;
    if (!pmvMV)
        return;
    const platform::MVHandle sr = pmvMV->scrollingRegion();
    if (sr == 0)
        return;
    const uint32_t pt = platform::ptMVGetScrollSizes(sr);
    pnXRange = int32_t(pt & 0xffff);
    pnYRange = int32_t(pt >> 16);
}

int32_t MVPane::GetXScrollPos()
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        const platform::MVHandle sr = pmvMV->scrollingRegion();
        return sr == 0 ? -1 : int32_t(platform::xMVGetXScrollPos(sr));
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("GetXScrollPos"));
        return -1;
    }
}

int32_t MVPane::GetYScrollPos()
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        const platform::MVHandle sr = pmvMV->scrollingRegion();
        return sr == 0 ? -1 : int32_t(platform::yMVGetYScrollPos(sr));
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("GetYScrollPos"));
        return -1;
    }
}

int32_t MVPane::scroll(bool vertical, int16_t code, int32_t thumb, bool update)
{
    // Without a control the result is 0 and nothing is reported.
    if (!pmvMV)
        return 0;
    const platform::MVHandle sr = pmvMV->scrollingRegion();
    if (sr == 0)
        return 0;
    const int16_t r = vertical ? platform::yMVScrollY(sr, code, to16(thumb))
                               : platform::xMVScrollX(sr, code, to16(thumb));
    if (update)
        UpdateNVSR();
    return r;
}

int32_t MVPane::ScrollX(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate)
{
    return scroll(false, nScrollCode, lThumbPos, bUpdate);
}

int32_t MVPane::ScrollY(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate)
{
    return scroll(true, nScrollCode, lThumbPos, bUpdate);
}

bool MVPane::GotoTopicIndex(int32_t lTopicIndex)
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        if (int16_t(pmvMV->titleHandle()) == 0)
            raise("No title open");
        pmvMV->setTopicNumber(lTopicIndex);
        return true;
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("GotoTopicIndex"));
        return false;
    }
}

bool MVPane::GotoTopicContext(const QString& sTopicContext)
{
    try {
        if (!pmvMV)
            raise("NULL viewer object!");
        if (int16_t(pmvMV->titleHandle()) == 0)
            raise("No title open");
        pmvMV->jumpToContext(sTopicContext);
        return true;
    } catch (const PaneError& e) {
        ReportError(e.number, e.description, QStringLiteral("GotoTopicContext"));
        return false;
    }
}
