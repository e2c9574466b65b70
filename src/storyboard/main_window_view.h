// What the storyboard model needs of the main window: its public show and
// hide methods, LoadData, and the few controls that navigation reads and
// sets. The main window implements it; tests put a recording double in its
// place. Every ShowMe and HideMe of the model ends in one of these calls.
#pragma once

#include <QString>

// Controls of the main window whose visibility the model reads or sets.
enum class MainControl {
    imgRight, // Next arrow
    imgLeft,  // Back arrow
    imgTab0,  // the four section tabs
    imgTab1,
    imgTab2,
    imgTab3,
    imgBookmark,  // return to the storyboard left for the contents or glossary
    mvPaneMaster, // the storyboard's topic pane
    ssObject,     // the calculator's sheet
    chart69,      // the calculator's chart
};

inline MainControl imgTab(int index)
{
    return static_cast<MainControl>(static_cast<int>(MainControl::imgTab0) + index);
}

// Whether the screen shows something the print button prints: the topic
// pane, the calculator's sheet or its chart. The button's state and its
// faces both follow this one rule. View is any window with
// ControlVisible(MainControl).
template <typename View> bool SomethingToPrint(const View& view)
{
    return view.ControlVisible(MainControl::mvPaneMaster) ||
           view.ControlVisible(MainControl::ssObject) || view.ControlVisible(MainControl::chart69);
}

class CStoryboard;

class MainWindowView
{
public:
    virtual ~MainWindowView() = default;

    // A storyboard is about to show its elements (before its topic): the
    // window may choose how to show the screen as a whole.
    virtual void BeginStoryboard(const CStoryboard&) {}

    // The window is on screen.
    virtual bool Visible() const = 0;

    // Replaces the storyboard model by the storyboards of one module of the
    // element layout table; may change strModule (an unknown module becomes
    // "m0").
    virtual void LoadData(QString& strModule) = 0;

    // Show and hide methods (positions in pixels of the client area).
    virtual void ShowTopic(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight,
                           const QString& strTitle) = 0;
    virtual void ShowDetailsTopic(const QString& strName, int iLeft, int iTop, int iWidth,
                                  int iHeight) = 0;
    virtual void ShowGraphic(int iIndex, const QString& strName, int iLeft, int iTop, int iWidth,
                             int iHeight) = 0;
    virtual void ShowVideo(const QString& strName, int iLeft, int iTop, int iWidth,
                           int iHeight) = 0;
    virtual void ShowCalculator(const QString& strName, int iLeft, int iTop, int iWidth,
                                int iHeight) = 0;
    virtual void ShowTip(const QString& strName) = 0;
    virtual void ShowTipFromTOC(const QString& strName) = 0;
    virtual void ShowExample(const QString& strName) = 0;
    virtual void ShowSound(const QString& strName, int intDelay) = 0;
    virtual void HideTopic() = 0;
    virtual void HideDetailsTopic() = 0;
    virtual void HideGraphic() = 0;
    virtual void HideVideo() = 0;
    virtual void HideCalculator() = 0;
    virtual void HideSound() = 0;

    // The caption of the hidden label lblCurrentStoryboard: the key of the
    // storyboard on screen, and the only record of it.
    virtual QString lblCurrentStoryboard() const = 0;
    virtual void setLblCurrentStoryboard(const QString& key) = 0;

    virtual bool ControlVisible(MainControl control) const = 0;
    virtual void setControlVisible(MainControl control, bool visible) = 0;

    // The print button imgBtnBinder: enabled with its normal face, or
    // disabled with its disabled face.
    virtual void setBinderEnabled(bool enabled) = 0;

    // SelectTab of the tab strip ObjTabStrip: makes a section tab (0 to 3)
    // the selected one.
    virtual void SelectTab(int index) = 0;
};
