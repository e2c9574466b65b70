#include "media/print_art.h"

#include "controls/program_art.h"

#include <QPainter>

namespace art {

QPixmap PrintNoticeBackground(QSize size)
{
    QPixmap pm = BigBlue(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    // A two-step raised edge: light at the top and left, dark at the
    // bottom and right, as a dialog frame.
    const QColor light(150, 180, 240), lighter(200, 215, 250);
    const QColor dark(8, 16, 56), darker(0, 0, 24);
    const auto edge = [&](qreal inset, const QColor& topLeft, const QColor& bottomRight) {
        const QRectF r = all.adjusted(inset + 0.5, inset + 0.5, -inset - 0.5, -inset - 0.5);
        p.setPen(QPen(topLeft, 1));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QPen(bottomRight, 1));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    edge(0, lighter, darker);
    edge(1, light, dark);
    return pm;
}

} // namespace art
