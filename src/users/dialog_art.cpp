#include "users/dialog_art.h"

#include "controls/program_art.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace art {

QPixmap OptionMark(bool selected)
{
    QPixmap pm = ScreenCanvas(QSize(23, 19));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(5.5, 3.5, 12, 12);
    // A sunken well: dark inside, light rim.
    QRadialGradient well(ring.center() + QPointF(-1.5, -1.5), 8);
    well.setColorAt(0, QColor(30, 50, 120));
    well.setColorAt(1, QColor(10, 20, 70));
    p.setBrush(well);
    p.setPen(QPen(lightYellow(), 1.4));
    p.drawEllipse(ring);
    if (selected) {
        QRadialGradient dot(ring.center() + QPointF(-1, -1), 5);
        dot.setColorAt(0, QColor(255, 255, 230));
        dot.setColorAt(1, QColor(240, 200, 80));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(ring.center(), 3.6, 3.6);
    }
    return pm;
}

QPixmap DisabledFace(const QPixmap& face)
{
    QPixmap pm(face.size());
    pm.setDevicePixelRatio(face.devicePixelRatio());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Faded and grey: the plate stays in place but reads as out of reach.
    QImage grey = face.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, std::min(255, g + 30), qAlpha(line[x]));
        }
    }
    grey.setDevicePixelRatio(face.devicePixelRatio());
    p.setOpacity(0.55);
    p.drawImage(QPointF(0, 0), grey);
    return pm;
}

} // namespace art
