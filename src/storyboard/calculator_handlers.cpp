/*
 * Connects the spreadsheet's notifications to the calculator rules. The handlers hold no figures
 * of their own: they read the active sheet and hand it, with the effects object, to the rule
 * functions. The key and edit handlers answer through their pointer arguments, where a key code of
 * 0 swallows the key and a set cancel flag refuses the entry.
 */
#include "storyboard/calculator_handlers.h"

#include "platform/spreadsheet.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/calculator_rules.h"

CalculatorHandlers::CalculatorHandlers(platform::Spreadsheet& ss, CalculatorEffects& effects,
                                       QObject* parent)
    : QObject(parent), m_ss(ss), m_fx(effects)
{
    connect(&ss, &platform::Spreadsheet::keyDown, this, &CalculatorHandlers::ssObject_KeyDown);
    connect(&ss, &platform::Spreadsheet::editEnded, this, &CalculatorHandlers::ssObject_EditEnd);
    connect(&ss, &platform::Spreadsheet::selectionChanged, this,
            &CalculatorHandlers::ssObject_SelChange);
    connect(&ss, &platform::Spreadsheet::checkBoxChanged, this,
            &CalculatorHandlers::ssObject_CheckBoxChange);
    connect(&ss, &platform::Spreadsheet::sheetChanged, this,
            &CalculatorHandlers::ssObject_SheetChanged);
}

int CalculatorHandlers::KeyDown(int keyCode)
{
    switch (keyCode) {
    case 113: // F2
    case 120: // F9
        return 0;
    case 46: // Delete
        // A locked cell (a label or a result) is not the user's to clear.
        if (!m_ss.isLocked(m_ss.activeRow(), m_ss.activeColumn())) {
            m_ss.clearRange(m_ss.activeRow(), m_ss.activeColumn(), m_ss.activeRow(),
                            m_ss.activeColumn());
            // The results must follow the cleared input. On the mortgage sheet, for example, an
            // emptied input also clears that column's results.
            calculator::sheetChanged(m_ss, m_fx);
        }
        return 0;
    default:
        return keyCode;
    }
}

void CalculatorHandlers::ssObject_KeyDown(int* keyCode, int)
{
    *keyCode = KeyDown(*keyCode);
}

void CalculatorHandlers::ssObject_EditEnd(QString* editText, bool* cancel)
{
    // The rule may rewrite the text in place, so the spreadsheet can receive a different entry
    // from the one typed.
    if (!calculator::applyEntryRule(m_ss.activeCellNumberFormat(), *editText)) {
        m_fx.Beep();
        *cancel = true;
    }
}

void CalculatorHandlers::ssObject_SelChange()
{
    calculator::clampSelection(m_ss);
}

void CalculatorHandlers::ssObject_CheckBoxChange(int id, int)
{
    // The check box rule reads and writes fixed cells of the goals sheet, so it must not run on
    // another sheet.
    if (m_ss.sheet() == calculator::kGoalsSheet)
        calculator::goalsCheckBoxChanged(m_ss, id, m_fx);
}

void CalculatorHandlers::ssObject_SheetChanged(int)
{
    calculator::sheetChanged(m_ss, m_fx);
}
