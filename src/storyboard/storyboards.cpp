#include "storyboard/storyboards.h"

std::shared_ptr<CStoryboard> Storyboards::Add(const QString& strCurr, const QString& strPrev,
                                              const QString& strNext)
{
    auto storyboard = std::make_shared<CStoryboard>(*m_view);
    storyboard->setId(strCurr);
    storyboard->strPreviousStoryboard = strPrev;
    storyboard->strNextStoryboard = strNext;
    if (!m_items.Add(storyboard, storyboard->id()))
        return nullptr;
    return storyboard;
}

bool Storyboards::Delete(qsizetype position)
{
    return m_items.Remove(position);
}

bool Storyboards::Delete(const QString& key)
{
    return m_items.Remove(key);
}

std::shared_ptr<CStoryboard> Storyboards::Item(qsizetype position) const
{
    if (auto storyboard = m_items.Item(position))
        return storyboard;
    return m_items.Item(1);
}

std::shared_ptr<CStoryboard> Storyboards::Item(const QString& key) const
{
    if (auto storyboard = m_items.Item(key))
        return storyboard;
    return m_items.Item(1);
}
