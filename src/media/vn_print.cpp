#include "media/vn_print.h"

#include "controls/round_half_even.h"
#include "platform/printer.h"
#include "platform/spreadsheet.h"

#include <QObject>
#include <limits>

namespace {

// A position for the layout's 16-bit records: rounded, the half going to
// the even neighbour, held to the records' range.
int16_t to16(double v)
{
    if (v <= std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    if (v >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    return roundHalfEven<int16_t>(v).value_or(0);
}

const QString kArial = QStringLiteral("Arial");

} // namespace

bool VNPrint::DoPrint(const QList<QObject*>& colPrintObjects, int16_t nPrinter,
                      const QString& sHeaderText, const QString& sFooterText)
{
    platform::Printer& printer = platform::Printer::instance();
    // A printer that has left the list prints nothing: the job would go to
    // a printer the user did not choose.
    if (!printer.select(nPrinter)) {
        printer.EndDoc();
        return false;
    }
    printer.setScaleMode(platform::Printer::kPixels);
    printer.setDocName(sHeaderText);

    // Half an inch on every side.
    const double marginX = 1440 / printer.TwipsPerPixelX() / 2;
    const double marginY = 1440 / printer.TwipsPerPixelY() / 2;
    m_pageRect.left = to16(printer.ScaleLeft() + marginX);
    m_pageRect.top = to16(printer.ScaleTop() + marginY);
    m_pageRect.right = to16(printer.ScaleWidth() - marginX);
    m_pageRect.bottom = to16(printer.ScaleHeight() - marginY);

    double w = 0, h = 0;
    m_headerText = sHeaderText;
    m_headerPos = {};
    if (!m_headerText.isEmpty()) {
        PrintHeader(false, w, h);
        m_headerPos.x = to16((printer.ScaleWidth() - w) / 2);
        m_headerPos.y = to16((m_pageRect.top - h) / 2);
    }
    m_footerText = sFooterText;
    m_footerPos = {};
    if (!m_footerText.isEmpty()) {
        PrintFooter(false, w, h);
        m_footerPos.x = to16((printer.ScaleWidth() - w) / 2);
        m_footerPos.y = to16(m_pageRect.bottom + h / 2);
    }

    m_currentRect = m_pageRect;
    PrintHeader(true, w, h);

    for (QObject* object : colPrintObjects) {
        if (auto* ss = qobject_cast<platform::Spreadsheet*>(object)) {
            PrintSpreadsheet(*ss);
            EndObject();
        } else if (auto* mv = qobject_cast<platform::HypertextControl*>(object)) {
            platform::vbPrintMV(mv->lpMVSR(), printer.hDC(), &m_pageRect, &m_currentRect,
                                &m_headerPos, m_headerText, &m_footerPos, m_footerText);
            EndObject();
        }
    }

    PrintFooter(true, w, h);
    printer.EndDoc();
    return false;
}

void VNPrint::PrintHeader(bool bDraw, double& dWidth, double& dHeight)
{
    PrintLine(m_headerText, m_headerPos, kHeaderFontSize, bDraw, dWidth, dHeight);
}

void VNPrint::PrintFooter(bool bDraw, double& dWidth, double& dHeight)
{
    PrintLine(m_footerText, m_footerPos, kFooterFontSize, bDraw, dWidth, dHeight);
}

void VNPrint::PrintLine(const QString& text, platform::MVPoint pos, double size, bool bDraw,
                        double& dWidth, double& dHeight)
{
    platform::Printer& printer = platform::Printer::instance();
    printer.setFontName(kArial);
    printer.setFontSize(size);
    dWidth = printer.TextWidth(text);
    dHeight = printer.TextHeight(text);
    if (bDraw) {
        printer.setCurrentX(pos.x);
        printer.setCurrentY(pos.y);
        printer.Print(text);
    }
}

void VNPrint::PrintSpreadsheet(platform::Spreadsheet& ss)
{
    platform::Printer& printer = platform::Printer::instance();
    // The sheet as its view shows it, from its first cell to its last used
    // one; the control cells are hidden by their zero widths and heights.
    const int firstRow = 1, firstColumn = 1;
    const int rowCount = ss.lastRow() - firstRow + 1;
    const int columnCount = ss.lastColumn() - firstColumn + 1;
    const QRect twips = ss.rangeRect(firstRow, firstColumn, ss.lastRow(), ss.lastColumn());

    // On paper: the cells' own colours, borders and check boxes, no grid.
    platform::Spreadsheet::DrawOptions options;
    options.checkBoxes = true;
    options.gridLines = false;
    if (hypertext::PrintSurface* dc = printer.hDC(); dc && rowCount > 0 && columnCount > 0)
        ss.drawRange(*dc->painter(), m_currentRect.left, m_currentRect.top,
                     m_currentRect.right - m_currentRect.left,
                     m_currentRect.bottom - m_currentRect.top, firstRow, firstColumn, rowCount,
                     columnCount, options);

    m_currentRect.left = m_pageRect.left;
    if (rowCount > 0 && columnCount > 0)
        m_currentRect.top = to16(m_currentRect.top + twips.height() / printer.TwipsPerPixelY());
}

void VNPrint::EndObject()
{
    platform::Printer& printer = platform::Printer::instance();
    printer.setCurrentX(m_currentRect.left);
    printer.setCurrentY(m_currentRect.top);
    printer.Print(QString());
    m_currentRect.left = m_pageRect.left;
    m_currentRect.top = to16(printer.CurrentY());
}
