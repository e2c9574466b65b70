// The sound of a storyboard: a wave file of the Audio folder played when
// the storyboard is shown.
#pragma once

#include "storyboard/write_once_id.h"

#include <QString>

class MainWindowView;

class CSound
{
public:
    explicit CSound(MainWindowView& view) : m_view(&view) {}

    bool bIsValid = false;
    QString strName;

    void setId(const QString& id) { m_id.let(id); }
    const QString& id() const { return m_id.get(); }
    void HideMe();
    void ShowMe();

private:
    MainWindowView* m_view;
    WriteOnceId m_id;
};
