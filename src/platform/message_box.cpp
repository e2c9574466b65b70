/*
 * Shows a modal message box and turns the pressed button into a number. MsgBox traces the request,
 * takes the answer from the installed handler or else from a Qt box, then traces and returns that
 * code. The handler is shared state, held in a function-local static that setMsgBoxHandler
 * replaces.
 */
#include "platform/message_box.h"

#include "platform/trace.h"

#include <QMessageBox>

namespace platform {

namespace {
MsgBoxHandler& handler()
{
    static MsgBoxHandler h;
    return h;
}

int showStandardBox(const QString& text, int style, const QString& title)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    // The style packs three independent fields. For example, 292 is 256 + 32 + 4: a question icon,
    // Yes/No buttons, and the second one as default.
    switch (style & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QList<std::pair<QMessageBox::StandardButton, int>> buttons;
    switch (style & 15) {
    case 1:
        buttons = {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
        break;
    case 4:
        buttons = {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
        break;
    // Button sets other than 1 and 4 get a lone OK, so the list is never empty and the indexing
    // and back() below stay valid.
    default:
        buttons = {{QMessageBox::Ok, 1}};
        break;
    }
    for (const auto& b : buttons)
        box.addButton(b.first);
    const int def = (style & 0x300) == 0x100 && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].first);
    // Escape or closing the window counts as the last button, giving 2 for OK/Cancel and 7 for
    // Yes/No.
    if (buttons.size() > 1)
        box.setEscapeButton(buttons.back().first);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : buttons)
        if (b.first == pressed)
            return b.second;
    return buttons.back().second;
}
} // namespace

void setMsgBoxHandler(MsgBoxHandler h)
{
    handler() = std::move(h);
}

void traceMessageBox(const QString& text, int style, const QString& title)
{
    // A tab inside a field would shift the fields after it.
    auto field = [](QString s) { return s.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    trace(QStringLiteral("msgbox"), field(text) + QLatin1Char('\t') + QString::number(style) +
                                        QLatin1Char('\t') + field(title));
}

void traceAnswer(int code)
{
    trace(QStringLiteral("answer"), QString::number(code));
}

int MsgBox(const QString& text, int style, const QString& title)
{
    // Traced before the box blocks, so the request is on record while the answer is still pending.
    traceMessageBox(text, style, title);
    const int code =
        handler() ? handler()(text, style, title) : showStandardBox(text, style, title);
    traceAnswer(code);
    return code;
}

} // namespace platform
