/*
 * Passes a valid video's name and rectangle to the main window.
 */
#include "storyboard/c_video.h"

#include "storyboard/main_window_view.h"

void CVideo::HideMe()
{
    m_view->HideVideo();
}

void CVideo::ShowMe()
{
    if (!bIsValid)
        return;
    m_view->ShowVideo(strName, intLeft, intTop, intWidth, intHeight);
}
