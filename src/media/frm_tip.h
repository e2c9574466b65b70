// The tip window: a borderless card laid over the main window, shown
// modally until the viewer puts it away. A click on the card unloads the
// window, so that the next tip is placed afresh; a key, or a click beside
// the card, only hides it, and the next tip appears at the same place.
#pragma once

#include "platform/forms.h"
#include "platform/media_controls.h"

class frmTip : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmTip";
    // The card's place from the main window's top left corner, in pixels.
    static constexpr int kOffsetX = 150;
    static constexpr int kOffsetY = 100;

    frmTip();

    // The card; it fills the window.
    platform::ImageEffectControl* imgTip;

    void imgTip_Click();
    void Form_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
