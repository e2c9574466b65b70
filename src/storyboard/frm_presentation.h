// The demonstration window: 28 fixed segments of pictures, narrations and
// videos, played by themselves (with a wave device) or step by step with
// the Back and Next buttons, with Restart, an Exit through the disclaimer
// and a Guide button that leaves for the interactive guide.
#pragma once

#include "media/video_operations.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/mci_control.h"
#include "platform/media_controls.h"

#include <QPixmap>
#include <array>
#include <cstdint>
#include <functional>

class frmPresentation : public platform::Form
{
    Q_OBJECT
public:
    // The folder of the demonstration's media under the home path, chosen
    // when the window loads (see m_sampler).
    const QString& SamplerFolder() const { return m_sampler; }
    static constexpr const char* kName = "frmPresentation";
    frmPresentation();
    ~frmPresentation() override;

    // Runs the interactive mode; returns only if the segment number leaves
    // 1 to 28, which the buttons never allow.
    void DoUserInteraction();
    // A pause that lets events run; it ends early when bDelayEnabled is
    // cleared.
    void MakeDelay(int16_t& mlSec);
    // Plays segment intSegment.
    void PlayPresentation();
    // Runs the automatic mode from segment 1.
    void RunWholePres();

    // Controls.
    platform::ImageEffectControl* imgMain;
    platform::PictureBox* picVideo;
    platform::MciControl* mmVideo;
    platform::SoundControl* sndMain;
    platform::PictureBox* imgRestart;
    platform::PictureBox* imgExit;
    platform::PictureBox* imgBack;
    platform::PictureBox* imgNext;
    // Leaves the demonstration for the guide: there whenever Back and Next
    // are, and on the last segment of the automatic run.
    platform::PictureBox* imgGuide;
    platform::Label* Label1;
    // Faces: Back released/pressed, Next released/pressed; Restart
    // released/pressed, Exit released/pressed.
    std::array<QPixmap, 4> Image1;
    std::array<QPixmap, 4> Image2;
    // Faces of the Guide button: released, pressed.
    std::array<QPixmap, 2> imgGuideFaces;

    // State of the window, as its handlers and script share it.
    int16_t intSegment = 1;
    bool bWithSound = false;
    bool bLoop = false;
    bool bDelayEnabled = true;
    bool bMediaDone = true;
    bool bStepRequested = false;
    int16_t intStep = 0;
    std::array<bool, 29> bSegmentPlaying{};
    int16_t hPalette = 0;

    // Handlers.
    void imgBack_Click();
    void imgNext_Click();
    void imgRestart_Click();
    void imgExit_Click();
    void imgGuide_Click();
    void imgMain_EffectDone();
    void sndMain_Done();
    void mmVideo_Done(int NotifyCode);

    // The segments after which the automatic mode waits for the narration
    // or video that closes them.
    static bool WaitsForMedia(int segment);

    // What the Guide button enters once the window is unloaded: the
    // interactive start, unless a test puts something in its place.
    static std::function<void()>& guideStarter();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    // The window has no control box; a close from the window manager is
    // taken as the Exit button (through the disclaimer).
    void closeEvent(QCloseEvent* e) override;
    // Right and Left are Next and Back (where those buttons are), Escape
    // is Exit.
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool OpenVideo(const QString& file);
    bool CreateVideoPalette();
    bool SendMciCommand(int16_t bIgnoreErrors, const QString& command);

    void runScript(int segment);
    void startVideo(const QString& name, int x, int y);
    void startNarration(const QString& name);
    void stopMedia();
    void pause(int16_t ms);
    // Unloads the window and enters the guide; called once nothing of the
    // window's own runs any more.
    void enterGuide();
    QString samplerFile(const QString& name, const char* ext) const;

    media::VideoOperations m_video;
    // A restart asked for while a run is in progress: the run in progress
    // begins again at segment 1 instead of starting a second run inside it.
    bool m_restartRequested = false;
    bool m_autoRunning = false;
    bool m_interactiveRunning = false;
    bool m_exiting = false;
    // The Guide button was pressed: the run in progress ends, then the
    // guide starts.
    bool m_toGuide = false;
    // The closing narration or video of the segment did start.
    bool m_mediaStarted = false;
    // The folder of the demonstration's media under the home path: the
    // language's own (\Sampler\fr\) when the home has every picture,
    // narration and video of the script in it, so that the demonstration
    // never mixes two languages; \Sampler\ otherwise.
    QString m_sampler = QStringLiteral("\\Sampler\\");
};
