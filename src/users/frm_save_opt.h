// The options window of the guide: where the figures are kept (with Save
// Now), whether tips show and whether video and music play.
#pragma once

#include "app/language.h"
#include "platform/forms.h"
#include "users/dialog_parts.h"
#include "users/save_mode_choice.h"

#include <array>
#include <functional>

class QFrame;

class frmSaveOpt : public platform::Form
{
    Q_OBJECT
public:
    static constexpr const char* kName = "frmSaveOpt";
    // The client area's height in twips, the language's row included.
    static constexpr int kHeight = 5190;
    frmSaveOpt();

    int Action = 0;
    int SaveMode() const { return m_modes->SaveMode(); }
    void setSaveMode(int mode) { m_modes->setSaveMode(mode); }
    bool ShowTips() const { return m_tips->Value(); }
    void setShowTips(bool on) { m_tips->setValue(on); }
    bool PlaySounds() const { return m_sounds->Value(); }
    void setPlaySounds(bool on) { m_sounds->setValue(on); }
    app::Language Language() const
    {
        return m_language->Value() ? app::Language::English : app::Language::French;
    }
    void setLanguage(app::Language language)
    {
        m_language->setValue(language == app::Language::English);
    }
    void ExitDialog(int nAction);

    // What Save Now does with the mode chosen in the window.
    std::function<void(int mode)> onSaveNow;

    platform::Label* lblSaveCaption;
    platform::Label* lblPrompt;
    users::SaveModeChoice* m_modes;
    users::DialogPicture* imgSave;
    QFrame* Line1;
    platform::Label* lblTipsCaption;
    users::SwitchChoice* m_tips;
    QFrame* Line2;
    platform::Label* lblSoundCaption;
    users::SwitchChoice* m_sounds;
    QFrame* Line3;
    platform::Label* lblLanguageCaption;
    users::SwitchChoice* m_language;
    std::array<users::DialogPicture*, 2> picButton;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The frame's close button is Cancel.
    void Form_CloseButton() override { ExitDialog(2); }

private:
    void imgSave_Click();
};
