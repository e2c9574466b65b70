// The main window's four section tabs: which one is selected, the face each
// shows (selected, not selected, and either with the mouse over it), and
// the jump a tab click makes to a fixed storyboard of the current module.
#pragma once

#include <QString>

// What the tab strip needs of the main window. The window implements it
// beside MainWindowView; lblCurrentStoryboard() has the same signature in
// both, so one member serves the two.
class TabStripView
{
public:
    virtual ~TabStripView() = default;

    // imgTab(tab) shows tab picture number `picture` (1 to 16, see
    // controls/tab_art.h: art::TabFace(picture)).
    virtual void setTabPicture(int tab, int picture) = 0;
    // The caption of lblCurrentStoryboard: the key of the storyboard on
    // screen.
    virtual QString lblCurrentStoryboard() const = 0;
    // JumpTo of the window's colStoryboards.
    virtual void JumpToStoryboard(const QString& key) = 0;
};

class CTabStrip
{
public:
    // Tab 0 is the current tab. The strip sets no face until asked: the
    // window calls OnMouseMoveA() once to give the tabs their first faces.
    explicit CTabStrip(TabStripView& view);
    CTabStrip(const CTabStrip&) = delete;
    CTabStrip& operator=(const CTabStrip&) = delete;

    // Tab Index (0 to 3) was clicked: it becomes the selected tab, and the
    // window jumps to that tab's storyboard in the module of the storyboard
    // on screen, also when the tab was selected already. A storyboard key
    // outside modules 1 to 7 (where the window hides the tabs) jumps nowhere.
    void OnClick(int Index);
    // Tab Index becomes the selected one: the old one shows its
    // not-selected face, the new one its selected face. The same index
    // changes nothing.
    void SelectTab(int Index);
    // The mouse is over tab Index: every tab at rest, then that tab
    // highlighted (selected-highlighted when it is the current tab).
    void OnMouseMove(int Index);
    // Every tab shows its resting face.
    void OnMouseMoveA();
    // Kept for the slot order of the original strip; does nothing.
    void ShowInfo() {}

    int currentTab() const { return m_current; }

    // The storyboard a tab leads to in a module (1 to 7); empty outside the
    // table.
    static QString Target(int module, int tab);
    // Accessible name (the word on the face) and description of a tab.
    static QString TabName(int tab);
    static QString TabDescription(int tab);

    // Tab picture numbers: tab t in look k is 4 t + k.
    static constexpr int kSelected = 1;
    static constexpr int kNotSelected = 2;
    static constexpr int kHighlighted = 3;
    static constexpr int kSelectedHighlighted = 4;
    static constexpr int picture(int tab, int look) { return 4 * tab + look; }

private:
    TabStripView& m_view;
    int m_current = 0;
};
