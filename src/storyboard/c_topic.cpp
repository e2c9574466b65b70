/*
 * Shows the topic in the main window, then selects its section's tab.
 */
#include "storyboard/c_topic.h"

#include "storyboard/main_window_view.h"

void CTopic::HideMe()
{
    m_view->HideTopic();
}

void CTopic::ShowMe()
{
    m_view->ShowTopic(id(), intLeft, intTop, intWidth, intHeight, strTitle);
    m_view->SelectTab(intSection);
}
