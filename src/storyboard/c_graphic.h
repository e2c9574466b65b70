// One picture of a storyboard: a bitmap of the Images folder shown in the
// main window's picture place intIndex.
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>
#include <cstdint>

class MainWindowView;

class CGraphic
{
public:
    explicit CGraphic(MainWindowView& view) : m_view(&view) {}

    bool bIsValid = false;
    int16_t intIndex = 0; // picture place, in the order pictures were added
    QString strName;
    int16_t intLeft = 0;
    int16_t intTop = 0;
    int16_t intWidth = 0; // 0 with intHeight 0: the bitmap's own size
    int16_t intHeight = 0;

    void setId(const QString& id) { m_id.let(id); }
    const QString& id() const { return m_id.get(); }

    void HideMe();
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
