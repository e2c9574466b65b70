#include "platform/process.h"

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
