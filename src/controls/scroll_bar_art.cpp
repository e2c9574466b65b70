#include "controls/scroll_bar_art.h"

#include "controls/program_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace art {

namespace {

const QColor kInk(8, 16, 56);
const QColor kDeepBlue(16, 32, 96);
const QColor kMidBlue(40, 72, 160);
const QColor kLightBlue(120, 160, 230);

// A square plate, raised (light from the top) or sunken.
void paintPlate(QPainter& p, const QRectF& r, bool raised, qreal lift)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (raised) {
        g.setColorAt(0, kLightBlue.lighter(100 + int(lift * 100)));
        g.setColorAt(0.45, kMidBlue.lighter(100 + int(lift * 100)));
        g.setColorAt(1, kDeepBlue);
    } else {
        g.setColorAt(0, kInk);
        g.setColorAt(0.5, kDeepBlue);
        g.setColorAt(1, kMidBlue);
    }
    QPainterPath plate;
    plate.addRoundedRect(r, 3, 3);
    p.fillPath(plate, g);
    // A bright rim on the lit side of a raised plate, a dark one inside a
    // sunken one.
    p.setPen(QPen(raised ? QColor(200, 220, 255, 150) : QColor(0, 0, 0, 120), 1));
    p.drawLine(QPointF(r.left() + 2.5, r.top() + 1.5), QPointF(r.right() - 2.5, r.top() + 1.5));
    p.setPen(QPen(kInk, 1));
    p.drawPath(plate);
}

QPolygonF arrowhead(ArrowDirection d)
{
    // Half-pixel apexes on a 17-pixel square keep the slanted edges even.
    switch (d) {
    case ArrowDirection::Up:
        return QPolygonF({{3.5, 11}, {13.5, 11}, {8.5, 5.5}});
    case ArrowDirection::Down:
        return QPolygonF({{3.5, 6}, {13.5, 6}, {8.5, 11.5}});
    case ArrowDirection::Left:
        return QPolygonF({{11, 3.5}, {11, 13.5}, {5.5, 8.5}});
    case ArrowDirection::Right:
        return QPolygonF({{6, 3.5}, {6, 13.5}, {11.5, 8.5}});
    }
    return {};
}

} // namespace

QPixmap ScrollArrow(ArrowDirection direction, bool pressed)
{
    QPixmap pm = ScreenCanvas({kScrollBarBreadth, kScrollBarBreadth});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintPlate(p, QRectF(0.5, 0.5, 16, 16), !pressed, 0);
    const QPolygonF head = arrowhead(direction).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 130));
    p.drawPolygon(head.translated(0.8, 0.8));
    p.setBrush(pressed ? lightYellow().darker(115) : lightYellow());
    p.drawPolygon(head);
    return pm;
}

QPixmap ScrollTrack(Qt::Orientation orientation)
{
    const bool vertical = orientation == Qt::Vertical;
    const QSize size = vertical ? QSize(kScrollBarBreadth, kScrollTrackLength)
                                : QSize(kScrollTrackLength, kScrollBarBreadth);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    // A groove: dark at both edges across the bar, the same all along it.
    QLinearGradient g =
        vertical ? QLinearGradient(0, 0, size.width(), 0) : QLinearGradient(0, 0, 0, size.height());
    g.setColorAt(0, kInk);
    g.setColorAt(0.25, kDeepBlue);
    g.setColorAt(0.6, QColor(26, 48, 124));
    g.setColorAt(1, QColor(30, 54, 132));
    p.fillRect(all, g);
    // Light blue threads every 8 pixels repeat exactly within the 32-pixel
    // length, so tiles meet without a seam.
    p.setRenderHint(QPainter::Antialiasing);
    QColor thread = kLightBlue;
    thread.setAlpha(40);
    p.setPen(QPen(thread, 1));
    const qreal across = kScrollBarBreadth;
    for (qreal s = -across; s < kScrollTrackLength + across; s += 8) {
        if (vertical)
            p.drawLine(QPointF(0, s), QPointF(across, s + across));
        else
            p.drawLine(QPointF(s, 0), QPointF(s + across, across));
    }
    // Sunken edges: a shadow on the near side, a faint light on the far one.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0, 160));
    if (vertical)
        p.drawLine(QPointF(0, 0), QPointF(0, size.height()));
    else
        p.drawLine(QPointF(0, 0), QPointF(size.width(), 0));
    p.setPen(QColor(120, 160, 230, 110));
    if (vertical)
        p.drawLine(QPointF(16, 0), QPointF(16, size.height()));
    else
        p.drawLine(QPointF(0, 16), QPointF(size.width(), 16));
    return pm;
}

QPixmap ScrollThumb()
{
    QPixmap pm = ScreenCanvas({kScrollBarBreadth, kScrollBarBreadth});
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintPlate(p, QRectF(0.5, 0.5, 16, 16), true, 0.25);
    // Grip: nine small studs, each with a shadow below and to the right.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF stud(5 + 3 * i, 5 + 3 * j, 1.6, 1.6);
            p.fillRect(stud.translated(0.8, 0.8), QColor(0, 0, 0, 140));
            p.fillRect(stud, lightYellow());
        }
    }
    return pm;
}

} // namespace art
