// The program's own scroll bar: two picture controls as arrow buttons and a
// slider as track and knob. It maps between the bar's value and positions
// along the track, tells whether a position lies on the knob, swaps the
// arrow pictures between released and pressed, and lays the three controls
// out in a rectangle. It does not scroll anything itself: the window that
// owns the controls forwards their mouse events to what it scrolls (for the
// topic panes see controls/pane_scroll_handler.h).
//
// Positions are pixels of the owning window's client area; track positions
// are pixels from the track's top (vertical) or left (horizontal) end.
// Fractions become integers by rounding half to even (2.5 -> 2, 3.5 -> 4).
#pragma once

#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>

namespace platform {
class PictureBox;
class Slider;
} // namespace platform

// Picture extents in HIMETRIC (0.01 mm) as a picture reports them: its size
// in pixels at 96 pixels per inch, 2540 HIMETRIC to the inch.
int32_t PictureWidthHimetric(const QPixmap& picture);
int32_t PictureHeightHimetric(const QPixmap& picture);
// HIMETRIC to screen pixels: v x 0.56818 / (screen twips per pixel), rounded.
// The factor is 0.56818, slightly above 1440 / 2540, so a picture's pixel
// size survives the round trip up to 223 pixels.
int32_t HimetricToPixelsX(double v);
int32_t HimetricToPixelsY(double v);

class GScrollBar
{
public:
    static constexpr int16_t kHorizontal = 0;
    static constexpr int16_t kVertical = 1;

    GScrollBar() = default;
    GScrollBar(const GScrollBar&) = delete;
    GScrollBar& operator=(const GScrollBar&) = delete;

    // Sets the bar up: style 1 vertical or 0 horizontal; released and pressed
    // pictures of arrow 1 (up or left) and arrow 2 (down or right); track and
    // knob pictures; the two arrow controls and the slider. The arrows show
    // their released pictures; the slider's cross-size becomes the track
    // picture's and its knob scale the knob picture's share of its extent.
    // Another style returns false and touches nothing. A step that fails
    // (a missing control, a slider of no extent) shows its description in
    // the standard message box and the set-up goes on; the result is then
    // still true. The arrows and the slider get accessible names for their
    // direction ("Scroll up", "Vertical scroll bar", ...) unless they have
    // names already.
    // Gives the arrows and the track their accessible names, in the language
    // spoken, where their window has given them none (Init does it first).
    void NameParts();
    bool Init(int16_t nGSStyle, const QPixmap& picArrow1Up, const QPixmap& picArrow1Down,
              const QPixmap& picArrow2Up, const QPixmap& picArrow2Down, const QPixmap& picTrack,
              const QPixmap& picThumb, platform::PictureBox* ppicGSArrowUpLt,
              platform::PictureBox* ppicGSArrowDnRt, platform::Slider* pslGSTrack);

    int16_t Style() const { return m_style; }

    // Lays the bar out in the rectangle: the arrows at its two ends, centred
    // across it, keeping their own size; the slider between them, keeping
    // its cross-size; then the knob extent is computed again.
    void SetPosition(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);

    // Shows or hides both arrows and the slider; reads the flag last set
    // (initially false).
    bool Visible() const { return bVisible; }
    void setVisible(bool visible);

    // The slider's value; writes are kept within the limits.
    int32_t Value() const;
    void setValue(int32_t v);
    // The slider's limits. A limit outside 16 bits is refused (no change).
    int16_t Min() const;
    void setMin(int32_t v);
    int16_t Max() const;
    void setMax(int32_t v);

    // nArrow 0 up/left, 1 down/right; nState 0 released, anything else
    // pressed. Another arrow number does nothing.
    void SetArrowState(int16_t nArrow, int16_t nState);

    // Track position of a value: where the slider draws the knob's centre,
    // at the value's share of the track between the limits and half a knob
    // in from either end (0 before Init).
    int16_t ValueToPos(int32_t lValue) const;
    // Value at a track position: Max beyond the track's end, Min at or before
    // its start, else Min + p / track length x (Max - Min). Where the knob
    // can follow, its centre is then drawn at p.
    int32_t PosToValue(int16_t nPos) const;
    // Whether the pixel at a track position shows part of the knob as the
    // slider draws it.
    bool PosInKnob(int16_t nPos) const;

    // Knob extent along each axis, pixels; 0 before the first SetPosition.
    int32_t lKnobWidth() const { return m_knobWidth; }
    int32_t lKnobHeight() const { return m_knobHeight; }

    // The controls the bar drives (null before Init).
    platform::PictureBox* ppicGSArrowUpLt() const { return m_arrowUpLt; }
    platform::PictureBox* ppicGSArrowDnRt() const { return m_arrowDnRt; }
    platform::Slider* pslGSTrack() const { return m_track; }

private:
    bool validStyle() const { return m_style == kVertical || m_style == kHorizontal; }
    double trackLength() const;
    // Knob scale fractions from the knob picture and the slider's extent;
    // false when the slider has no extent along an axis (that fraction is
    // left as it was).
    bool computeKnobScale(QString* error);

    int16_t m_style = -1;
    std::array<QPixmap, 2> m_released;
    std::array<QPixmap, 2> m_pressed;
    QPixmap picTrack;
    QPixmap picThumb;
    platform::PictureBox* m_arrowUpLt = nullptr;
    platform::PictureBox* m_arrowDnRt = nullptr;
    platform::Slider* m_track = nullptr;
    bool bVisible = false;
    int32_t m_knobWidth = 0;
    int32_t m_knobHeight = 0;
};
