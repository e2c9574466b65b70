// The main window's own pictures, painted in code so that they are sharp at
// any device pixel ratio: the faces of its six command buttons in their
// looks, the Back and Next arrows, the bookmark, the video button's play and
// pause faces, and the window's background (the title's main.bmp).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

namespace art {

// The looks of a command button: at rest, with the mouse over it, pressed,
// and switched off.
enum class FaceLook { Up, Focus, Down, Disabled };

// A command button face: the caption on a blue plate, size in pixels.
QPixmap CommandFace(const QString& caption, FaceLook look, QSize size);

// The Back (next = false) or Next arrow, released or pressed.
QPixmap ArrowFace(bool next, bool pressed, QSize size);

// The bookmark ribbon, 19 x 37 pixels.
QPixmap BookmarkPicture();

// The video button's faces, 33 x 32 pixels: play (a paused or ended video)
// and pause (a playing one).
QPixmap VideoButtonFace(bool play);

// The page of the main window's background on which storyboards stand, in
// client pixels; its gold edge is drawn on the rectangle's outline, so what
// a storyboard places must stay inside it.
constexpr QRectF kStoryboardPage(8, 44, 536, 365);

// The main window's background, 638 x 456 pixels at ratio 1: the page on
// which storyboards stand, the title band, the button column and the
// places of the arrows and tabs.
QImage MainWindowPicture();

} // namespace art
