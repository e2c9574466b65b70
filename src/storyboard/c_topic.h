// The hypertext topic of a storyboard: its context string (the storyboard
// key), title, section tab and the rectangle of the Master pane.
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>
#include <cstdint>

class MainWindowView;

class CTopic
{
public:
    explicit CTopic(MainWindowView& view) : m_view(&view) {}

    QString strTitle;
    int16_t intSection = 0; // tab index 0 to 3
    int16_t intLeft = 0;
    int16_t intTop = 0;
    int16_t intWidth = 0;
    int16_t intHeight = 0;

    const QString& id() const { return m_id.get(); }
    void setId(const QString& id) { m_id.let(id); }

    void HideMe();
    // Shown whatever has been filled in: a topic has no validity flag.
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
