// A print surface over a painter on a paged device (a QPrinter, a PDF
// writer): headers in Arial 9 point, footers in Arial 7 point.
#pragma once

#include "hypertext/print_surface.h"

class QPagedPaintDevice;

namespace hypertext {

class PagedPrintSurface : public PrintSurface
{
public:
    // The painter must be active on device.
    PagedPrintSurface(QPainter* painter, QPagedPaintDevice* device);

    QPainter* painter() override { return m_painter; }
    QPaintDevice* device() override;
    bool newPage() override;
    void drawHeader(const QString& text, const QPoint& topLeft) override;
    void drawFooter(const QString& text, const QPoint& topLeft) override;

    int pagesStarted() const { return m_pages; }

private:
    void drawLine(const QString& text, const QPoint& topLeft, int pointSize);

    QPainter* m_painter;
    QPagedPaintDevice* m_device;
    int m_pages = 1;
};

} // namespace hypertext
