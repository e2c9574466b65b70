#include "controls/c_tab_strip.h"

#include "controls/tab_art.h"

#include <QCoreApplication>
#include <array>

namespace {

constexpr int kTabs = 4;

bool validTab(int tab)
{
    return tab >= 0 && tab < kTabs;
}

// The storyboard each tab leads to, by module 1 to 7.
constexpr std::array<std::array<const char*, kTabs>, 7> kTargets = {{
    {"m1_sb100", "m1_sb185", "m1_sb370", "m1_sb430"},
    {"m2_sb20", "m2_sb186", "m2_sb330", "m2_sb350"},
    {"m3_sb20", "m3_sb45", "m3_sb450", "m3_sb480"},
    {"m4_sb20", "m4_sb135", "m4_sb480", "m4_sb500"},
    {"m5_sb20", "m5_sb55", "m5_sb460", "m5_sb500"},
    {"m6_sb20", "m6_sb75", "m6_sb520", "m6_sb565"},
    {"m7_sb20", "m7_sb108", "m7_sb250", "m7_sb290"},
}};

} // namespace

CTabStrip::CTabStrip(TabStripView& view) : m_view(view) {}

QString CTabStrip::Target(int module, int tab)
{
    if (module < 1 || module > int(kTargets.size()) || !validTab(tab))
        return {};
    return QString::fromLatin1(kTargets[size_t(module - 1)][size_t(tab)]);
}

QString CTabStrip::TabName(int tab)
{
    return art::TabCaption(tab);
}

QString CTabStrip::TabDescription(int tab)
{
    static const std::array<const char*, kTabs> descriptions = {
        QT_TRANSLATE_NOOP("CTabStrip", "Go to the basics of this module"),
        QT_TRANSLATE_NOOP("CTabStrip", "Go to the details of this module"),
        QT_TRANSLATE_NOOP("CTabStrip", "Go to the strategies of this module"),
        QT_TRANSLATE_NOOP("CTabStrip", "Go to monitoring your plan in this module"),
    };
    return validTab(tab) ? QCoreApplication::translate("CTabStrip", descriptions[size_t(tab)])
                         : QString();
}

void CTabStrip::SelectTab(int Index)
{
    if (!validTab(Index) || Index == m_current)
        return;
    m_view.setTabPicture(m_current, picture(m_current, kNotSelected));
    m_current = Index;
    m_view.setTabPicture(m_current, picture(m_current, kSelected));
}

void CTabStrip::OnMouseMoveA()
{
    for (int t = 0; t < kTabs; ++t)
        m_view.setTabPicture(t, picture(t, t == m_current ? kSelected : kNotSelected));
}

void CTabStrip::OnMouseMove(int Index)
{
    if (!validTab(Index))
        return;
    OnMouseMoveA();
    m_view.setTabPicture(Index,
                         picture(Index, Index == m_current ? kSelectedHighlighted : kHighlighted));
}

void CTabStrip::OnClick(int Index)
{
    if (!validTab(Index))
        return;
    SelectTab(Index);
    // The module is the digit after the "m" of the key on screen: m3_sb45
    // is module 3.
    const QString key = m_view.lblCurrentStoryboard();
    const int module = key.size() >= 2 && key[1].isDigit() ? key[1].digitValue() : -1;
    const QString target = Target(module, Index);
    if (!target.isEmpty())
        m_view.JumpToStoryboard(target);
}
