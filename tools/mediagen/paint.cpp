#include "paint.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace mediagen {

QColor seriesColour(int index)
{
    static const QColor colours[] = {kAccent,
                                     kGreen,
                                     kSky,
                                     kRed,
                                     kViolet,
                                     QColor(224, 206, 96),
                                     QColor(80, 190, 180),
                                     QColor(236, 128, 170)};
    return colours[std::abs(index) % 8];
}

QFont font(double px, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setBold(bold);
    return f;
}

void paintPanel(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
    p.save();
    p.setClipRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = r.left() - r.height(); x < r.right(); x += 6)
        p.drawLine(x, r.bottom(), x + r.height(), r.top());
    p.restore();
}

bool saveBmp(const QImage& img, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage indexed = img.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    return indexed.save(path, "BMP");
}

} // namespace mediagen
