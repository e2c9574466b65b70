#include "media/frm_example.h"

#include "platform/accessibility.h"
#include "platform/dos.h"
#include "platform/picture_file.h"

#include <QKeyEvent>
#include <QPainter>

frmExample::frmExample() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(tr("Example"));
    platform::setAccessibleWindow(*this, true);
    setClientSize(6915, 4680);

    imgExample = new platform::PictureBox(this);
    imgExample->Move(0, 0, 6930, 4725);
    platform::setMousePointer(*imgExample, 99);
    platform::setAccessibleButton(*imgExample, tr("Example"),
                                  tr("A worked example; press it to close it"));
    connect(imgExample, &platform::PictureBox::Click, this, &frmExample::imgExample_Click);
}

void frmExample::Form_Load()
{
    if (platform::Form* main = platform::Forms::find(QStringLiteral("frmMain"))) {
        setTop(platform::PixelsToTwips(main->pos().y() + kOffsetY));
        setLeft(platform::PixelsToTwips(main->pos().x() + kOffsetX));
    }
}

bool frmExample::LoadPicture(const QString& dosPath)
{
    const QPixmap p = platform::loadWholePicture(platform::dos::hostPath(dosPath));
    if (p.isNull())
        return false;
    // The box shows the picture at its own size from its top left corner,
    // as a picture box does, not stretched to the box.
    QPixmap shown(imgExample->size());
    shown.fill(Qt::transparent);
    QPainter(&shown).drawPixmap(0, 0, p);
    imgExample->setPicture(shown);
    // Its words for a screen reader: the example's title in the name, the
    // example itself as the description.
    platform::setAccessibleWords(*imgExample, dosPath, tr("Example: %1"));
    platform::setAccessibleWords(*this, dosPath, tr("Example: %1"), false);
    return true;
}

void frmExample::keyPressEvent(QKeyEvent* e)
{
    // Without it a user of the keyboard could not leave the window.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat())
        imgExample_Click();
    else
        Form::keyPressEvent(e);
}

void frmExample::imgExample_Click()
{
    imgExample->setPicture(QPixmap());
    platform::Forms::Unload(*this);
}
