// The road of the main window's search button once the click sound has
// played and a playing video has been paused: the search dialog, then the
// storyboard of the topic chosen, whose words found are marked in the
// topic pane; a search that ends without a topic resumes the video and
// moves nothing. And the reader's search history, which the main window
// loads when it opens and stores when it closes.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class MVPanes;

namespace platform {
class HypertextControl;
}

// Runs the dialog through the panes. A chosen topic is shown in mvSearch
// (the hidden look-up control); its context string, without surrounding
// blanks, is the key of the storyboard jumpTo goes to. Returns the topic
// number chosen, or -1 (then resumeVideo has run and nothing else).
int32_t SearchFromButton(MVPanes& panes, platform::HypertextControl& mvSearch,
                         const std::function<void(const QString&)>& jumpTo,
                         const std::function<void()>& resumeVideo);

// The signed-in user's history: varnelle.ini, the user's section, key
// "Search".
bool LoadUserSearchHistory(MVPanes& panes);
bool SaveUserSearchHistory(MVPanes& panes);
