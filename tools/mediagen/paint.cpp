#include "paint.h"

#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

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

QList<QRgb> paletteOf(const QImage& img)
{
    // Colours grouped by their top five bits per channel; the 256 groups
    // that cover the most pixels give the palette, each as the mean of its
    // pixels. Flat areas of a picture (panels, table cells, text) are then
    // exact colours of the palette and stay clean; only gradients dither.
    struct Bucket
    {
        qint64 n = 0, r = 0, g = 0, b = 0;
    };
    std::vector<Bucket> buckets(32768);
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            Bucket& k =
                buckets[size_t(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
            ++k.n;
            k.r += qRed(c);
            k.g += qGreen(c);
            k.b += qBlue(c);
        }
    }
    std::vector<const Bucket*> used;
    for (const Bucket& k : buckets)
        if (k.n > 0)
            used.push_back(&k);
    std::sort(used.begin(), used.end(),
              [](const Bucket* a, const Bucket* b) { return a->n > b->n; });
    QList<QRgb> palette;
    for (size_t i = 0; i < used.size() && i < 256; ++i) {
        const Bucket& k = *used[i];
        palette << qRgb(int(k.r / k.n), int(k.g / k.n), int(k.b / k.n));
    }
    return palette;
}

bool saveBmp(const QImage& img, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage indexed =
        img.convertToFormat(QImage::Format_Indexed8, paletteOf(img), Qt::DiffuseDither);
    // The bytes that pad each row to a multiple of four are written too:
    // cleared, the same picture always gives the same file.
    for (int y = 0; y < indexed.height(); ++y)
        std::fill(indexed.scanLine(y) + indexed.width(),
                  indexed.scanLine(y) + indexed.bytesPerLine(), uchar(0));
    return indexed.save(path, "BMP");
}

} // namespace mediagen
