// The faces of the main window's four section tabs, painted in code at the
// screen's device pixel ratio. They are numbered as the program's tab
// pictures are: tab t (0 to 3) in look k is picture 4 t + k, with k = 1
// selected, 2 not selected, 3 not selected with the mouse over it, 4
// selected with the mouse over it.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace art {

constexpr int kTabFaceWidth = 98;
constexpr int kTabFaceHeight = 41;

// Tab picture 1 to 16, 98 x 41 pixels; a null picture for other numbers.
QPixmap TabFace(int picture);

// The word on tab t's face: "Basics", "Details", "Strategies",
// "Monitoring"; empty for other numbers.
QString TabCaption(int tab);

} // namespace art
