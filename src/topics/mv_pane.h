// One hypertext pane of the program: binds a display control, keeps its
// window subclassed while bound, and offers the scrolling, geometry and
// topic operations that the panes' scroll bars and the storyboards use.
// Failures are reported to a reporter that shows nothing; each operation
// then returns its failure value.
#pragma once

#include "platform/hypertext.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class MVPane
{
public:
    MVPane() = default;
    // Destroying a bound pane un-subclasses its control.
    ~MVPane();
    MVPane(const MVPane&) = delete;
    MVPane& operator=(const MVPane&) = delete;

    // The bound display control; none until RegisterMV succeeds.
    QPointer<platform::HypertextControl> pmvMV;

    bool RegisterMV(platform::HypertextControl* pmvNew);
    void unlinkMV();
    platform::HypertextControl* MV() const { return pmvMV; }

    // Both regions show whole lines only (or not), then the pane repaints.
    void setHidePartialLines(bool bHide);

    void GetScrollRanges(int32_t& pnXRange, int32_t& pnYRange);
    int32_t GetXScrollPos();
    int32_t GetYScrollPos();
    // Scroll codes: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb
    // position (lThumbPos). Returns the new position, 0 without a region.
    int32_t ScrollX(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate);
    int32_t ScrollY(int16_t nScrollCode, int32_t lThumbPos, bool bUpdate);

    bool GotoTopicIndex(int32_t lTopicIndex);
    bool GotoTopicContext(const QString& sTopicContext);

    // The last failure handed to the reporter (number 0 when none yet); the
    // reporter shows nothing, this is for diagnosis only.
    struct Report
    {
        int number = 0;
        QString description;
        QString operation;
    };
    const Report& lastReport() const { return m_lastReport; }

private:
    void UnregisterMV();
    platform::HWND hwndGetMV();
    platform::HWND hwndGetSR();
    void UpdateNVSR();
    void ReportError(int number, const QString& description, const QString& operation);
    int32_t scroll(bool vertical, int16_t code, int32_t thumb, bool update);

    Report m_lastReport;
};
