// The video of a storyboard: a file of the video folder played at a
// rectangle of the main window (or its still picture instead).
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>
#include <cstdint>

class MainWindowView;

class CVideo
{
public:
    explicit CVideo(MainWindowView& view) : m_view(&view) {}

    bool bIsValid = false;
    QString strName;
    int16_t intLeft = 0;
    int16_t intTop = 0;
    int16_t intWidth = 0;
    int16_t intHeight = 0;

    void HideMe();
    void setId(const QString& id) { m_id.let(id); }
    const QString& id() const { return m_id.get(); }
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
