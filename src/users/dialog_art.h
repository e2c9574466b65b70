// The pictures of the sign-in and options dialogs that are not shared with
// other windows: the option marks and the dimmed face of a button that
// cannot be pressed.
#pragma once

#include <QPixmap>
#include <QSize>

namespace art {

// The 23 x 19 mark beside a choice: a ring, filled when chosen.
QPixmap OptionMark(bool selected);
// A button face as it looks while the button is disabled.
QPixmap DisabledFace(const QPixmap& face);

} // namespace art
