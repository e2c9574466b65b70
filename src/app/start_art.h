// The pictures the quick start, introduction and credits windows carry in
// themselves (the window backgrounds come from the title's program folder):
// the faces of their buttons, the credits' jumping emblem and the still a
// presenter's picture shows before the video plays.
#pragma once

#include <QPixmap>
#include <QString>

namespace art {

// A quick start button face, 145 x 43 pixels: at rest, highlighted (the
// blink of the entry button) or pressed.
enum class FaceState { Up, Focus, Down };
QPixmap QuickStartFace(const QString& caption, FaceState state);

// The small emblem that moves around the credits, 72 x 15 pixels.
QPixmap CreditsEmblem();

// A presenter's picture before the video shows: a dim stage with a figure,
// 160 x 120 pixels.
QPixmap PresenterStill();

} // namespace art
