// Drives the calculator's two program-drawn scroll bars and keeps them in
// step with the spreadsheet's view: the scroll ranges from the cells fully
// inside the control, the bars placed beside and below it, a row or column
// per arrow click, the vertical knob moving the view by as many rows as it
// moves, the horizontal knob jumping to the leftmost or rightmost view, and
// the bars set again whenever the view scrolls. The main window keeps one
// over its two calculator bars.
#pragma once

#include "controls/g_scroll_bar.h"

#include <QObject>
#include <cstdint>

namespace platform {
class Spreadsheet;
}

class CalculatorScrollHandler : public QObject
{
    Q_OBJECT
public:
    // All three must outlive the handler.
    CalculatorScrollHandler(GScrollBar& vertical, GScrollBar& horizontal, platform::Spreadsheet& ss,
                            QObject* parent = nullptr);

    // Connects the bars' arrows and sliders and the control's scrolled
    // notification; call once, after both bars' Init.
    void Connect();

    // The rows and columns the view can scroll by with its top row and left
    // column at 1: the sheet's last row less the last row fully inside a
    // control of width x height pixels (the row of the point 60 twips in
    // from its bottom right corner), and likewise for columns (15 twips in).
    struct Ranges
    {
        int vertical = 0;
        int horizontal = 0;
    };
    static Ranges ScrollRanges(platform::Spreadsheet& ss, int width, int height);

    // A calculator was placed at (left, top), width x height pixels: the
    // view goes to its top left; a vertical range above 0 shows the
    // vertical bar from the control's right edge + 4 to + 21, limits 1 to
    // range + 1, value 1, and starts the view at the first row with a
    // height; a horizontal one shows the horizontal bar from its bottom + 4
    // to + 21, limits 1 to range + 2, value 1, and starts the view at column
    // B. A bar without a range is hidden.
    void Fit(int left, int top, int width, int height);
    // Hides the bars that are shown.
    void Hide();

    // Arrow 0 (up or left) or 1 (down or right) of the vertical or the
    // horizontal bar: pressed and released faces, and a click that moves
    // the view one row or column within the bar's limits (never back to
    // column A while the sheet scrolls sideways).
    void ArrowMouseDown(bool vertical, int16_t nArrow);
    void ArrowMouseUp(bool vertical, int16_t nArrow);
    void ArrowClick(bool vertical, int16_t nArrow);

    // The left button on a slider at a track position, and moves while it
    // is down: the vertical knob moves the top row by as much as its value
    // changes (kept between row 1 and the sheet's last row); the horizontal
    // knob jumps to the leftmost view (column B) or the rightmost by the
    // direction of the move.
    void SliderMouseDown(bool vertical, int button, int16_t nPos);
    void SliderMouseMove(bool vertical, int16_t nPos);
    void SliderMouseUp(bool vertical, int button, int16_t nPos);
    // The wheel over a slider: three rows (or columns) a notch.
    void SliderWheel(bool vertical, int notches);

    // The view scrolled (by the bars, the keys or the wheel): it goes no
    // further than where the sheet's last row and column come into sight
    // (and nowhere without a bar), and the bars are set again: vertical
    // value = upper limit - (last row - last row fully inside), horizontal
    // value = the left column when above 2, else 1.
    void ViewScrolled();

    GScrollBar& vertical() const { return m_vertical; }
    GScrollBar& horizontal() const { return m_horizontal; }

private:
    GScrollBar& bar(bool vertical) const { return vertical ? m_vertical : m_horizontal; }
    void slide(bool vertical, int16_t nPos);
    int lastVisibleRow() const;
    // The row (column) under the point 60 (15) twips in from the control's
    // bottom (right) edge with the view's top row (left column) at top.
    int rowAtBottom(int top) const;
    int columnAtRight(int left) const;

    GScrollBar& m_vertical;
    GScrollBar& m_horizontal;
    platform::Spreadsheet& m_ss;
    int m_width = 0;
    int m_height = 0;
    int m_maxTop = 1;
    int m_maxLeft = 1;
    bool m_pressed[2] = {false, false};
    bool m_adjusting = false;
};
