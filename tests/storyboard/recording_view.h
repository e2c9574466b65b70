// A stand-in for the main window that writes down every call the storyboard
// model makes of it, one line per call ("ShowGraphic(1,a.bmp,1,2,0,0)"), and
// keeps the few control states the model reads back.
#pragma once

#include "storyboard/col_stbd.h"
#include "storyboard/main_window_view.h"

#include <QStringList>
#include <functional>
#include <map>

// The model is a member and is given this object as its window, so a test works on colStoryboards
// and then looks at what came back through the overrides. Apart from the reads and
// setLblCurrentStoryboard(), each override adds a line to calls, and some also update the states
// below.
struct RecordingView : MainWindowView
{
    QStringList calls;
    bool visible = true;
    QString current; // lblCurrentStoryboard
    // The read goes through at(), which throws for a control that is not listed, so a control the
    // model newly asks about needs an entry here.
    std::map<MainControl, bool> controls{
        {MainControl::imgRight, true},     {MainControl::imgLeft, true},
        {MainControl::imgTab0, true},      {MainControl::imgTab1, true},
        {MainControl::imgTab2, true},      {MainControl::imgTab3, true},
        {MainControl::imgBookmark, false}, {MainControl::mvPaneMaster, false},
        {MainControl::ssObject, false},    {MainControl::chart69, false}};
    int binder = -1; // -1 never set, else the last enabled state
    // Fills the model for LoadData; nothing is loaded without it.
    std::function<void(QString& strModule)> onLoadData;
    // Declared after the members above, so they are already constructed when the model is given
    // this view.
    colStbd colStoryboards{*this};

    bool Visible() const override { return visible; }
    void LoadData(QString& strModule) override
    {
        // Written before the callback, which gets the name by reference and may change it.
        calls << QStringLiteral("LoadData(%1)").arg(strModule);
        if (onLoadData)
            onLoadData(strModule);
    }
    void ShowTopic(const QString& n, int l, int t, int w, int h, const QString& title) override
    {
        record("ShowTopic", {n, num(l), num(t), num(w), num(h), title});
        // A topic placed at 0,0 counts as not shown; one at 0,46 does.
        controls[MainControl::mvPaneMaster] = !(l == 0 && t == 0);
    }
    void ShowDetailsTopic(const QString& n, int l, int t, int w, int h) override
    {
        record("ShowDetailsTopic", {n, num(l), num(t), num(w), num(h)});
    }
    void ShowGraphic(int i, const QString& n, int l, int t, int w, int h) override
    {
        record("ShowGraphic", {num(i), n, num(l), num(t), num(w), num(h)});
    }
    void ShowVideo(const QString& n, int l, int t, int w, int h) override
    {
        record("ShowVideo", {n, num(l), num(t), num(w), num(h)});
    }
    void ShowCalculator(const QString& n, int l, int t, int w, int h) override
    {
        record("ShowCalculator", {n, num(l), num(t), num(w), num(h)});
        // Calculator "69" is the chart and has a control of its own. Showing one does not hide the
        // other; HideCalculator() clears both.
        controls[n == QLatin1String("69") ? MainControl::chart69 : MainControl::ssObject] = true;
    }
    void ShowTip(const QString& n) override { record("ShowTip", {n}); }
    void ShowTipFromTOC(const QString& n) override { record("ShowTipFromTOC", {n}); }
    void ShowExample(const QString& n) override { record("ShowExample", {n}); }
    void ShowSound(const QString& n, int delay) override { record("ShowSound", {n, num(delay)}); }
    void HideTopic() override
    {
        record("HideTopic", {});
        controls[MainControl::mvPaneMaster] = false;
    }
    void HideDetailsTopic() override { record("HideDetailsTopic", {}); }
    void HideGraphic() override { record("HideGraphic", {}); }
    void HideVideo() override { record("HideVideo", {}); }
    void HideCalculator() override
    {
        record("HideCalculator", {});
        controls[MainControl::ssObject] = controls[MainControl::chart69] = false;
    }
    void HideSound() override { record("HideSound", {}); }
    QString lblCurrentStoryboard() const override { return current; }
    // Leaves no line in calls, so a test has to look at current.
    void setLblCurrentStoryboard(const QString& key) override { current = key; }
    bool ControlVisible(MainControl c) const override { return controls.at(c); }
    void setControlVisible(MainControl c, bool v) override
    {
        // The control is written as its enum value, so the text depends on the order of
        // MainControl.
        record("setControlVisible", {num(static_cast<int>(c)), v ? "1" : "0"});
        controls[c] = v;
    }
    void setBinderEnabled(bool enabled) override
    {
        record("setBinderEnabled", {enabled ? "1" : "0"});
        binder = enabled ? 1 : 0;
    }
    void SelectTab(int index) override { record("SelectTab", {num(index)}); }

    // The calls since the last take, and a fresh start.
    QStringList take()
    {
        QStringList out = calls;
        calls.clear();
        return out;
    }
    // Only the calls whose name starts with prefix.
    QStringList named(const QString& prefix) const
    {
        // The list is left as it is, unlike with take(). The prefix "ShowTip" also finds
        // "ShowTipFromTOC(...)"; "ShowTip(" does not.
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
    bool navigationShown() const
    {
        // Tabs 1 and 2 are not looked at here, while navigationHidden() wants them hidden too. The
        // two are therefore not opposites, and both are false when only some controls are visible.
        return controls.at(MainControl::imgRight) && controls.at(MainControl::imgLeft) &&
               controls.at(MainControl::imgTab0) && controls.at(MainControl::imgTab3);
    }
    bool navigationHidden() const
    {
        return !controls.at(MainControl::imgRight) && !controls.at(MainControl::imgLeft) &&
               !controls.at(MainControl::imgTab0) && !controls.at(MainControl::imgTab1) &&
               !controls.at(MainControl::imgTab2) && !controls.at(MainControl::imgTab3);
    }

private:
    static QString num(int v) { return QString::number(v); }
    void record(const char* name, const QStringList& args)
    {
        // Arguments are joined without quoting, so a comma in a title looks like one more
        // argument. A call without arguments gives "HideTopic()".
        calls << QLatin1String(name) + u'(' + args.join(u',') + u')';
    }
};
