#include "media/frm_print_msg.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "media/print_art.h"

frmPrintMsg::frmPrintMsg() : Form(QString::fromLatin1(kName))
{
    // A dialog frame without a caption: the panel draws its own edge.
    setBorderStyle(platform::BorderStyle::None);
    setControlBox(false);
    setCaption(QString());
    Move(0, 0, kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    setAutoFillBackground(true);

    lblMessage = new platform::Label(this);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    lblMessage->setFont(font);
    QPalette yellow = lblMessage->palette();
    yellow.setColor(QPalette::WindowText, art::lightYellow());
    lblMessage->setPalette(yellow);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setCaption(tr("Varnelle is printing, please wait..."));
    lblMessage->Move(0, 0, kWidth, kHeight);
    // Screen readers say the notice as the window's name.
    setAccessibleName(lblMessage->Caption());
}

void frmPrintMsg::Form_Load()
{
    setPicture(art::PrintNoticeBackground(
        QSize(kWidth / platform::kTwipsPerPixel, kHeight / platform::kTwipsPerPixel)));
    app::CentreWindow(*this);
}
