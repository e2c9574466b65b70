#include "app/frm_quick_start.h"

#include "app/common.h"
#include "app/frm_credits.h"
#include "app/frm_introduction.h"
#include "app/globals.h"
#include "app/language.h"
#include "app/sounds.h"
#include "app/start_art.h"
#include "platform/accessibility.h"
#include "storyboard/frm_main.h"

namespace {

users::DialogPicture* button(QWidget* parent, const QString& name, const QString& description,
                             double left, const QPixmap& face)
{
    auto* b = new users::DialogPicture(parent);
    // One pixel less than the design's 44, which would overhang the
    // window's bottom edge.
    b->Move(left, 6195, 2175, 645);
    b->setPicture(face);
    platform::setAccessibleButton(*b, name, description);
    return b;
}

} // namespace

std::function<void()>& frmQuickStart::mainWindowOpener()
{
    static std::function<void()> opener;
    return opener;
}

frmQuickStart::frmQuickStart() : Form(QString::fromLatin1(kName))
{
    using art::FaceState;
    setBorderStyle(platform::BorderStyle::FixedSingle);
    setControlBox(false);
    setCaption(tr("Varnelle Quick Start"));
    setClientSize(9570, 6840);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);

    const auto faces = [](const QString& caption, QPixmap& up, QPixmap& focus, QPixmap& down) {
        up = art::QuickStartFace(caption, FaceState::Up);
        focus = art::QuickStartFace(caption, FaceState::Focus);
        down = art::QuickStartFace(caption, FaceState::Down);
    };
    const QString varnelle = QStringLiteral("Varnelle");
    faces(varnelle, imgVNUp, imgVNFocus, imgVNDown);
    faces(tr("Introduction"), imgIntroUp, imgIntroFocus, imgIntroDown);
    faces(tr("Credits"), imgCreditsUp, imgCreditsFocus, imgCreditsDown);
    faces(tr("Exit"), imgQSExitUp, imgQSExitFocus, imgQSExitDown);

    imgVarnelle = button(this, varnelle, tr("Enter the guide"), 165, imgVNUp);
    imgIntroduction = button(this, tr("Introduction"),
                             tr("Watch the presenters introduce the guide"), 2520, imgIntroUp);
    imgCredits = button(this, tr("Credits"), tr("Who made the guide"), 4875, imgCreditsUp);
    imgExit = button(this, tr("Exit"), tr("Leave Varnelle"), 7215, imgQSExitUp);
    platform::setAccessibleWindow(*this, false);

    tmrBlink = new platform::Timer(this, 800);
    connect(tmrBlink, &platform::Timer::tick, this, [this] { tmrBlink_Timer(); });
    connect(imgIntroduction, &platform::PictureBox::MouseDown, this,
            [this] { imgIntroduction->setPicture(imgIntroDown); });
    connect(imgIntroduction, &platform::PictureBox::MouseUp, this,
            [this] { imgIntroduction->setPicture(imgIntroUp); });
    connect(imgVarnelle, &platform::PictureBox::Click, this, [this] { imgVarnelle_Click(); });
    connect(imgIntroduction, &platform::PictureBox::Click, this,
            [this] { imgIntroduction_Click(); });
    connect(imgCredits, &platform::PictureBox::Click, this, [this] { imgCredits_Click(); });
    connect(imgExit, &platform::PictureBox::Click, this, [this] { imgExit_Click(); });
}

void frmQuickStart::Form_Load()
{
    using namespace app;
    // What the guide covers and what each button does are words on the
    // picture: the window's description gives them to a screen reader.
    const QString picture =
        app::LocalizedPath(strHomePath + QStringLiteral("\\program\\qstart.bmp"));
    if (setPicture(picture))
        platform::setAccessibleWords(*this, picture, QString());
    CentreWindow(*this);
    if (bPlaySounds)
        PlayBackgroundSound(strHomePath + QStringLiteral("\\audio\\short.wav"));
}

void frmQuickStart::Form_Activate()
{
    setCaption(tr("Varnelle QuickStart"));
    tmrBlink->setEnabled(true);
    const std::vector<platform::Form*> loaded = platform::Forms::loaded();
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if ((*it)->Name().compare(QLatin1String("frmSplash"), Qt::CaseInsensitive) == 0) {
            platform::Forms::Unload(**it);
            break;
        }
}

void frmQuickStart::Form_Deactivate()
{
    tmrBlink->setEnabled(false);
}

void frmQuickStart::tmrBlink_Timer()
{
    imgVarnelle->setPicture(m_blink ? imgVNFocus : imgVNUp);
    m_blink = !m_blink;
}

void frmQuickStart::imgIntroduction_Click()
{
    using namespace app;
    platform::setScreenMousePointer(11);
    if (bPlaySounds)
        StopBackgroundSound();
    frmIntroduction& intro = platform::Forms::get<frmIntroduction>();
    intro.Show(1);
    if (intro.IsLoaded())
        platform::Forms::Unload(intro);
    // The pointer goes back to normal when the introduction is active; it
    // may have closed before that.
    platform::setScreenMousePointer(0);
    // Back to this window, also where no window manager hands it back.
    activateWindow();
    if (bPlaySounds)
        PlayBackgroundSound(strHomePath + QStringLiteral("\\Audio\\short.wav"));
}

void frmQuickStart::imgCredits_Click()
{
    platform::Forms::get<frmCredits>().Show(1);
    activateWindow();
}

void frmQuickStart::imgVarnelle_Click()
{
    using namespace app;
    tmrBlink->setEnabled(false);
    if (strStoryboard != u"m0_sb000") {
        const int answer =
            AskMessage(tr("Would you like to start from where you last left off in Varnelle?"),
                       4 + 32, QStringLiteral("Varnelle"));
        if (answer == 7) {
            strBookmark = strStoryboard;
            strStoryboard = QStringLiteral("m0_sb000");
        } else {
            strBookmark.clear();
        }
    }
    platform::setScreenMousePointer(11);
    if (mainWindowOpener())
        mainWindowOpener()();
    else
        platform::Forms::get<frmMain>().Show();
}

void frmQuickStart::imgExit_Click()
{
    if (app::bPlaySounds)
        app::StopBackgroundSound();
    app::ExitProgram();
}

void frmQuickStart::Form_Unload(int&)
{
    clearPicture();
    // Once the guide is open its navigator has the background sound: the
    // contents it starts at plays it on.
    if (app::bPlaySounds && !platform::Forms::ifLoaded<frmMain>())
        app::StopBackgroundSound();
    tmrBlink->setInterval(0);
    tmrBlink->setEnabled(false);
}
