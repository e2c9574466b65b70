// The search dialog's own pictures, painted in code like the rest of the
// program's art: the disabled face of its picture buttons and the marks of
// its two options.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace art {

// A button face that cannot be pressed now: the plate of ButtonFace,
// greyed, with a dimmed caption.
QPixmap DisabledButtonFace(const QString& caption, QSize size);

// The mark of one option of a choice, w x h pixels on a clear background:
// a ring, filled when the option is the chosen one.
QPixmap OptionMark(bool selected, QSize size);

} // namespace art
