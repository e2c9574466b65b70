#include "users/frm_first_save.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"

#include <QKeyEvent>

QString frmFirstSave::PromptText()
{
    return tr("Varnelle saves the information that you enter for use in later sessions. To "
              "keep this information confidential, you can choose to keep it on a floppy disk, "
              "or not to save it at all.");
}

frmFirstSave::frmFirstSave() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::Sizable);
    setCaption(tr("File Save Options"));
    setClientSize(5040, 3675);

    lblPrompt = new platform::Label(this);
    users::styleDialogText(*lblPrompt, 9.75, false);
    lblPrompt->Move(285, 120, 4485, 240);
    lblPrompt->setWordWrapAutoSize(true);

    m_choice = new users::SaveModeChoice(this, 1170, {1695, 2070, 2475}, 1650, {1740, 2115, 2520});

    const QString captions[] = {tr("OK"), tr("Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new users::DialogPicture(this);
        b->Move(i == 0 ? 600 : 3000, 3000, 1395, 600);
        b->setFaces(art::ButtonFace(captions[i], false), art::ButtonFace(captions[i], true));
        platform::setAccessibleButton(
            *b, captions[i], i == 0 ? tr("Keep the figures as chosen") : tr("Leave Varnelle"));
        connect(b, &platform::PictureBox::Click, this, [this, i] { ExitDialog(i + 1); });
        picButton[size_t(i)] = b;
    }
    platform::setAccessibleWindow(*this, true);
    setTabOrder(m_choice->picSaveMode[2], m_choice->picSaveMode[0]);
    setTabOrder(m_choice->picSaveMode[0], m_choice->picSaveMode[1]);
    setTabOrder(m_choice->picSaveMode[1], picButton[0]);
    setTabOrder(picButton[0], picButton[1]);
}

void frmFirstSave::Form_Load()
{
    setPicture(art::BigBlue(size()));
    app::CentreWindow(*this);
    lblPrompt->setCaption(PromptText());
    setSaveMode(0);
}

void frmFirstSave::Form_Unload(int&)
{
    clearPicture();
}

void frmFirstSave::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The window can be resized: its texture always fills it.
    if (IsLoaded())
        setPicture(art::BigBlue(size()));
}

void frmFirstSave::ExitDialog(int nAction)
{
    Action = nAction;
    Hide();
}

void frmFirstSave::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat() && e->key() == Qt::Key_Escape)
        ExitDialog(2);
    else
        Form::keyReleaseEvent(e);
}
