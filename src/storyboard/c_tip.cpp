/*
 * Shows the tip's bitmap by name, provided the tip is valid.
 */
#include "storyboard/c_tip.h"

#include "storyboard/main_window_view.h"

void CTip::ShowMe()
{
    if (!bIsValid)
        return;
    m_view->ShowTip(strName);
}
