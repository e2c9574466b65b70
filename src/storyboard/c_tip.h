// The tip of a storyboard: a tip card bitmap shown in the modal tip window
// when tips are on. Hiding it does nothing: the tip window closes itself.
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>

class MainWindowView;

class CTip
{
public:
    explicit CTip(MainWindowView& view) : m_view(&view) {}

    bool bIsValid = false;
    QString strTitle;
    QString strName;

    void HideMe() {}
    void setId(const QString& id) { m_id.let(id); }
    const QString& id() const { return m_id.get(); }
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
