// The disclaimer the demonstration shows, modally, before the program ends:
// a picture that carries the text and an OK button.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QPixmap>
#include <array>

class frmDisclaimer : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmDisclaimer";
    frmDisclaimer();

    platform::PictureBox* imgOK;
    // Faces of imgOK: 0 pressed, 1 normal.
    std::array<QPixmap, 2> Image1;

    void imgOK_Click();

protected:
    void Form_Load() override;
    // Enter, Space and Escape are the OK button.
    void keyPressEvent(QKeyEvent* e) override;
};
