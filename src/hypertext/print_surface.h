// What printing a topic needs of a printer: a painter on the current page,
// the device it paints on (for resolution), starting the next page, and
// drawing the header and footer lines at their positions.
#pragma once

#include <QPoint>
#include <QString>

class QPainter;
class QPaintDevice;

namespace hypertext {

class PrintSurface
{
public:
    virtual ~PrintSurface() = default;
    virtual QPainter* painter() = 0;
    virtual QPaintDevice* device() = 0;
    // Ends the current page and starts the next; false when the printer
    // cannot go on.
    virtual bool newPage() = 0;
    // topLeft is the line's top left corner in device pixels.
    virtual void drawHeader(const QString& text, const QPoint& topLeft) = 0;
    virtual void drawFooter(const QString& text, const QPoint& topLeft) = 0;
};

} // namespace hypertext
