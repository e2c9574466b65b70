#include "platform/printer.h"

#include "hypertext/paged_print_surface.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <langinfo.h>
#include <vector>

namespace platform {

namespace {

struct PrinterList
{
    std::vector<PrinterEntry> entries;
    bool listed = false;
    bool pdfOffered = true;
};

PrinterList& list()
{
    static PrinterList l;
    return l;
}

PdfFileChooser& chooser()
{
    static PdfFileChooser c;
    return c;
}

// The paper of the user's locale (LC_PAPER): Letter where it is the custom,
// A4 elsewhere.
QPageSize localePaper()
{
    // glibc gives the paper's size in millimetres.
    const auto width = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
    const auto height = int(reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (width == 216 && height == 279)
        return QPageSize(QPageSize::Letter);
    if (width == 216 && height == 356)
        return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::A4);
}

} // namespace

const QString Printers::kPdfEntryName = QStringLiteral("Save as PDF");

void Printers::Refresh()
{
    PrinterList& l = list();
    l.entries.clear();
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        l.entries.push_back({name, false});
    if (l.pdfOffered)
        l.entries.push_back({kPdfEntryName, true});
    l.listed = true;
}

int Printers::Count()
{
    if (!list().listed)
        Refresh();
    return int(list().entries.size());
}

PrinterEntry Printers::Item(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return list().entries[size_t(index)];
}

QString Printers::DefaultDeviceName()
{
    return QPrinterInfo::defaultPrinterName();
}

void Printers::setPdfEntryOffered(bool offered)
{
    list().pdfOffered = offered;
    list().listed = false;
}

QString AskPdfFileName(QWidget* parent, const QString& suggestedPath)
{
    QString path =
        chooser() ? chooser()(parent, suggestedPath)
                  : QFileDialog::getSaveFileName(parent, Printers::kPdfEntryName, suggestedPath,
                                                 QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(u"pdf", Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    return path;
}

void setPdfFileChooser(PdfFileChooser c)
{
    chooser() = std::move(c);
}

// ------------------------------------------------------------- the printer

Printer& Printer::instance()
{
    static Printer p;
    // A job's device must go before the application does.
    static const bool registered = [] {
        qAddPostRoutine(&Printer::release);
        return true;
    }();
    (void)registered;
    return p;
}

void Printer::release()
{
    instance().EndDoc();
    instance().m_device.reset();
}

Printer::Printer() : m_font(QStringLiteral("Arial"))
{
    m_font.setPointSizeF(8.25);
    m_entry = {Printers::DefaultDeviceName(), false};
}

Printer::~Printer() = default;

bool Printer::select(int index)
{
    const PrinterEntry e = Printers::Item(index);
    if (e.DeviceName.isEmpty())
        return false;
    EndDoc();
    m_entry = e;
    m_device.reset();
    return true;
}

void Printer::setPdfFileName(const QString& path)
{
    m_pdfFile = path;
    if (m_entry.pdf && !m_painter)
        m_device.reset();
}

void Printer::setDocName(const QString& name)
{
    m_docName = name;
    if (m_device && !m_painter)
        m_device->setDocName(m_docName.isEmpty() ? QStringLiteral("Varnelle") : m_docName);
}

void Printer::makeDevice() const
{
    if (m_device)
        return;
    if (m_entry.pdf) {
        m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_device->setOutputFormat(QPrinter::PdfFormat);
        m_device->setOutputFileName(m_pdfFile);
        m_device->setPageSize(localePaper());
        m_device->setPageMargins(QMarginsF(0, 0, 0, 0));
    } else {
        m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_device->setPrinterName(m_entry.DeviceName);
    }
    m_device->setDocName(m_docName.isEmpty() ? QStringLiteral("Varnelle") : m_docName);
    m_device->setResolution(kResolution);
    // Positions count from the corner of the sheet: the margins the program
    // sets are measured from the paper's edges.
    m_device->setFullPage(true);
}

bool Printer::begin()
{
    if (m_painter)
        return m_painter->isActive();
    makeDevice();
    m_painter = std::make_unique<QPainter>();
    // A queue that has gone since the list was made: Qt would take the
    // default queue instead, a printer the user did not choose.
    const bool queueThere = m_entry.pdf || m_device->printerName() == m_entry.DeviceName;
    if (!queueThere || !m_painter->begin(m_device.get())) {
        m_failed = true;
        return false;
    }
    m_failed = false;
    m_surface = std::make_unique<hypertext::PagedPrintSurface>(m_painter.get(), m_device.get());
    return true;
}

void Printer::setScaleMode(int mode)
{
    if (mode == kTwips || mode == kPixels)
        m_scaleMode = mode;
}

// From the device: a print system may give a queue another resolution than
// the one asked for.
double Printer::TwipsPerPixelX() const
{
    makeDevice();
    return 1440.0 / m_device->logicalDpiX();
}

double Printer::TwipsPerPixelY() const
{
    makeDevice();
    return 1440.0 / m_device->logicalDpiY();
}

double Printer::toUnitsX(double pixels) const
{
    return m_scaleMode == kPixels ? pixels : pixels * TwipsPerPixelX();
}
double Printer::toUnitsY(double pixels) const
{
    return m_scaleMode == kPixels ? pixels : pixels * TwipsPerPixelY();
}
double Printer::toPixelsX(double units) const
{
    return m_scaleMode == kPixels ? units : units / TwipsPerPixelX();
}
double Printer::toPixelsY(double units) const
{
    return m_scaleMode == kPixels ? units : units / TwipsPerPixelY();
}

double Printer::ScaleWidth() const
{
    makeDevice();
    return toUnitsX(m_device->paperRect(QPrinter::DevicePixel).width());
}

double Printer::ScaleHeight() const
{
    makeDevice();
    return toUnitsY(m_device->paperRect(QPrinter::DevicePixel).height());
}

void Printer::setFontName(const QString& name)
{
    m_font.setFamily(name);
}

void Printer::setFontSize(double points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

double Printer::TextWidth(const QString& text) const
{
    makeDevice();
    return toUnitsX(QFontMetricsF(m_font, m_device.get()).horizontalAdvance(text));
}

double Printer::TextHeight(const QString& text) const
{
    (void)text;
    makeDevice();
    return toUnitsY(QFontMetricsF(m_font, m_device.get()).height());
}

void Printer::Print(const QString& text)
{
    if (begin() && !text.isEmpty()) {
        m_painter->save();
        m_painter->setFont(m_font);
        m_painter->setPen(Qt::black);
        const QFontMetricsF fm(m_font, m_device.get());
        m_painter->drawText(QPointF(toPixelsX(m_x), toPixelsY(m_y) + fm.ascent()), text);
        m_painter->restore();
    }
    m_y += TextHeight(text);
    m_x = ScaleLeft();
}

void Printer::EndDoc()
{
    if (m_painter) {
        m_surface.reset();
        if (m_painter->isActive() && !m_painter->end())
            m_failed = true;
        m_painter.reset();
        if (m_device && m_device->printerState() == QPrinter::Error)
            m_failed = true;
        // The next job starts on a fresh device.
        m_device.reset();
    }
    m_x = ScaleLeft();
    m_y = ScaleTop();
}

hypertext::PrintSurface* Printer::hDC()
{
    return begin() ? m_surface.get() : nullptr;
}

} // namespace platform
