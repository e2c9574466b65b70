// The platform's standard message box (the start-up checks use it before
// the program's own windows exist). Tests answer it through a handler.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// Button sets 0 OK, 1 OK/Cancel, 4 Yes/No; icons 16, 32, 48, 64; 256 makes
// the second button the default. Returns 1 OK, 2 Cancel, 6 Yes, 7 No.
int MsgBox(const QString& text, int style, const QString& title);

// The trace of a message box that shows ("msgbox TEXT<TAB>STYLE<TAB>TITLE")
// and of the button that closed it ("answer CODE"), for the standard box and
// the program's own alike.
void traceMessageBox(const QString& text, int style, const QString& title);
void traceAnswer(int code);

// Replaces the box with a function that answers it (nullptr: the real box).
using MsgBoxHandler = std::function<int(const QString& text, int style, const QString& title)>;
void setMsgBoxHandler(MsgBoxHandler handler);

} // namespace platform
