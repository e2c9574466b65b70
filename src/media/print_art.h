// The pictures of the printing windows: the notice window's background, a
// BIGBLUE panel with a raised dialog edge of its own (the window has no
// frame or caption of the desktop's).
#pragma once

#include <QPixmap>
#include <QSize>

namespace art {

QPixmap PrintNoticeBackground(QSize size);

} // namespace art
