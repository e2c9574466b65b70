// The notice shown while a job is laid out and sent to the printer: a small
// panel without a caption, centred on the screen, above every other window.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

class frmPrintMsg : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmPrintMsg";
    frmPrintMsg();

    platform::Label* lblMessage;

    // The window in twips.
    static constexpr int kWidth = 4380;
    static constexpr int kHeight = 1020;

protected:
    void Form_Load() override;
};
