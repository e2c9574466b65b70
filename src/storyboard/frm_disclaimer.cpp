#include "storyboard/frm_disclaimer.h"

#include "app/common.h"
#include "app/globals.h"
#include "app/language.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"

#include <QKeyEvent>

frmDisclaimer::frmDisclaimer() : Form(QString::fromLatin1(kName))
{
    // A dialog frame without a caption: the picture is the whole window.
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(QString());
    Move(0, 0, 6345, 4425);

    Image1 = {art::ButtonFace(tr("OK"), true, QSize(99, 43)),
              art::ButtonFace(tr("OK"), false, QSize(99, 43))};
    imgOK = new platform::PictureBox(this);
    imgOK->Move(2565, 3750, 1485, 645);
    imgOK->setPicture(Image1[1]);
    platform::setMousePointer(*imgOK, 99);
    platform::setAccessibleWindow(*this, true);
    platform::setAccessibleButton(*imgOK, tr("OK"), tr("Close the disclaimer and end the program"));
    connect(imgOK, &platform::PictureBox::MouseDown, this,
            [this]() { imgOK->setPicture(Image1[0]); });
    connect(imgOK, &platform::PictureBox::MouseUp, this,
            [this]() { imgOK->setPicture(Image1[1]); });
    connect(imgOK, &platform::PictureBox::Click, this, &frmDisclaimer::imgOK_Click);
}

void frmDisclaimer::Form_Load()
{
    // The disclaimer's words are on its picture: a screen reader gets them
    // as the window's name and description.
    const QString picture =
        app::LocalizedPath(app::strHomePath + QStringLiteral("\\program\\disclaim.bmp"));
    if (setPicture(picture))
        platform::setAccessibleWords(*this, picture);
    else
        setPicture(art::BigBlue(QSize(424, 295)));
    app::CentreWindow(*this);
}

void frmDisclaimer::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        imgOK_Click();
        break;
    default:
        Form::keyPressEvent(e);
    }
}

void frmDisclaimer::imgOK_Click()
{
    Hide();
}
