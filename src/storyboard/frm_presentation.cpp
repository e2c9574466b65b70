#include "storyboard/frm_presentation.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/trace.h"

frmPresentation::frmPresentation() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedSingle);
    setCaption(QStringLiteral("Varnelle"));
    setClientSizePixels(640, 480);
    setPicture(art::BigBlue(QSize(640, 480)));
    app::CentreWindow(*this);
}

void frmPresentation::RunWholePres()
{
    platform::trace(QStringLiteral("presentation"), QStringLiteral("automatic"));
}

void frmPresentation::DoUserInteraction()
{
    platform::trace(QStringLiteral("presentation"), QStringLiteral("interactive"));
}
