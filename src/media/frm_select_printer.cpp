#include "media/frm_select_printer.h"

#include "app/common.h"
#include "controls/program_art.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/focus_mark.h"
#include "platform/printer.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr int kButtonLeft[] = {285, 2205};
constexpr int kButtonTop = 1065;
constexpr int kButtonWidth = 1395;
constexpr int kButtonHeight = 600;
const char* const kButtonCaption[] = {QT_TRANSLATE_NOOP("frmSelectPrinter", "OK"),
                                      QT_TRANSLATE_NOOP("frmSelectPrinter", "Cancel")};
const char* const kButtonDescription[] = {
    QT_TRANSLATE_NOOP("frmSelectPrinter", "Print on the chosen printer"),
    QT_TRANSLATE_NOOP("frmSelectPrinter", "Print nothing")};

QSize pixels(int widthTwips, int heightTwips)
{
    return {widthTwips / platform::kTwipsPerPixel, heightTwips / platform::kTwipsPerPixel};
}

} // namespace

frmSelectPrinter::frmSelectPrinter() : Form(QString::fromLatin1(kName))
{
    setBorderStyle(platform::BorderStyle::FixedToolWindow);
    setControlBox(false);
    setCaption(tr("Choose Printer"));
    setClientSize(kClientWidth, kClientHeight);
    // Back colour &H00800000 under the picture.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    setAutoFillBackground(true);
    platform::setAccessibleWindow(*this, true);

    lblPrintTo = new platform::Label(this);
    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(9.75);
    lblPrintTo->setFont(labelFont);
    QPalette yellow = lblPrintTo->palette();
    yellow.setColor(QPalette::WindowText, art::lightYellow());
    lblPrintTo->setPalette(yellow);
    lblPrintTo->setCaption(tr("Print to:"));
    // As wide as its text in the font that stands in for Verdana; a text
    // longer than the room before the list (another language's) moves the
    // list's left edge on, its right edge staying where it is.
    const int labelWidth = platform::PixelsToTwips(
        lblPrintTo->fontMetrics().horizontalAdvance(lblPrintTo->Caption()) + 2);
    lblPrintTo->Move(300, 435, labelWidth, 255);
    const int listLeft = std::max(1185, 300 + labelWidth + 30);

    cmbPrinters = new platform::DropDownList(this);
    QFont listFont(QStringLiteral("Verdana"));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    cmbPrinters->setFont(listFont);
    cmbPrinters->Move(listLeft, 405, 1185 + 2385 - listLeft, 315);
    cmbPrinters->setAccessibleName(lblPrintTo->Caption());
    lblPrintTo->setBuddy(cmbPrinters);

    lblWaiting = new platform::Label(this);
    QFont smallFont(QStringLiteral("Verdana"));
    smallFont.setPointSizeF(7.5);
    lblWaiting->setFont(smallFont);
    lblWaiting->setPalette(yellow);
    lblWaiting->setCaption(tr("Waiting for the print system..."));
    lblWaiting->Move(1185, 750, 2385, 240);
    lblWaiting->hide();

    const QSize face = pixels(kButtonWidth, kButtonHeight);
    for (int n = 0; n < 2; ++n) {
        const QString caption = tr(kButtonCaption[n]);
        imgBtn[std::size_t(2 * n)] = art::ButtonFace(caption, false, face);
        imgBtn[std::size_t(2 * n + 1)] = art::ButtonFace(caption, true, face);
        auto* b = new platform::PictureBox(this);
        b->Move(kButtonLeft[n], kButtonTop, kButtonWidth, kButtonHeight);
        platform::setMousePointer(*b, 99);
        b->setPicture(imgBtn[std::size_t(2 * n)]);
        platform::setAccessibleButton(*b, caption, tr(kButtonDescription[n]));
        connect(b, &platform::PictureBox::MouseDown, this, [this, n] {
            picButton[std::size_t(n)]->setPicture(imgBtn[std::size_t(2 * n + 1)]);
        });
        connect(b, &platform::PictureBox::MouseUp, this,
                [this, n] { picButton[std::size_t(n)]->setPicture(imgBtn[std::size_t(2 * n)]); });
        connect(b, &platform::PictureBox::Click, this, [this, n] { ExitDialog(n == 0 ? 1 : 2); });
        picButton[std::size_t(n)] = b;
    }
    platform::markFocus(*cmbPrinters);
    cmbPrinters->setFocus();
}

void frmSelectPrinter::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & ~Qt::KeypadModifier) {
        Form::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!e->isAutoRepeat())
            ExitDialog(1);
        break;
    case Qt::Key_Escape:
        if (!e->isAutoRepeat())
            ExitDialog(2);
        break;
    default:
        Form::keyPressEvent(e);
    }
}

void frmSelectPrinter::Form_Load()
{
    setPicture(art::BigBlue(pixels(kClientWidth, kClientHeight)));
    app::CentreWindow(*this);

    PrinterIndex = -1;
    m_preselected = -1;
    cmbPrinters->Clear();
    platform::Printers::Refresh();
    fillList();
    if (!platform::Printers::Answered()) {
        m_listChanges = connect(&platform::Printers::changes(),
                                &platform::PrinterListChanges::changed, this, [this] {
                                    fillList();
                                    if (platform::Printers::Answered())
                                        lblWaiting->hide();
                                });
        m_slowTimer = platform::clock().schedule(uint32_t(kSlowAnswerMs), [this] {
            m_slowTimer = 0;
            if (!platform::Printers::Answered())
                lblWaiting->show();
        });
    }
}

void frmSelectPrinter::Form_Unload(int&)
{
    if (m_slowTimer)
        platform::clock().cancel(m_slowTimer);
    m_slowTimer = 0;
    disconnect(m_listChanges);
}

void frmSelectPrinter::fillList()
{
    const int chosen = cmbPrinters->ListIndex();
    const QString chosenName = chosen >= 0 ? cmbPrinters->List(chosen) : QString();
    const bool userChose = chosen >= 0 && chosen != m_preselected;

    int defaultEntry = -1, keptEntry = -1;
    cmbPrinters->Clear();
    const QString defaultName = platform::Printers::DefaultDeviceName();
    for (int i = 0; i < platform::Printers::Count(); ++i) {
        const platform::PrinterEntry& item = platform::Printers::Item(i);
        // The copy as a PDF is named in the language spoken.
        const QString name =
            item.pdf ? tr("Save as PDF", "the entry of the printer list") : item.DeviceName;
        cmbPrinters->AddItem(name);
        const int entry = cmbPrinters->ListCount() - 1;
        cmbPrinters->setItemData(entry, i);
        if (!defaultName.isEmpty() && name == defaultName)
            defaultEntry = entry;
        if (userChose && name == chosenName)
            keptEntry = entry;
    }
    PrinterIndex = -1;
    m_preselected = -1;
    if (cmbPrinters->ListCount() > 0) {
        if (keptEntry >= 0) {
            cmbPrinters->setListIndex(keptEntry);
        } else {
            m_preselected = defaultEntry >= 0 ? defaultEntry : 0;
            cmbPrinters->setListIndex(m_preselected);
        }
        PrinterIndex = int16_t(cmbPrinters->ItemData(cmbPrinters->ListIndex()));
    }
}

void frmSelectPrinter::ExitDialog(int nAction)
{
    const int entry = cmbPrinters->ListIndex();
    PrinterIndex = entry >= 0 ? int16_t(cmbPrinters->ItemData(entry)) : int16_t(-1);
    Action = nAction;
    Hide();
}
