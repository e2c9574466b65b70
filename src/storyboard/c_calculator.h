// The calculator of a storyboard: one sheet of the user's data workbook
// (or the chart), placed at a point of the main window.
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>
#include <cstdint>

class MainWindowView;

class CCalculator
{
public:
    explicit CCalculator(MainWindowView& view) : m_view(&view) {}

    bool bIsValid = false;
    int32_t lngIndex = 0; // number of the calculator sheet
    int16_t intLeft = 0;
    int16_t intTop = 0;
    int16_t intWidth = 0;
    int16_t intHeight = 0;

    void setId(const QString& id) { m_id.let(id); }
    const QString& id() const { return m_id.get(); }

    void HideMe();
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
