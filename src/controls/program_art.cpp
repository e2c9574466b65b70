#include "controls/program_art.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace art {

namespace {

const QColor kDeepBlue(16, 32, 96);
const QColor kMidBlue(40, 72, 160);
const QColor kLightBlue(120, 160, 230);

// The texture: fine diagonal threads in two directions over a vertical
// gradient, deterministic so that every window looks the same.
void paintTexture(QPainter& p, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kMidBlue.darker(120));
    g.setColorAt(1, kDeepBlue);
    p.fillRect(r, g);
    QColor thread = kLightBlue;
    thread.setAlpha(34);
    p.setPen(QPen(thread, 1.0));
    const qreal step = 6;
    for (qreal x = r.left() - r.height(); x < r.right(); x += step) {
        p.drawLine(QPointF(x, r.top()), QPointF(x + r.height(), r.bottom()));
        p.drawLine(QPointF(x + r.height(), r.top()), QPointF(x, r.bottom()));
    }
    thread.setAlpha(22);
    p.setPen(QPen(thread, 0.6));
    for (qreal y = r.top() + 1.5; y < r.bottom(); y += 3)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

} // namespace

QPixmap ScreenCanvas(QSize size)
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const qreal r = app ? app->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(int(std::ceil(size.width() * r)), int(std::ceil(size.height() * r))));
    pm.setDevicePixelRatio(r);
    pm.fill(Qt::transparent);
    return pm;
}

QColor lightYellow()
{
    return QColor(255, 255, 192);
}

QPixmap BigBlue(QSize size)
{
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintTexture(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

QPixmap ButtonFace(const QString& caption, bool pressed, QSize size)
{
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0, pressed ? kDeepBlue : kLightBlue);
    g.setColorAt(0.5, pressed ? kMidBlue.darker(130) : kMidBlue);
    g.setColorAt(1, pressed ? kMidBlue : kDeepBlue);
    QPainterPath path;
    path.addRoundedRect(plate, 7, 7);
    p.fillPath(path, g);
    p.setPen(QPen(pressed ? kDeepBlue.darker(150) : lightYellow(), 1.5));
    p.drawPath(path);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    // The largest size up to 15 pixels that leaves the caption a margin.
    int px = std::min(15, size.height() / 2);
    for (f.setPixelSize(px);
         px > 8 && QFontMetricsF(f).horizontalAdvance(caption) > plate.width() - 10;
         f.setPixelSize(--px)) {
    }
    p.setFont(f);
    const QRectF text = plate.translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(text.translated(1, 1), Qt::AlignCenter, caption);
    p.setPen(lightYellow());
    p.drawText(text, Qt::AlignCenter, caption);
    return pm;
}

QPixmap SplashPicture(bool quiet)
{
    const QSize size(448, 280);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    paintTexture(p, all);
    const auto frame = [&] {
        p.setPen(QPen(lightYellow(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(all.adjusted(1, 1, -1, -1));
    };
    if (quiet) {
        frame();
        return pm;
    }
    // A rising chart of bars and a trend line behind the name.
    const qreal base = 236;
    for (int i = 0; i < 9; ++i) {
        const qreal h = 26 + 13 * i + 9 * std::sin(i * 1.7);
        QLinearGradient bar(0, base - h, 0, base);
        bar.setColorAt(0, QColor(250, 210, 90, 190));
        bar.setColorAt(1, QColor(200, 140, 40, 120));
        p.fillRect(QRectF(214 + i * 24, base - h, 16, h), bar);
    }
    QPainterPath trend;
    trend.moveTo(206, 206);
    for (int i = 0; i < 9; ++i)
        trend.lineTo(222 + i * 24, base - 34 - 13 * i - 9 * std::sin(i * 1.7));
    p.setPen(QPen(lightYellow(), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trend);
    p.setPen(QPen(kLightBlue, 1));
    p.drawLine(QPointF(200, base + 0.5), QPointF(432, base + 0.5));

    QFont name(QStringLiteral("Verdana"));
    name.setPixelSize(46);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(QRectF(26, 40, 400, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Varnelle"));
    p.setPen(lightYellow());
    p.drawText(QRectF(24, 38, 400, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Varnelle"));
    QFont tag(QStringLiteral("Verdana"));
    tag.setPixelSize(15);
    p.setFont(tag);
    p.setPen(QColor(220, 230, 255));
    p.drawText(QRectF(26, 98, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("art", "A guide to personal financial planning"));
    tag.setPixelSize(12);
    p.setFont(tag);
    p.setPen(kLightBlue);
    p.drawText(QRectF(26, 250, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("art", "Loading..."));
    frame();
    return pm;
}

} // namespace art
