#include "storyboard/col_stbd.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/sounds.h"
#include "controls/c_tab_strip.h"
#include "platform/trace.h"
#include "storyboard/main_window_view.h"

#include <QCoreApplication>

colStbd::colStbd(MainWindowView& view) : m_view(&view), m_storyboards(view) {}

bool colStbd::JumpTo(const QString& Index)
{
    ++m_jumping;
    const bool shown = jump(Index);
    if (--m_jumping == 0 && !m_afterJump.empty()) {
        // The actions may jump again, or end the window that owns this.
        std::vector<std::function<void()>> actions;
        actions.swap(m_afterJump);
        for (const auto& action : actions)
            action();
    }
    return shown;
}

void colStbd::AfterJump(std::function<void()> action)
{
    if (m_jumping > 0)
        m_afterJump.push_back(std::move(action));
    else
        action();
}

bool colStbd::jump(const QString& Index)
{
    // The contents, the glossary and the tips index stand outside the
    // reading order: no arrows, no tabs, and the background music instead.
    ShowNavigation(Index != QLatin1String("m0_sb000") && Index != QLatin1String("m8_sb100") &&
                   Index != QLatin1String("m10_sb100"));
    if (Index == QLatin1String("Begin"))
        return true;
    if (Index == QLatin1String("End")) {
        app::ShowMessage(QCoreApplication::translate(
                             "colStbd",
                             "This completes Estate Planning, which is the final section in "
                             "Varnelle."),
                         0 + 64, QStringLiteral("Varnelle"));
        return true;
    }
    ShowTabs(Index);
    const QString current = m_view->lblCurrentStoryboard();
    if (auto shown = m_storyboards.Item(current))
        shown->HideMe();
    if (Index.left(2) != current.left(2)) {
        QString module = Index.left(2);
        m_view->LoadData(module);
    }
    m_view->setLblCurrentStoryboard(Index);
    auto next = m_storyboards.Item(Index);
    if (!next)
        return false;
    // The storyboard shown, which is the first of the module when the key
    // names none.
    platform::trace(QStringLiteral("jump"), next->id());
    next->ShowMe();
    return true;
}

void colStbd::ShowDetailsTopic(const QString& strName)
{
    if (auto storyboard = m_storyboards.Item(strName))
        storyboard->ShowDetailsPane();
}

void colStbd::ShowTabs(const QString& key)
{
    // The tabs lead to the sections of modules 1 to 7. A storyboard of
    // another module reached with the arrows showing (a glossary entry
    // found by a search) has no sections: no tabs.
    if (!m_view->ControlVisible(MainControl::imgRight))
        return;
    const int module = key.size() >= 2 && key[1].isDigit() ? key[1].digitValue() : -1;
    const bool sections = !CTabStrip::Target(module, 0).isEmpty();
    for (int tab = 0; tab < 4; ++tab)
        if (m_view->ControlVisible(imgTab(tab)) != sections)
            m_view->setControlVisible(imgTab(tab), sections);
}

void colStbd::ShowNavigation(bool bShow)
{
    static constexpr MainControl arrowsAndTabs[] = {MainControl::imgRight, MainControl::imgLeft,
                                                    MainControl::imgTab0,  MainControl::imgTab1,
                                                    MainControl::imgTab2,  MainControl::imgTab3};
    // The right arrow stands for all six controls, so they must be switched together. The sound
    // calls below do not depend on it and run on every jump while sounds are on.
    const bool shown = m_view->ControlVisible(MainControl::imgRight);
    if (bShow) {
        if (!shown) {
            for (MainControl c : arrowsAndTabs)
                m_view->setControlVisible(c, true);
            m_view->setControlVisible(MainControl::imgBookmark, false);
        }
        if (app::bPlaySounds)
            app::StopBackgroundSound();
    } else {
        if (shown)
            for (MainControl c : arrowsAndTabs)
                m_view->setControlVisible(c, false);
        if (app::bPlaySounds)
            app::PlayBackgroundSound(app::strHomePath + QStringLiteral("\\Audio\\short.wav"));
    }
}
