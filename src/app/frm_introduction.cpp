#include "app/frm_introduction.h"

#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "app/language.h"
#include "app/start_art.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/dos.h"
#include "platform/palette.h"

#include <QPainter>

frmIntroduction::frmIntroduction() : Form(QString::fromLatin1(kName)), m_video(*this, m_hPalette)
{
    setBorderStyle(platform::BorderStyle::None);
    setCaption(tr("Varnelle Introduction"));
    // As large as the quick start window's client area, which it covers.
    setClientSize(9570, 6840);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);

    const int lefts[] = {6420, 3585, 795};
    const int tops[] = {2190, 2760, 2190};
    for (int i = 0; i < 3; ++i) {
        auto* pic = new platform::PictureBox(this);
        pic->Move(lefts[i], tops[i], 2400, 1800);
        pic->setPicture(art::PresenterStill());
        pic->hide();
        picVideo[size_t(i)] = pic;
    }
    // Out of sight below the window, yet visible: a hidden MCI control
    // delivers no notification, and the notifications drive the segments.
    const auto mci = [this](int x) {
        auto* m = new platform::MciControl(this);
        m->move(x, platform::TwipsToPixels(6840) + 40);
        connect(m, &platform::MciControl::Done, this, [this](int code) { mci_Done(code); });
        return m;
    };
    mciHostb = mci(0);
    mciHostc = mci(250);
    mciHosta = mci(500);
    Label1 = new platform::Label(this);
    Label1->setCaption(QStringLiteral("The MCI controls must stay visible: a hidden one reports "
                                      "no Done, and Done starts the next segment."));
    Label1->hide();

    imgExit = new users::DialogPicture(this);
    imgExit->Move(7875, 5610, 1215, 540);
    imgExit->setFaces(art::ButtonFace(tr("Exit"), false, QSize(81, 36)),
                      art::ButtonFace(tr("Exit"), true, QSize(81, 36)));
    platform::setAccessibleButton(*imgExit, tr("Exit"), tr("Back to the quick start"));
    platform::setAccessibleWindow(*this, true);
    connect(imgExit, &platform::PictureBox::Click, this, [this] { imgExit_Click(); });
}

frmIntroduction::~frmIntroduction() = default;

const std::array<frmIntroduction::Segment, 9>& frmIntroduction::Segments()
{
    static const std::array<Segment, 9> table = {{{1, 1, 638},
                                                  {2, 1, 497},
                                                  {0, 1, 541},
                                                  {1, 640, 721},
                                                  {2, 499, 944},
                                                  {0, 542, 850},
                                                  {1, 722, 828},
                                                  {2, 945, 1059},
                                                  {1, 829, 891}}};
    return table;
}

platform::MciControl& frmIntroduction::control(int presenter) const
{
    switch (presenter) {
    case 0:
        return *mciHostb;
    case 1:
        return *mciHostc;
    default:
        return *mciHosta;
    }
}

void frmIntroduction::Form_Load()
{
    using namespace app;
    if (frmQuickStart* qs = platform::Forms::ifLoaded<frmQuickStart>()) {
        qs->setCaption(tr("Varnelle Introduction"));
        // Over the quick start window's client area, wherever its frame
        // puts it.
        const QPoint client = qs->mapToGlobal(QPoint(0, 0));
        Move(platform::PixelsToTwips(client.x()), platform::PixelsToTwips(client.y()));
    }
    m_videos = !(bNetwork || !bWaveDevice);
    // The stage's words (or, without the videos, the whole introduction's)
    // are on the picture: the window's description gives them to a screen
    // reader.
    const auto showPicture = [this](const QString& picture) {
        if (setPicture(picture))
            platform::setAccessibleWords(*this, picture, QString());
    };
    if (!m_videos) {
        showPicture(app::LocalizedPath(strHomePath + QStringLiteral("\\program\\netintro.bmp")));
    } else {
        // The stage and the three presenters speak one language: the one
        // spoken where the home has all of them in it, English otherwise.
        const QStringList files = {strHomePath + QStringLiteral("\\program\\intro.bmp"),
                                   strHomePath + QStringLiteral("\\Video\\hosta.avi"),
                                   strHomePath + QStringLiteral("\\Video\\hostb.avi"),
                                   strHomePath + QStringLiteral("\\Video\\hostc.avi")};
        bool spoken = CurrentLanguage() != Language::English;
        for (const QString& f : files)
            spoken = spoken && LocalizedPath(f) != f;
        const auto file = [&](int i) {
            return spoken ? PathInLanguage(files[i], CurrentLanguage()) : files[i];
        };
        showPicture(file(0));
        SegmentTable = Segments();
        OpenVideo(2, file(1));
        OpenVideo(0, file(2));
        OpenVideo(1, file(3));
    }
    m_justLoaded = true;
}

bool frmIntroduction::OpenVideo(int index, const QString& file)
{
    platform::PictureBox& pic = *picVideo[size_t(index)];
    // Until the presenter first speaks the picture shows the video's first
    // frame, kept beside it as a still (a drawn stand-in when there is none).
    QString still = file;
    still.replace(still.size() - 3, 3, QStringLiteral("bmp"));
    QPixmap first;
    if (first.load(platform::dos::hostPath(still)))
        pic.setPicture(first);
    const bool ok = m_video.OpenVideo(control(index), pic, file);
    pic.show();
    return ok;
}

void frmIntroduction::Form_Activate()
{
    platform::setScreenMousePointer(0);
    if (m_videos && m_justLoaded) {
        m_segment = 0;
        ResetSegment();
        PlaySegment(m_segment);
        m_justLoaded = false;
    }
}

void frmIntroduction::ResetSegment()
{
    m_segment = 0;
    for (int i = 0; i < 3; ++i) {
        platform::MciControl& c = control(i);
        c.setTimeFormat(3);
        c.setTo(1);
        c.setNotify(false);
        c.setWait(true);
        c.setCommand(QStringLiteral("seek"));
        c.setCommand(QStringLiteral("back"));
        c.setNotify(true);
        c.setWait(false);
    }
}

void frmIntroduction::PlaySegment(int16_t& Index)
{
    if (Index > 8 || Index < 0)
        return;
    const Segment& row = SegmentTable[size_t(Index)];
    platform::MciControl& c = control(row.presenter);
    c.setNotify(true);
    c.setFrom(row.fromFrame);
    c.setTo(row.toFrame);
    c.setCommand(QStringLiteral("PLAY"));
}

void frmIntroduction::mci_Done(int NotifyCode)
{
    if (NotifyCode != platform::mci_notify::kSuccessful)
        return;
    ++m_segment;
    PlaySegment(m_segment);
}

void frmIntroduction::paintEvent(QPaintEvent* e)
{
    Form::paintEvent(e);
    if (!m_videos)
        return;
    // The videos' palette is realised again with every repaint.
    for (int i = 0; i < 3; ++i)
        m_video.SendMciCommand(-1, QStringLiteral("realize ") + control(i).FileName());
}

void frmIntroduction::imgExit_Click()
{
    Hide();
}

void frmIntroduction::Form_Unload(int&)
{
    clearPicture();
    if (m_videos)
        for (int i = 0; i < 3; ++i) {
            control(i).setWait(true);
            control(i).setCommand(QStringLiteral("CLOSE"));
        }
    if (m_hPalette != 0) {
        platform::DeleteObject(m_hPalette);
        m_hPalette = 0;
    }
}
