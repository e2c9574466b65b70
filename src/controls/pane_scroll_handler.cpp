#include "controls/pane_scroll_handler.h"

#include "controls/round_half_even.h"
#include "platform/controls.h"
#include "platform/slider.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLeftButton = 1;

// Scroll codes of the pane.
constexpr int16_t kLineUp = 0;
constexpr int16_t kLineDown = 1;
constexpr int16_t kPageUp = 2;
constexpr int16_t kPageDown = 3;
constexpr int16_t kThumbPosition = 4;

} // namespace

PaneScrollHandler::PaneScrollHandler(GScrollBar& bar, ScrollablePane& pane, QObject* parent)
    : QObject(parent), m_bar(bar), m_pane(pane)
{
}

void PaneScrollHandler::Connect()
{
    if (platform::PictureBox* up = m_bar.ppicGSArrowUpLt()) {
        connect(up, &platform::PictureBox::MouseDown, this, [this] { ArrowMouseDown(0); });
        connect(up, &platform::PictureBox::MouseUp, this, [this] { ArrowMouseUp(0); });
        connect(up, &platform::PictureBox::Click, this, [this] { ArrowClick(0); });
    }
    if (platform::PictureBox* down = m_bar.ppicGSArrowDnRt()) {
        connect(down, &platform::PictureBox::MouseDown, this, [this] { ArrowMouseDown(1); });
        connect(down, &platform::PictureBox::MouseUp, this, [this] { ArrowMouseUp(1); });
        connect(down, &platform::PictureBox::Click, this, [this] { ArrowClick(1); });
    }
    if (platform::Slider* track = m_bar.pslGSTrack()) {
        connect(track, &platform::Slider::MouseDown, this,
                [this](int button, int, int x, int y) { SliderMouseDown(button, trackPos(x, y)); });
        connect(track, &platform::Slider::MouseMove, this,
                [this](int, int, int x, int y) { SliderMouseMove(trackPos(x, y)); });
        connect(track, &platform::Slider::MouseUp, this,
                [this](int button, int, int x, int y) { SliderMouseUp(button, trackPos(x, y)); });
        connect(track, &platform::Slider::MouseWheel, this, &PaneScrollHandler::SliderWheel);
    }
}

int16_t PaneScrollHandler::trackPos(int x, int y) const
{
    const int along = m_bar.Style() == GScrollBar::kHorizontal ? x : y;
    return int16_t(std::clamp(along, -32768, 32767));
}

bool PaneScrollHandler::FitToPane(double paneLeft, double paneTop, double paneWidth,
                                  double paneHeight, double topOffset)
{
    int32_t xRange = 0, yRange = 0;
    m_pane.GetScrollRanges(xRange, yRange);
    if (yRange <= 0) {
        m_bar.setVisible(false);
        return false;
    }
    const auto left = roundHalfEven<int16_t>(paneLeft + paneWidth + 1);
    const auto top = roundHalfEven<int16_t>(paneTop + topOffset);
    const auto right = roundHalfEven<int16_t>(paneLeft + paneWidth + 18);
    const auto bottom = roundHalfEven<int16_t>(paneTop + paneHeight);
    if (left && top && right && bottom)
        m_bar.SetPosition(*left, *top, *right, *bottom);
    m_bar.setMin(0);
    m_bar.setMax(yRange);
    m_bar.setValue(0);
    m_bar.setVisible(true);
    return true;
}

void PaneScrollHandler::ArrowMouseDown(int16_t nArrow)
{
    m_bar.SetArrowState(nArrow, 1);
}

void PaneScrollHandler::ArrowMouseUp(int16_t nArrow)
{
    m_bar.SetArrowState(nArrow, 0);
}

void PaneScrollHandler::ArrowClick(int16_t nArrow)
{
    if (nArrow != 0 && nArrow != 1)
        return;
    m_bar.setValue(m_pane.ScrollY(int16_t(kLineUp + nArrow), 0, true));
}

void PaneScrollHandler::SliderMouseDown(int button, int16_t nPos)
{
    if (button != kLeftButton)
        return;
    m_pressed = true;
    m_dragging = m_bar.PosInKnob(nPos);
}

void PaneScrollHandler::SliderMouseMove(int16_t nPos)
{
    if (!m_dragging)
        return;
    m_bar.setValue(m_pane.ScrollY(kThumbPosition, m_bar.PosToValue(nPos), true));
}

void PaneScrollHandler::SliderMouseUp(int button, int16_t nPos)
{
    if (button != kLeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        // The last move has scrolled the pane already.
        m_bar.setValue(m_bar.PosToValue(nPos));
    } else {
        const int16_t code = m_bar.PosToValue(nPos) > m_bar.Value() ? kPageDown : kPageUp;
        m_bar.setValue(m_pane.ScrollY(code, 0, true));
    }
    m_dragging = false;
}

void PaneScrollHandler::SliderWheel(int notches)
{
    if (notches == 0)
        return;
    const int16_t code = notches > 0 ? kLineUp : kLineDown;
    int32_t r = m_bar.Value();
    for (int i = 0; i < 3 * std::abs(notches); ++i)
        r = m_pane.ScrollY(code, 0, true);
    m_bar.setValue(r);
}

void PaneScrollHandler::PaneScrolled()
{
    if (m_bar.Visible())
        m_bar.setValue(m_pane.GetYScrollPos());
}
