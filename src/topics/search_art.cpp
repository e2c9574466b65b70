#include "topics/search_art.h"

#include "controls/program_art.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace art {

QPixmap DisabledButtonFace(const QString& caption, QSize size)
{
    const QPixmap face = ButtonFace(caption, false, size);
    QImage img = face.toImage().convertToFormat(QImage::Format_ARGB32);
    // Grey-blue, half the contrast: still the same plate, plainly not live.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int g = qGray(p);
            const int v = 70 + (g - 70) / 2;
            line[x] = qRgba(std::clamp(v - 6, 0, 255), std::clamp(v, 0, 255),
                            std::clamp(v + 18, 0, 255), qAlpha(p));
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    out.setDevicePixelRatio(face.devicePixelRatio());
    return out;
}

QPixmap OptionMark(bool selected, QSize size)
{
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = std::min(size.width(), size.height()) - 3.0;
    const QRectF ring(QPointF((size.width() - d) / 2, (size.height() - d) / 2), QSizeF(d, d));
    // A sunken well with a light-yellow rim.
    QRadialGradient well(ring.center() + QPointF(-d / 6, -d / 6), d * 0.7);
    well.setColorAt(0, QColor(24, 40, 104));
    well.setColorAt(1, QColor(8, 16, 56));
    p.setBrush(well);
    p.setPen(QPen(lightYellow(), 1.6));
    p.drawEllipse(ring);
    if (selected) {
        const qreal dot = d * 0.5;
        const QRectF inner(ring.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot));
        QRadialGradient fill(inner.center() + QPointF(-dot / 5, -dot / 5), dot * 0.75);
        fill.setColorAt(0, QColor(255, 255, 235));
        fill.setColorAt(1, QColor(240, 210, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(inner);
    }
    return pm;
}

} // namespace art
