// The pictures of the program's scroll bars, painted in code at the screen's
// device pixel ratio: arrow buttons released and pressed, the vertical and
// horizontal track, and the knob. Sizes are in pixels of the client area;
// everything is 17 pixels across, the width of a bar.
#pragma once

#include <QPixmap>
#include <QSize>

namespace art {

enum class ArrowDirection { Up, Down, Left, Right };

// An arrow button face, 17 x 17: a light-yellow arrowhead on a raised blue
// plate, or, pressed, on a sunken one with the arrowhead a pixel lower.
QPixmap ScrollArrow(ArrowDirection direction, bool pressed);

// A piece of track, 17 x 32 (vertical) or 32 x 17 (horizontal): a dark
// groove that tiles seamlessly along its length.
QPixmap ScrollTrack(Qt::Orientation orientation);

// The knob, 17 x 17: a raised plate with a grip, the same either way round.
QPixmap ScrollThumb();

constexpr int kScrollBarBreadth = 17;
constexpr int kScrollTrackLength = 32;

} // namespace art
