/*
 * Prints through a painter and a paged device that it borrows and does not delete; headers and
 * footers both go through drawLine, differing only in point size.
 */
#include "hypertext/paged_print_surface.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace hypertext {

PagedPrintSurface::PagedPrintSurface(QPainter* painter, QPagedPaintDevice* device)
    : m_painter(painter), m_device(device)
{
}

QPaintDevice* PagedPrintSurface::device()
{
    return m_device;
}

bool PagedPrintSurface::newPage()
{
    if (!m_device->newPage())
        return false;
    // Counts successful starts only; the count begins at 1 for the page already open.
    ++m_pages;
    return true;
}

void PagedPrintSurface::drawLine(const QString& text, const QPoint& topLeft, int pointSize)
{
    if (text.isEmpty())
        return;
    m_painter->save();
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pointSize);
    m_painter->setFont(f);
    m_painter->setPen(Qt::black);
    // Measured for the device, so the ascent is in its pixels; drawText wants the baseline, not
    // the top.
    const QFontMetrics fm(f, m_device);
    m_painter->drawText(topLeft + QPoint(0, fm.ascent()), text);
    m_painter->restore();
}

void PagedPrintSurface::drawHeader(const QString& text, const QPoint& topLeft)
{
    drawLine(text, topLeft, 9);
}

void PagedPrintSurface::drawFooter(const QString& text, const QPoint& topLeft)
{
    drawLine(text, topLeft, 7);
}

} // namespace hypertext
