#include "platform/process.h"

#include "platform/forms.h"
#include "platform/trace.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)>& handler()
{
    static std::function<void(int)> h;
    return h;
}
} // namespace

void setEndProgramHandler(std::function<void(int)> h)
{
    handler() = std::move(h);
}

void EndProgram(int code)
{
    // A window whose unload handler ends the program (the main window's
    // does) is unloaded by the end itself.
    for (Form* f : Forms::loaded())
        if (f->IsUnloading())
            trace(QStringLiteral("unload"), f->Name());
    trace(QStringLiteral("end"), QString::number(code));
    if (handler())
        handler()(code);
    closeTrace();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    std::fflush(nullptr);
    // Like the original end statement: no window runs another handler.
    std::_Exit(code);
}

} // namespace platform
