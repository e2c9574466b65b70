#include "users/frm_save_opt.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "users/frm_first_save.h"

#include <QFrame>
#include <QKeyEvent>

namespace {

QFrame* rule(QWidget* parent, double top)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, art::lightYellow());
    line->setPalette(pal);
    // From 480 to 5280 twips, two pixels wide.
    line->setGeometry(platform::TwipsToPixels(480), platform::TwipsToPixels(int(top)) - 1,
                      platform::TwipsToPixels(5280 - 480), 2);
    return line;
}

platform::Label* caption(QWidget* parent, const QString& text, double left, double top,
                         double width)
{
    auto* l = new platform::Label(parent);
    users::styleDialogText(*l, 9.75, true);
    l->Move(left, top, width, 240);
    l->setCaption(text);
    users::fitLabelWidth(*l);
    return l;
}

} // namespace

frmSaveOpt::frmSaveOpt() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setCaption(tr("Varnelle Options"));
    platform::setAccessibleWindow(*this, true);
    setClientSize(6000, kHeight);

    lblSaveCaption = caption(this, tr("Saving Information:"), 165, 120, 1995);
    lblPrompt = new platform::Label(this);
    users::styleDialogText(*lblPrompt, 8.25, false);
    lblPrompt->Move(315, 465, 5430, 240);
    lblPrompt->setWordWrapAutoSize(true);
    lblPrompt->setCaption(frmFirstSave::PromptText());

    m_modes = new users::SaveModeChoice(this, 600, {1320, 1695, 2100}, 1080, {1365, 1740, 2145});

    imgSave = new users::DialogPicture(this);
    imgSave->Move(4080, 1560, 1395, 570);
    imgSave->setFaces(art::ButtonFace(tr("Save Now"), false, QSize(93, 38)),
                      art::ButtonFace(tr("Save Now"), true, QSize(93, 38)));
    platform::setAccessibleButton(*imgSave, tr("Save Now"),
                                  tr("Keep the figures where chosen, now"));
    connect(imgSave, &platform::PictureBox::Click, this, [this] { imgSave_Click(); });

    Line1 = rule(this, 2520);
    lblTipsCaption = caption(this, tr("Tips:"), 480, 2730, 1800);
    m_tips = new users::SwitchChoice(this, tr("Show"), tr("Hide"), 2715);
    Line2 = rule(this, 3150);
    lblSoundCaption = caption(this, tr("Video and Music:"), 480, 3360, 2100);
    m_sounds = new users::SwitchChoice(this, tr("Play"), tr("Don't Play "), 3345);

    Line3 = rule(this, 3780);
    lblLanguageCaption = caption(this, tr("Language:"), 480, 3990, 2100);
    // Each language is named in its own words, so that a reader finds it
    // whichever the window speaks.
    m_language = new users::SwitchChoice(this, QStringLiteral("English"),
                                         QStringLiteral("Fran\u00e7ais"), 3975);

    const QString captions[] = {tr("OK"), tr("Cancel")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new users::DialogPicture(this);
        b->Move(i == 0 ? 360 : 4080, 4470, 1395, 600);
        b->setFaces(art::ButtonFace(captions[i], false), art::ButtonFace(captions[i], true));
        platform::setAccessibleButton(
            *b, captions[i], i == 0 ? tr("Apply the options") : tr("Close without changes"));
        connect(b, &platform::PictureBox::Click, this, [this, i] { ExitDialog(i + 1); });
        picButton[size_t(i)] = b;
    }
}

void frmSaveOpt::Form_Load()
{
    setPicture(
        art::BigBlue(QSize(platform::TwipsToPixels(6000), platform::TwipsToPixels(kHeight))));
    app::CentreWindow(*this);
}

void frmSaveOpt::Form_Unload(int&)
{
    clearPicture();
}

void frmSaveOpt::ExitDialog(int nAction)
{
    Action = nAction;
    Hide();
}

void frmSaveOpt::imgSave_Click()
{
    if (onSaveNow)
        onSaveNow(SaveMode());
}

void frmSaveOpt::keyReleaseEvent(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ExitDialog(1);
    else if (e->key() == Qt::Key_Escape)
        ExitDialog(2);
    else
        Form::keyReleaseEvent(e);
}
