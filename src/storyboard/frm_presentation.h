// The demonstration window. This first form only receives the hand-over
// from the splash window; the demonstration itself fills it.
#pragma once

#include "platform/forms.h"

class frmPresentation : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmPresentation";
    frmPresentation();

    // The automatic demonstration (with a wave device).
    void RunWholePres();
    // The step-by-step demonstration (without one).
    void DoUserInteraction();
};
