/*
 * Passes the sound's name to the main window once it is valid.
 */
#include "storyboard/c_sound.h"

#include "storyboard/main_window_view.h"

void CSound::HideMe()
{
    m_view->HideSound();
}

void CSound::ShowMe()
{
    if (!bIsValid)
        return;
    m_view->ShowSound(strName, 1);
}
