// What the calculator rules do outside the spreadsheet: the system beep of
// a refused entry, the program's message box, and the hourglass pointer
// around a long computation. The main window supplies the real ones; tests
// record them.
#pragma once

#include <QString>

class CalculatorEffects
{
public:
    virtual ~CalculatorEffects() = default;
    virtual void Beep() = 0;
    // The program's message box (ShowMessage): prompt, style number, title.
    virtual void ShowMessage(const QString& prompt, int style, const QString& title) = 0;
    // The hourglass pointer on (true) or the normal pointer back.
    virtual void SetHourglass(bool on) = 0;
};
