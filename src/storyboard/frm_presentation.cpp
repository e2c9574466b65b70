#include "storyboard/frm_presentation.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/interactive_start.h"
#include "app/language.h"
#include "app/sounds.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/picture_file.h"
#include "platform/process.h"
#include "platform/trace.h"
#include "storyboard/frm_disclaimer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// The script of each segment, step by step: a picture name; a number (a
// pause of that many ms); eN (the transition effect for the next picture);
// pN (the effect parameter); n:NAME (a narration); v:NAME@X,Y (a video at
// that place); "wait" (wait here for the narration to end).
const char* const kScript[29] = {
    "",
    "Sb01a 1500 Sb01b 500 n:demosb01",
    "p2 e24 p10 Sb02 1000 n:demosb02",
    "Sb03a 1500 Sb03b 2000 Sb03c",
    "v:sb04@345,208",
    "Sb05a 750 e3 Sb05b 750 e5 Sb05c 500 n:demosb05",
    "Sb06a 750 Sb06b 750 Sb06c 500 n:demosb06",
    "Sb07b 750 Sb07c 3000",
    "Sb08a 1000 Sb08b 1000 Sb08c 1000 Sb08d 5000",
    "Sb09a 1000 e1 Sb09b_1 500 e1 Sb09b_2 500 e1 Sb09b_3 500 e1 Sb09b_4 500 e1 Sb09b_5 500 "
    "e1 Sb09b_6 500 e3 Sb09c 500 n:demosb09",
    "Sb10a 1000 Sb10b 1000 Sb10c 5000",
    "Sb11a 750 Sb11b 1500 Sb11c 700 Sb11d 750 n:demosb11",
    "Sb12a 1000 Sb12b 2000 e3 Sb12c 1000 Sb12d 2000 e3 Sb12e 2000 Sb12f 4000",
    "Sb13a 1000 Sb13b 2000 Sb13c 900 e1 Sb13d_1 200 e1 Sb13d_2 200 e1 Sb13d_3 200 e1 Sb13d_4 "
    "400 Sb13e",
    "v:sb14@337,128",
    "Sb15a 1000 Sb15b 800 Sb15c 800 Sb15d 900 Sb15e 3500 Sb15g 500 n:demosb15",
    "Sb16a 1000 Sb16b 750 e3 Sb16c 750 Sb16d 750 Sb16e 500",
    "v:sb17@329,252",
    "Sb18a 1000 Sb18b 3000 e22 Sb18c 1000 n:demosb18",
    "Sb19a 650 Sb19b 650 Sb19c 650 Sb19d",
    "Sb20 1000 v:sb20@329,222",
    "Sb21a 1000 Sb21b 3750 e3 Sb21c 500 n:demosb21",
    "Sb22a 500 Sb22b 1000 Sb22c 1000 e1 Sb22d 4000",
    "Sb23a 1000 Sb23b 2000 Sb23c 1000 Sb23d 2000 Sb23e 1000 Sb23f 4500",
    "Sb24a 750 Sb24b 1500 Sb24c 750 Sb24d 4000",
    "Sb25a 750 Sb25b 750 n:demosb25 wait e1 Sb25c 350 e3 Sb25d 3500",
    "Sb26a 650 Sb26b 650 Sb26c 650 Sb26d 650 Sb26e 650 Sb26f 2500",
    "e23 Sb27",
    "Sb28a 1000 Sb28b 1000 1000 Sb28d 500 n:demosb27",
};

// Faces of the arrow buttons, in the look of the window's other buttons.
QPixmap arrowFace(bool right, bool pressed)
{
    // The face is drawn on a transparent square, so the window's background shows around the round
    // plate.
    QPixmap face(32, 32);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor plate = pressed ? QColor(20, 40, 100) : QColor(40, 72, 150);
    p.setPen(QPen(pressed ? QColor(10, 20, 60) : QColor(140, 170, 230), 1.5));
    p.setBrush(plate);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    QPainterPath arrow;
    // A pressed arrow moves one pixel right and down: the tip of the right arrow goes from (23,
    // 16) to (24, 17).
    const double d = pressed ? 1 : 0;
    if (right) {
        arrow.moveTo(12 + d, 8 + d);
        arrow.lineTo(23 + d, 16 + d);
        arrow.lineTo(12 + d, 24 + d);
    } else {
        arrow.moveTo(20 + d, 8 + d);
        arrow.lineTo(9 + d, 16 + d);
        arrow.lineTo(20 + d, 24 + d);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, art::lightYellow());
    return face;
}

// Every file of the demonstration's folder that the script names.
QStringList scriptFiles()
{
    QStringList files;
    for (const char* segment : kScript)
        for (const QString& step :
             QString::fromLatin1(segment).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool isNumber = false;
            step.toInt(&isNumber);
            if (isNumber || step == QLatin1String("wait") ||
                (step.size() > 1 && (step[0] == u'e' || step[0] == u'p') && step[1].isDigit()))
                continue;
            if (step.startsWith(QLatin1String("n:"))) {
                files << step.mid(2) + QStringLiteral(".wav");
            } else if (step.startsWith(QLatin1String("v:"))) {
                const QString name = step.mid(2).section(QLatin1Char('@'), 0, 0);
                files << name + QStringLiteral(".avi") << name + QStringLiteral("vid.bmp");
            } else {
                files << step + QStringLiteral(".bmp");
            }
        }
    return files;
}

} // namespace

frmPresentation::frmPresentation() : Form(QString::fromLatin1(kName)), m_video(*this, hPalette)
{
    setBorderStyle(platform::BorderStyle::FixedSingle);
    setControlBox(false);
    setCaption(tr("Varnelle Demonstrator"));

    imgMain = new platform::ImageEffectControl(this);
    imgMain->setGeometry(48, 48, 313, 193);
    // Named and described by the words of the segment's picture.
    platform::setAccessibleImage(*imgMain);
    picVideo = new platform::PictureBox(this);
    picVideo->setGeometry(56, 272, 160, 120);
    picVideo->hide();
    // Below the visible area, yet visible: a hidden MCI control delivers no
    // notification.
    mmVideo = new platform::MciControl(this);
    mmVideo->move(80, 512);
    sndMain = new platform::SoundControl(this);
    sndMain->setAutoPlay(true);
    sndMain->setNotifyEnd(true);

    Image1 = {arrowFace(false, false), arrowFace(false, true), arrowFace(true, false),
              arrowFace(true, true)};
    Image2 = {art::ButtonFace(tr("Restart"), false, QSize(70, 33)),
              art::ButtonFace(tr("Restart"), true, QSize(70, 33)),
              art::ButtonFace(tr("Exit"), false, QSize(70, 33)),
              art::ButtonFace(tr("Exit"), true, QSize(70, 33))};
    auto button = [this](const QPixmap& face, int w, int h) {
        auto* b = new platform::PictureBox(this);
        b->resize(w, h);
        b->setPicture(face);
        platform::setMousePointer(*b, 99);
        return b;
    };
    imgRestart = button(Image2[0], 70, 33);
    imgExit = button(Image2[2], 70, 33);
    imgBack = button(Image1[0], 32, 32);
    imgNext = button(Image1[2], 32, 32);
    imgGuideFaces = {art::ButtonFace(tr("Guide"), false, QSize(70, 33)),
                     art::ButtonFace(tr("Guide"), true, QSize(70, 33))};
    imgGuide = button(imgGuideFaces[0], 70, 33);
    platform::setAccessibleWindow(*this, false);
    platform::setAccessibleButton(*imgRestart, tr("Restart"), tr("Begin the demonstration again"));
    platform::setAccessibleButton(*imgExit, tr("Exit"), tr("End the demonstration"));
    platform::setAccessibleButton(*imgBack, tr("Back"), tr("The segment before"));
    platform::setAccessibleButton(*imgNext, tr("Next"), tr("The next segment"));
    platform::setAccessibleButton(*imgGuide, tr("Guide"),
                                  tr("Leave the demonstration and begin your own plan"));
    Label1 = new platform::Label(this);
    Label1->setCaption(QStringLiteral("StoryBoard 1"));
    Label1->move(536, 8);
    Label1->hide();

    connect(imgBack, &platform::PictureBox::Click, this, &frmPresentation::imgBack_Click);
    connect(imgNext, &platform::PictureBox::Click, this, &frmPresentation::imgNext_Click);
    connect(imgRestart, &platform::PictureBox::Click, this, &frmPresentation::imgRestart_Click);
    connect(imgExit, &platform::PictureBox::Click, this, &frmPresentation::imgExit_Click);
    connect(imgGuide, &platform::PictureBox::Click, this, &frmPresentation::imgGuide_Click);
    auto faces = [](platform::PictureBox* b, const QPixmap& released, const QPixmap& pressed) {
        connect(b, &platform::PictureBox::MouseDown, b, [b, pressed]() { b->setPicture(pressed); });
        connect(b, &platform::PictureBox::MouseUp, b, [b, released]() { b->setPicture(released); });
    };
    faces(imgBack, Image1[0], Image1[1]);
    faces(imgNext, Image1[2], Image1[3]);
    faces(imgRestart, Image2[0], Image2[1]);
    faces(imgExit, Image2[2], Image2[3]);
    faces(imgGuide, imgGuideFaces[0], imgGuideFaces[1]);
    connect(imgMain, &platform::ImageEffectControl::EffectDone, this,
            &frmPresentation::imgMain_EffectDone);
    connect(sndMain, &platform::SoundControl::Done, this, &frmPresentation::sndMain_Done);
    connect(mmVideo, &platform::MciControl::Done, this, &frmPresentation::mmVideo_Done);
}

frmPresentation::~frmPresentation() = default;

std::function<void()>& frmPresentation::guideStarter()
{
    static std::function<void()> starter;
    return starter;
}

void frmPresentation::Form_Load()
{
    // The outer size is 640 x 480 pixels; the client area is what the
    // frame leaves.
    setWidth(platform::PixelsToTwips(640));
    setHeight(platform::PixelsToTwips(480));
    const app::Language spoken = app::CurrentLanguage();
    const QString inLanguage = app::PathInLanguage(QStringLiteral("\\Sampler\\"), spoken);
    const QStringList files = scriptFiles();
    // The window's background belongs to every segment: it speaks the
    // language of the media, and has to be there in it too.
    const QString background = app::strHomePath + QStringLiteral("\\program\\present.bmp");
    const QString backgroundInLanguage = app::PathInLanguage(background, spoken);
    m_sampler = spoken != app::Language::English &&
                        QFileInfo(platform::mediaHostPath(backgroundInLanguage)).isFile() &&
                        std::all_of(files.begin(), files.end(),
                                    [&](const QString& f) {
                                        return QFileInfo(platform::mediaHostPath(app::strHomePath +
                                                                                 inLanguage + f))
                                            .isFile();
                                    })
                    ? inLanguage
                    : QStringLiteral("\\Sampler\\");
    if (!setPicture(m_sampler == inLanguage && spoken != app::Language::English
                        ? backgroundInLanguage
                        : background))
        setPicture(art::BigBlue(QSize(640, 480)));
    app::CentreWindow(*this);

    bLoop = app::strCommandLine.contains(QStringLiteral(" k"), Qt::CaseInsensitive);
    intSegment = 1;
    bWithSound = app::HasWaveDevice();
    bDelayEnabled = true;
    bMediaDone = true;

    imgRestart->move(560, 244);
    imgExit->move(560, 298);
    imgGuide->move(560, 190);
    imgGuide->setVisible(!bWithSound);
    if (!bWithSound) {
        imgBack->move(65, 421);
        imgNext->move(490, 421);
    } else {
        imgBack->hide();
        imgBack->setEnabled(false);
        imgNext->hide();
        imgNext->setEnabled(false);
    }
}

// The first request to unload is refused and turned into an exit. Once imgExit_Click has set
// m_exiting, cancel is left as it came, so the unload that belongs to the exit itself is not
// blocked here.
void frmPresentation::Form_QueryUnload(int& cancel, int)
{
    // Closing the window by any other means is the Exit button.
    if (m_exiting)
        return;
    cancel = 1;
    imgExit_Click();
}

// The close event is ignored each time, even during an exit; a second close then does nothing,
// because imgExit_Click returns at once when m_exiting is set.
void frmPresentation::closeEvent(QCloseEvent* e)
{
    e->ignore();
    imgExit_Click();
}

void frmPresentation::keyPressEvent(QKeyEvent* e)
{
    // The arrows do what the buttons on screen do; without the buttons
    // (the automatic run) they do nothing.
    auto press = [](platform::PictureBox* b) {
        // The key goes through the button's click() instead of calling the handler, so that it
        // obeys the state Form_Load gave the button. Escape has no such test and works in both
        // modes.
        if (b->isEnabled() && b->isVisible())
            b->click();
    };
    switch (e->key()) {
    case Qt::Key_Right:
        press(imgNext);
        break;
    case Qt::Key_Left:
        press(imgBack);
        break;
    case Qt::Key_Escape:
        imgExit_Click();
        break;
    default:
        Form::keyPressEvent(e);
    }
}

// The list must agree with kScript: it holds the segments whose script ends in an n: or v: step.
// Segment 25 also has a narration but is left out, because its script waits for it in the middle
// with a "wait" step.
bool frmPresentation::WaitsForMedia(int segment)
{
    switch (segment) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
    case 14:
    case 15:
    case 17:
    case 18:
    case 20:
    case 21:
    case 28:
        return true;
    default:
        return false;
    }
}

void frmPresentation::MakeDelay(int16_t& mlSec)
{
    // The sum is unsigned and may wrap past the end of the tick counter. A negative mlSec gives an
    // end time in the past, so the loop ends on its first turn.
    const uint32_t end = platform::GetTickCount() + uint32_t(int32_t(mlSec));
    // Ends at the end time or as soon as a handler clears the flag; the
    // wait sleeps in the event loop. The clock is read once per turn: the
    // time left is what the wait gets, so a time that has passed ends it.
    while (bDelayEnabled) {
        // Taking the difference as a signed number keeps it right across a wrap: at tick
        // 0xFFFFFF00 a pause of 1000 ends at 744, and 744 minus 0xFFFFFF00 is again 1000.
        const int32_t left = int32_t(end - platform::GetTickCount());
        if (left <= 0)
            break;
        platform::WaitUntil([this]() { return !bDelayEnabled; }, left);
    }
}

// MakeDelay takes a non-const reference, to which a literal or a converted number cannot bind; the
// parameter here gives it a variable.
void frmPresentation::pause(int16_t ms)
{
    MakeDelay(ms);
}

QString frmPresentation::samplerFile(const QString& name, const char* ext) const
{
    return app::strHomePath + m_sampler + name + QLatin1String(ext);
}

void frmPresentation::PlayPresentation()
{
    bDelayEnabled = true;
    // The automatic run offers the guide on its last picture, which
    // promises it.
    imgGuide->setVisible(!bWithSound || intSegment == 28);
    Label1->setCaption(QStringLiteral("StoryBoard") + media::Str(intSegment));
    if (intSegment < 1 || intSegment > 28)
        return;
    bSegmentPlaying[size_t(intSegment)] = true;
    platform::trace(QStringLiteral("segment"), QString::number(intSegment));
    runScript(intSegment);
}

void frmPresentation::runScript(int segment)
{
    m_mediaStarted = false;
    // The script watches the flag of its own segment: Next, Back and
    // Restart clear it to make the script return at its next check.
    auto stopped = [this, segment]() { return !bSegmentPlaying[size_t(segment)] || m_exiting; };
    const QStringList steps =
        QString::fromLatin1(kScript[segment]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        bool isNumber = false;
        const int n = step.toInt(&isNumber);
        if (isNumber) {
            pause(int16_t(n));
            if (stopped())
                return;
        } else if (step.startsWith(QLatin1String("n:"))) {
            if (bWithSound)
                startNarration(step.mid(2));
        } else if (step.startsWith(QLatin1String("v:"))) {
            if (bWithSound) {
                const QString name = step.mid(2).section(QLatin1Char('@'), 0, 0);
                const QString at = step.section(QLatin1Char('@'), 1, 1);
                startVideo(name, at.section(QLatin1Char(','), 0, 0).toInt(),
                           at.section(QLatin1Char(','), 1, 1).toInt());
            }
        } else if (step == QLatin1String("wait")) {
            if (bWithSound && m_mediaStarted) {
                bMediaDone = false;
                platform::WaitUntil(
                    [&]() { return bMediaDone || m_restartRequested || stopped(); });
                m_mediaStarted = false;
                if (stopped())
                    return;
            }
        } else if (step.size() > 1 && step[0] == QLatin1Char('e') && step[1].isDigit()) {
            imgMain->setEffect(step.mid(1).toInt());
        } else if (step.size() > 1 && step[0] == QLatin1Char('p') && step[1].isDigit()) {
            imgMain->setEffectParam(step.mid(1).toInt());
        } else {
            // A picture that cannot be read leaves the one before, and its
            // words.
            const QString file = samplerFile(step, ".bmp");
            if (imgMain->setPicture(file))
                platform::setAccessibleWords(*imgMain, file);
            if (stopped())
                return;
        }
    }
}

// Setting the file name starts the sound, as the control plays by itself.
void frmPresentation::startNarration(const QString& name)
{
    sndMain->setFileName(samplerFile(name, ".wav"));
    // A narration that cannot be played would never report its end.
    m_mediaStarted = sndMain->Error() == 0;
}

void frmPresentation::startVideo(const QString& name, int x, int y)
{
    picVideo->setPicture(platform::loadWholePicture(
        platform::mediaHostPath(app::strHomePath + m_sampler + name + QStringLiteral("vid.bmp"))));
    platform::DoEvents();
    // A click handled just now may have stopped the segment.
    if (!bSegmentPlaying[size_t(intSegment)] || m_restartRequested || m_exiting)
        return;
    picVideo->setGeometry(x, y, 160, 120);
    picVideo->show();
    OpenVideo(samplerFile(name, ".avi"));
    mmVideo->setNotify(true);
    mmVideo->setCommand(QStringLiteral("PLAY"));
    m_mediaStarted = mmVideo->Error() == 0;
    if (!m_mediaStarted)
        picVideo->hide();
}

bool frmPresentation::OpenVideo(const QString& file)
{
    return m_video.OpenVideo(*mmVideo, *picVideo, file);
}

bool frmPresentation::CreateVideoPalette()
{
    return m_video.CreateVideoPalette();
}

bool frmPresentation::SendMciCommand(int16_t bIgnoreErrors, const QString& command)
{
    return m_video.SendMciCommand(bIgnoreErrors, command);
}

void frmPresentation::RunWholePres()
{
    m_autoRunning = true;
    intSegment = 1;
    while (intSegment < 29 && !m_exiting) {
        m_restartRequested = false;
        PlayPresentation();
        if (!m_restartRequested && bWithSound && WaitsForMedia(intSegment) && m_mediaStarted) {
            bMediaDone = false;
            platform::WaitUntil([this]() { return bMediaDone || m_restartRequested || m_exiting; });
        }
        if (m_restartRequested) {
            intSegment = 1;
            continue;
        }
        if (intSegment == 28) {
            if (!bLoop)
                break;
            intSegment = 1;
        } else {
            ++intSegment;
        }
    }
    m_autoRunning = false;
    if (m_toGuide)
        enterGuide();
}

void frmPresentation::DoUserInteraction()
{
    m_interactiveRunning = true;
    bStepRequested = true;
    intStep = 0;
    intSegment = 1;
    while (intSegment >= 1 && intSegment <= 28 && !m_exiting) {
        platform::WaitUntil([this]() { return bStepRequested || m_exiting; });
        if (m_exiting)
            break;
        bStepRequested = false;
        if (m_restartRequested)
            m_restartRequested = false;
        else
            intSegment = int16_t(intSegment + intStep);
        PlayPresentation();
        // Going forward, 28 follows 27 without a click; Back from 28 stops
        // at 27, so that Back shows the screen before the last.
        if (intSegment == 27 && intStep == 1)
            bStepRequested = true;
    }
    m_interactiveRunning = false;
    if (m_toGuide)
        enterGuide();
}

// The handler only leaves a request. Clearing the two flags makes the running script return, and
// DoUserInteraction then adds intStep.
void frmPresentation::imgNext_Click()
{
    if (intSegment >= 28)
        return;
    bSegmentPlaying[size_t(intSegment)] = false;
    bDelayEnabled = false;
    // The segments after these (4, 14, 17 and 20) are built around a video, and the buttons serve
    // the run without sound, so they are jumped over. From 3 the number becomes 4 here, and the
    // loop's step makes it 5.
    if (intSegment == 3 || intSegment == 13 || intSegment == 16 || intSegment == 19)
        ++intSegment;
    intStep = 1;
    bStepRequested = true;
}

void frmPresentation::imgBack_Click()
{
    if (intSegment <= 1)
        return;
    bSegmentPlaying[size_t(intSegment)] = false;
    bDelayEnabled = false;
    // The same jump backwards: from 5 the number becomes 4 here, and the loop's step of -1 makes
    // it 3.
    if (intSegment == 5 || intSegment == 15 || intSegment == 18 || intSegment == 21)
        --intSegment;
    bStepRequested = true;
    intStep = -1;
}

void frmPresentation::stopMedia()
{
    sndMain->setCommand(platform::media_command::kClose);
    mmVideo->setCommand(QStringLiteral("CLOSE"));
}

// Restart may be clicked while a script is running further down the call stack, so a loop in
// progress gets a request and is not started a second time.
void frmPresentation::imgRestart_Click()
{
    bDelayEnabled = false;
    // The old segment's flag has to be cleared before intSegment is overwritten, or the running
    // script would not see that it was stopped.
    if (intSegment >= 1 && intSegment <= 28)
        bSegmentPlaying[size_t(intSegment)] = false;
    intSegment = 1;
    if (!bWithSound) {
        if (m_interactiveRunning) {
            // The interactive loop plays segment 1 at once; the next Next
            // then goes to 2.
            m_restartRequested = true;
            bStepRequested = true;
        } else {
            PlayPresentation();
        }
        return;
    }
    stopMedia();
    picVideo->hide();
    if (m_autoRunning) {
        m_restartRequested = true;
        return;
    }
    // No automatic run is active, for example after the last segment, so a new one starts here and
    // this handler returns only when that run is over.
    RunWholePres();
}

void frmPresentation::imgExit_Click()
{
    if (m_exiting)
        return;
    // Set before anything that may let events run: a second click, Escape or close then returns at
    // the top, and the waits and loops that test the flag come to their end.
    m_exiting = true;
    bDelayEnabled = false;
    stopMedia();
    platform::Forms::get<frmDisclaimer>().Show(1);
    platform::EndProgram(0);
}

void frmPresentation::imgGuide_Click()
{
    // The user stays with the program: no disclaimer. The run in progress
    // (a pause, a wait for a narration or for a click) ends first; the
    // guide starts where it returns, or at once when none runs.
    if (m_exiting)
        return;
    m_exiting = true;
    m_toGuide = true;
    bDelayEnabled = false;
    stopMedia();
    picVideo->hide();
    if (!m_autoRunning && !m_interactiveRunning)
        enterGuide();
}

void frmPresentation::enterGuide()
{
    m_toGuide = false;
    platform::Forms::Unload(*this);
    // The window is released once the event loop it was unloaded from runs
    // again; nothing of it is used from here on.
    if (guideStarter())
        guideStarter()();
    else
        app::InteractiveStart();
}

void frmPresentation::imgMain_EffectDone()
{
    // An effect applies only to the picture it was set for.
    imgMain->setEffect(0);
}

// The rest of 650 ms comes before the flag, so the next segment does not follow straight upon the
// last word. Restart and Exit clear bDelayEnabled and so cut it short.
void frmPresentation::sndMain_Done()
{
    pause(650);
    bMediaDone = true;
}

void frmPresentation::mmVideo_Done(int NotifyCode)
{
    // An aborted or superseded play (Restart, Exit) is not an end.
    if (NotifyCode != platform::mci_notify::kSuccessful &&
        NotifyCode != platform::mci_notify::kFailure)
        return;
    // The last frame stays on screen for 650 ms before the box is hidden. A failed play also comes
    // this way, as the automatic run would otherwise keep waiting for it.
    pause(650);
    picVideo->hide();
    bMediaDone = true;
}
