// Drives a topic pane from a program-drawn scroll bar and keeps the bar in
// step with the pane: pressed and released arrow faces, a line per arrow
// click, dragging the knob, a page per click on the track, and the pane's
// own scrolling. The main window keeps one for each topic pane ("Master",
// "Details") over the pane's GScrollBar.
//
// Wiring: after the bar's Init, call Connect() once; when a topic is shown
// call FitToPane() with the pane's place; connect the pane's scroll
// notification to PaneScrolled() where the pane has one. The handlers can
// also be called directly from event handlers of the window.
#pragma once

#include "controls/g_scroll_bar.h"
#include "controls/scrollable_pane.h"

#include <QObject>
#include <cstdint>

class PaneScrollHandler : public QObject
{
    Q_OBJECT
public:
    // Both must outlive the handler.
    PaneScrollHandler(GScrollBar& bar, ScrollablePane& pane, QObject* parent = nullptr);

    // Connects the mouse events of the bar's two arrows and its slider to
    // the handlers below; call once, after GScrollBar::Init.
    void Connect();

    // A topic was shown in the pane at this place (pixels of the client
    // area); topOffset is the height of the pane's non-scrolling region.
    // With a vertical range above 0 the bar stands one pixel right of the
    // pane, 17 pixels wide, from the pane's top plus the offset to its
    // bottom, with limits 0 to the range, value 0, and is shown; otherwise
    // it is hidden. Returns whether it is shown.
    bool FitToPane(double paneLeft, double paneTop, double paneWidth, double paneHeight,
                   double topOffset);

    // Arrow 0 (up) or 1 (down): pressed and released faces; a click scrolls
    // the pane one line and moves the knob to where the pane went.
    void ArrowMouseDown(int16_t nArrow);
    void ArrowMouseUp(int16_t nArrow);
    void ArrowClick(int16_t nArrow);

    // Slider mouse events at a track position (pixels from the track's
    // start). A press on the knob starts a drag that scrolls the pane to the
    // pointer as it moves; a press elsewhere pages the pane towards the
    // release point when the button comes up. Only the left button counts.
    void SliderMouseDown(int button, int16_t nPos);
    void SliderMouseMove(int16_t nPos);
    void SliderMouseUp(int button, int16_t nPos);

    // The wheel over the slider: three lines a notch (positive notches up),
    // as over the pane itself; the knob goes where the pane went.
    void SliderWheel(int notches);

    // The pane scrolled by itself (keys, wheel): the knob follows while the
    // bar is shown.
    void PaneScrolled();

    bool dragging() const { return m_dragging; }
    GScrollBar& bar() const { return m_bar; }

private:
    int16_t trackPos(int x, int y) const;

    GScrollBar& m_bar;
    ScrollablePane& m_pane;
    bool m_dragging = false;
    bool m_pressed = false; // the left button went down on the slider
};
