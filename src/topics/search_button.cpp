#include "topics/search_button.h"

#include "app/globals.h"
#include "platform/hypertext.h"
#include "topics/mv_panes.h"

namespace {

QString withoutBlanks(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == u' ')
        ++first;
    while (last > first && s.at(last - 1) == u' ')
        --last;
    return s.mid(first, last - first);
}

const QString kIniFile = QStringLiteral("varnelle.ini");
const QString kHistoryKey = QStringLiteral("Search");

} // namespace

int32_t SearchFromButton(MVPanes& panes, platform::HypertextControl& mvSearch,
                         const std::function<void(const QString&)>& jumpTo,
                         const std::function<void()>& resumeVideo)
{
    const int32_t r = panes.ShowSearchDialog();
    if (r == -1) {
        if (resumeVideo)
            resumeVideo();
        return r;
    }
    mvSearch.setTopicNumber(r);
    const QString key = withoutBlanks(mvSearch.contextString());
    // The control that ran the search shows the chosen topic next, as the
    // storyboard's topic: the words found are marked there until the
    // reader moves on.
    if (panes.pmvSearch)
        panes.pmvSearch->markQueryWordsIn(r);
    if (jumpTo)
        jumpTo(key);
    return r;
}

bool LoadUserSearchHistory(MVPanes& panes)
{
    return panes.LoadSearchHistory(kIniFile, app::strUserName, kHistoryKey);
}

bool SaveUserSearchHistory(MVPanes& panes)
{
    return panes.SaveSearchHistory(kIniFile, app::strUserName, kHistoryKey);
}
