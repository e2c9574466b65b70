/*
 * Shows a valid picture through the main window; the hide request names no picture place.
 */
#include "storyboard/c_graphic.h"

#include "storyboard/main_window_view.h"

void CGraphic::HideMe()
{
    m_view->HideGraphic();
}

void CGraphic::ShowMe()
{
    if (!bIsValid)
        return;
    m_view->ShowGraphic(intIndex, strName, intLeft, intTop, intWidth, intHeight);
}
