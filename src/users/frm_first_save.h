// The first choice of a new user: where the figures are kept (the hard
// disk, a floppy disk, or nowhere).
#pragma once

#include "platform/forms.h"
#include "users/dialog_parts.h"
#include "users/save_mode_choice.h"

#include <array>

class frmFirstSave : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmFirstSave";
    frmFirstSave();

    int Action = 0;
    int SaveMode() const { return m_choice->SaveMode(); }
    void setSaveMode(int mode) { m_choice->setSaveMode(mode); }
    void ExitDialog(int nAction);

    platform::Label* lblPrompt;
    users::SaveModeChoice* m_choice;
    std::array<users::DialogPicture*, 2> picButton;

    // The prompt of both save-option windows.
    static QString PromptText();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
