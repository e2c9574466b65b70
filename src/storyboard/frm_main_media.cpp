// The main window's media: the storyboard's video with its play/pause
// button and its still picture, the storyboard's sound, and the tip and
// example windows laid over the window.
#include "app/globals.h"
#include "media/frm_example.h"
#include "media/frm_tip.h"
#include "platform/accessibility.h"
#include "platform/dos.h"
#include "platform/picture_file.h"
#include "storyboard/frm_main.h"
#include "storyboard/frm_resources.h"

#include <QPointer>

namespace {

namespace cmd = platform::media_command;

} // namespace

void frmMain::connectMedia()
{
    platform::setMousePointer(*imgVideoButton, 99);
    platform::setAccessibleButton(*imgVideoButton, tr("Pause"),
                                  tr("Pause or play the video of this screen"));
    connect(imgVideoButton, &platform::ImageEffectControl::Click, this,
            &frmMain::imgVideoButton_Click);
    connect(vidAnimation, &platform::VideoControl::PlayEnded, this,
            &frmMain::vidAnimation_PlayEnded);
}

void frmMain::setVideoButtonFace(bool pause)
{
    const frmResources& res = platform::Forms::get<frmResources>();
    imgVideoButton->setPicture(pause ? res.imgVideoPause : res.imgVideoPlay);
    imgVideoButton->setAccessibleName(pause ? tr("Pause") : tr("Play"));
}

// ------------------------------------------------------------------ video

void frmMain::ShowVideo(const QString& strName, int iLeft, int iTop, int iWidth, int iHeight)
{
    const QRect place(iLeft, iTop, iWidth, iHeight);
    m_videoName = strName;
    m_videoPlace = place;
    if (app::bNetwork || !app::bPlaySounds) {
        showStill(strName, place);
        return;
    }
    bVideoEnded = false;
    bVideoPlaying = true;
    setVideoButtonFace(true);
    imgVideoButton->show();
    imgVideoButton->update();
    vidAnimation->setGeometry(place);
    vidAnimation->setFileName(screenFile(app::strHomePath + QStringLiteral("\\video\\") + strName));
    vidAnimation->setCommand(cmd::kOpen);
    if (vidAnimation->Error() > 0) {
        // The still stands in for the whole video, its button included.
        vidAnimation->hide();
        imgVideoButton->hide();
        bVideoPlaying = false;
        showStill(strName, place);
        return;
    }
    vidAnimation->show();
    platform::DoEvents();
    vidAnimation->setCommand(cmd::kPlay);
    platform::DoEvents();
}

// Counts on a three-letter extension: "clip.mpeg" would become "nlip.mbmp".
QString frmMain::StillName(const QString& strName)
{
    // The last three characters become "bmp", then the first one "n".
    QString still = strName.left(strName.size() - 3) + QStringLiteral("bmp");
    if (!still.isEmpty())
        still[0] = u'n';
    return still;
}

void frmMain::showStill(const QString& strName, const QRect& place)
{
    // A picture control that does not stretch: it takes the still's own
    // size; a still that cannot be read leaves the place empty.
    imgStill->setGeometry(place);
    const QPixmap still = platform::loadWholePicture(platform::dos::hostPath(
        screenFile(app::strHomePath + QStringLiteral("\\stills\\") + StillName(strName))));
    imgStill->setPicture(still);
    if (!still.isNull())
        imgStill->resize(still.deviceIndependentSize().toSize());
    imgStill->show();
}

void frmMain::HideVideo()
{
    // isHidden() tells whether the control itself was hidden, whereas isVisible() is also false
    // while the window is not shown; the video is thus stopped and closed in that case too.
    if (!vidAnimation->isHidden()) {
        vidAnimation->setCommand(cmd::kStop);
        vidAnimation->setCommand(cmd::kClose);
        vidAnimation->hide();
    }
    imgVideoButton->hide();
    if (!imgStill->isHidden()) {
        imgStill->hide();
        imgStill->setPicture(QPixmap());
    }
}

// Three states are told apart by two flags: playing is paused, ended is played again, and paused
// is resumed where it stopped.
void frmMain::imgVideoButton_Click()
{
    if (bVideoPlaying) {
        vidAnimation->setCommand(cmd::kPause);
        setVideoButtonFace(false);
        bVideoPlaying = false;
        return;
    }
    platform::DoEvents();
    if (bVideoEnded) {
        vidAnimation->setCommand(cmd::kPlay);
        bVideoEnded = false;
    } else {
        vidAnimation->setCommand(cmd::kResume);
    }
    platform::DoEvents();
    setVideoButtonFace(true);
    bVideoPlaying = true;
}

// The video control stays shown and open, so the next click can send play again without a new
// open.
void frmMain::vidAnimation_PlayEnded()
{
    bVideoEnded = true;
    bVideoPlaying = false;
    setVideoButtonFace(false);
}

// Does nothing for a hidden video, whatever bVideoPlaying still holds, since HideVideo leaves the
// flags as they are.
void frmMain::PauseVideo()
{
    if (vidAnimation->isHidden() || !bVideoPlaying)
        return;
    setVideoButtonFace(false);
    vidAnimation->setCommand(cmd::kPause);
    bVideoPlaying = false;
}

void frmMain::ResumeVideo()
{
    if (vidAnimation->isHidden())
        return;
    // Video and music were switched off meanwhile: the video gives way to
    // its still, as on a storyboard shown with sounds off.
    if (!app::bPlaySounds) {
        const QString name = m_videoName;
        const QRect place = m_videoPlace;
        HideVideo();
        bVideoPlaying = false;
        showStill(name, place);
        return;
    }
    // A video that has played to its end stays there, with its play face.
    if (bVideoEnded)
        return;
    platform::DoEvents();
    vidAnimation->setCommand(cmd::kResume);
    platform::DoEvents();
    setVideoButtonFace(true);
    bVideoPlaying = true;
}

// ------------------------------------------------------------------ sound

void frmMain::ShowSound(const QString& strName, int intDelay)
{
    (void)intDelay;
    if (!app::bPlaySounds)
        return;
    sndSound->setFileName(screenFile(app::strHomePath + QStringLiteral("\\Audio\\") + strName));
    sndSound->setCommand(cmd::kOpen);
    if (sndSound->Error() > 0)
        return;
    platform::DoEvents();
    sndSound->setCommand(cmd::kPlay);
    platform::DoEvents();
}

void frmMain::HideSound()
{
    // A sound started while sounds were on is released even when they have
    // been switched off since.
    if (!app::bPlaySounds && !sndSound->IsOpen())
        return;
    sndSound->setCommand(cmd::kStop);
    sndSound->setCommand(cmd::kClose);
}

// --------------------------------------------------------- tips, examples

bool frmMain::onScreen() const
{
    // Qt still counts a minimised window as visible, so both tests are needed.
    return isVisible() && !isMinimized();
}

void frmMain::ShowTip(const QString& strName)
{
    if (onScreen() && app::bShowTips && !m_showingAgain)
        showTipCard(screenFile(app::strHomePath + QStringLiteral("\\Images\\") + strName));
}

void frmMain::ShowTipFromTOC(const QString& strName)
{
    // The tips index opens each card in the language spoken where the home
    // has it.
    if (onScreen())
        showTipCard(app::LocalizedPath(app::strHomePath + QStringLiteral("\\Images\\") + strName));
}

void frmMain::showTipCard(const QString& path)
{
    // A card that cannot be read leaves the one the window holds.
    QPointer<frmTip> tip = &platform::Forms::get<frmTip>();
    if (tip->imgTip->setPicture(path)) {
        // A screen reader reads the card's words: "Tip: " and its title as
        // the card's name, the tip as its description.
        platform::setAccessibleWords(*tip->imgTip, path, tr("Tip: %1"));
        platform::setAccessibleWords(*tip, path, tr("Tip: %1"), false);
    }
    tip->Show(1);
    // A click on the Back or Next arrow put the card away; the arrow then
    // acts as clicked, once the storyboard under the card has been shown.
    QWidget* beside = tip ? tip->takeClickedBeside() : nullptr;
    if (beside != imgLeft && beside != imgRight)
        return;
    QPointer<platform::PictureBox> arrow = static_cast<platform::PictureBox*>(beside);
    colStoryboards->AfterJump([arrow] {
        if (!arrow || arrow->isHidden() || !arrow->isEnabled())
            return;
        emit arrow->MouseDown();
        emit arrow->MouseUp();
        emit arrow->Click();
    });
}

void frmMain::ShowExample(const QString& strName)
{
    frmExample& example = platform::Forms::get<frmExample>();
    // The example of a screen in the language spoken, where the home has it.
    const QString file =
        app::strHomePath + QStringLiteral("\\examples\\") + strName + QStringLiteral(".bmp");
    example.LoadPicture(m_screenLanguage == app::Language::English ? file
                                                                   : app::LocalizedPath(file));
    example.Show(1);
}
