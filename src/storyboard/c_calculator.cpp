/*
 * Passes the calculator's sheet number and rectangle to the main window, showing only a valid
 * calculator.
 */
#include "storyboard/c_calculator.h"

#include "storyboard/main_window_view.h"

void CCalculator::HideMe()
{
    m_view->HideCalculator();
}

void CCalculator::ShowMe()
{
    if (!bIsValid)
        return;
    m_view->ShowCalculator(QString::number(lngIndex), intLeft, intTop, intWidth, intHeight);
}
