// The credits: one picture, with a small emblem that jumps to a new random
// place every three seconds and shows itself there with an effect.
#pragma once

#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/media_controls.h"
#include "users/dialog_parts.h"

class frmCredits : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmCredits";
    frmCredits();

    platform::Timer* Timer1;
    platform::ImageEffectControl* imgButton;
    users::DialogPicture* imgDone;

    void Timer1_Timer();
    void imgDone_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};
