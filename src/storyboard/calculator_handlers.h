// The main window's handlers of its spreadsheet control's notifications:
// each applies the calculator rules to the active sheet. The effects object
// gives the beep, the message box and the hourglass.
#pragma once

#include <QObject>

namespace platform {
class Spreadsheet;
}
class CalculatorEffects;

class CalculatorHandlers : public QObject
{
    Q_OBJECT
public:
    // Connects to ss; both outlive the handlers.
    CalculatorHandlers(platform::Spreadsheet& ss, CalculatorEffects& effects,
                       QObject* parent = nullptr);

    // The key-down rule: F2 (113) and F9 (120) are swallowed; Delete (46)
    // clears the active cell when the user may change it, runs the rules
    // that follow a change of the sheet, and is swallowed. Returns the key
    // code left (0 when swallowed).
    int KeyDown(int keyCode);

private:
    void ssObject_KeyDown(int* keyCode, int shift);
    void ssObject_EditEnd(QString* editText, bool* cancel);
    void ssObject_SelChange();
    void ssObject_CheckBoxChange(int id, int value);
    void ssObject_SheetChanged(int sheet);

    platform::Spreadsheet& m_ss;
    CalculatorEffects& m_fx;
};
