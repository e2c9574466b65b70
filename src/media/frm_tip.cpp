#include "media/frm_tip.h"

#include "platform/accessibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

frmTip::frmTip() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(tr("Tip"));
    platform::setAccessibleWindow(*this, true);
    setClientSize(3900, 3735);

    imgTip = new platform::ImageEffectControl(this);
    imgTip->setGeometry(0, 0, platform::TwipsToPixels(3900), platform::TwipsToPixels(3735));
    platform::setMousePointer(*imgTip, 99);
    platform::setAccessibleButton(*imgTip, tr("Tip"),
                                  tr("A tip for this screen; press it to put it away"));
    imgTip->installEventFilter(this);
    connect(imgTip, &platform::ImageEffectControl::Click, this, &frmTip::imgTip_Click);
}

void frmTip::Form_Load()
{
    // Against the main window's top left corner where it stands now.
    if (platform::Form* main = platform::Forms::find(QStringLiteral("frmMain"))) {
        setLeft(platform::PixelsToTwips(main->pos().x() + kOffsetX));
        setTop(platform::PixelsToTwips(main->pos().y() + kOffsetY));
    }
}

void frmTip::imgTip_Click()
{
    platform::Forms::Unload(*this);
}

void frmTip::Form_Click()
{
    Hide();
}

void frmTip::keyPressEvent(QKeyEvent*)
{
    Hide();
}

void frmTip::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Form_Click();
}

void frmTip::setVisible(bool visible)
{
    Form::setVisible(visible);
    // While the card shows, the input of the program's other windows comes
    // here first.
    if (isVisible() && !m_watching) {
        m_watching = true;
        m_clickedBeside = nullptr;
        qApp->installEventFilter(this);
    } else if (!isVisible() && m_watching) {
        m_watching = false;
        qApp->removeEventFilter(this);
    }
}

QWidget* frmTip::takeClickedBeside()
{
    QWidget* w = m_clickedBeside;
    m_clickedBeside = nullptr;
    return w;
}

bool frmTip::inputElsewhere(QWidget* receiver, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click beside the card puts it away; the click itself goes no
        // further.
        m_clickedBeside = receiver;
        Form_Click();
        return true;
    case QEvent::KeyPress:
        // A key, wherever the keyboard is.
        Hide();
        return true;
    case QEvent::Close:
        // Nothing else closes while the card is up.
        e->ignore();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

bool frmTip::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != imgTip && m_watching && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != this && isVisible())
            return inputElsewhere(w, e);
        return false;
    }
    // The card is the picture: where the control shows none (a card smaller
    // than the window), a click is a click on the window beside the card.
    if (watched != imgTip ||
        (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease))
        return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    const QRect card(QPoint(0, 0), imgTip->Picture().deviceIndependentSize().toSize());
    if (card.contains(m->position().toPoint()))
        return false;
    if (e->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton)
        Form_Click();
    return true;
}
