#include "users/frm_license.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/dos.h"
#include "platform/focus_mark.h"
#include "users/dialog_art.h"

#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextDocument>

frmLicense::frmLicense() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setCaption(tr("Varnelle License Agreement"));
    setClientSize(7710, 5250);

    imgBtn = {art::ButtonFace(tr("OK"), false), art::ButtonFace(tr("OK"), true)};
    imgOptions = {art::OptionMark(true), art::OptionMark(false)};

    txtLicense = new QPlainTextEdit(this);
    txtLicense->setReadOnly(true);
    txtLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLicense->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    platform::placeTwips(*txtLicense, 240, 240, 7215, 3615);
    txtLicense->setAccessibleName(tr("Varnelle License Agreement"));
    QFont textFont(QStringLiteral("Verdana"));
    textFont.setPointSizeF(8.25);
    txtLicense->setFont(textFont);
    txtLicense->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(255,255,192); color: black; "
                       "border: 1px solid rgb(16,32,96); }"));

    const QString choices[] = {tr("I Agree."), tr("I Don't Agree.")};
    for (int i = 0; i < 2; ++i) {
        auto* pic = new users::DialogPicture(this);
        pic->Move(i == 0 ? 1560 : 4320, 3990, 345, 285);
        pic->setPicture(imgOptions[1]);
        platform::setAccessibleOption(*pic, choices[i]);
        auto* label = new users::DialogLabel(this);
        users::styleDialogText(*label, 9.75, true);
        label->Move(i == 0 ? 1995 : 4755, 4020, i == 0 ? 1500 : 2100, 240);
        label->setCaption(choices[i]);
        users::fitLabelWidth(*label);
        connect(pic, &platform::PictureBox::Click, this, [this, i] { setAgree(i == 0); });
        connect(label, &users::DialogLabel::Click, this, [this, i] { setAgree(i == 0); });
        picAgree[size_t(i)] = pic;
        lblAgree[size_t(i)] = label;
    }

    picButton = new users::DialogPicture(this);
    picButton->Move(3000, 4440, 1395, 600);
    picButton->setFaces(imgBtn[0], imgBtn[1]);
    platform::setAccessibleButton(*picButton, tr("OK"), tr("Confirm the choice above"));
    platform::setAccessibleWindow(*this, true);
    connect(picButton, &platform::PictureBox::Click, this, [this] { Hide(); });

    users::forwardDialogKeys(*txtLicense, *this);
    platform::markFocus(*txtLicense);
    setTabOrder(txtLicense, picAgree[0]);
    setTabOrder(picAgree[0], picAgree[1]);
    setTabOrder(picAgree[1], picButton);
}

void frmLicense::Form_Load()
{
    setPicture(art::BigBlue(QSize(platform::TwipsToPixels(7710), platform::TwipsToPixels(5250))));
    app::CentreWindow(*this);
}

void frmLicense::Form_Unload(int&)
{
    clearPicture();
}

void frmLicense::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    m_freshShow = true;
}

void frmLicense::Form_Activate()
{
    // "I Agree." is marked when the window comes up; coming back to it from
    // another window keeps the user's own choice.
    if (!m_freshShow)
        return;
    m_freshShow = false;
    setAgree(true);
}

void frmLicense::setTextFile(const QString& dosPath)
{
    QFile f(platform::dos::hostPath(dosPath));
    if (!f.open(QIODevice::ReadOnly)) {
        // The choice still works; the user is told what is missing.
        txtLicense->setPlainText(
            tr("The terms of use could not be read from %1.\n\nPlease ask the person who "
               "installed Varnelle to check the installation before you agree to use it.")
                .arg(dosPath));
        return;
    }
    const QByteArray bytes = f.readAll();
    // Terms written on this system are UTF-8; older ones are single-byte text.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    txtLicense->setPlainText(text);
}

void frmLicense::setAgree(bool on)
{
    m_agree = on;
    picAgree[0]->setPicture(imgOptions[on ? 0 : 1]);
    picAgree[1]->setPicture(imgOptions[on ? 1 : 0]);
    platform::setAccessibleChecked(*picAgree[0], on);
    platform::setAccessibleChecked(*picAgree[1], !on);
}

void frmLicense::Form_CloseButton()
{
    setAgree(false);
    Hide();
}

void frmLicense::keyReleaseEvent(QKeyEvent* e)
{
    // Enter confirms the choice that is marked, as the OK button does.
    if (!e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        Hide();
    else
        Form::keyReleaseEvent(e);
}
