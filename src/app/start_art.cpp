#include "app/start_art.h"

#include "controls/program_art.h"
#include "users/dialog_art.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace art {

QPixmap QuickStartFace(const QString& caption, FaceState state)
{
    const QSize size(145, 43);
    QPixmap face = ButtonFace(caption, state == FaceState::Down, size);
    if (state != FaceState::Focus)
        return face;
    // Highlighted: the plate glows from inside and its rim turns gold.
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(plate, 7, 7);
    QRadialGradient glow(plate.center(), plate.width() / 2);
    glow.setColorAt(0, QColor(255, 240, 160, 90));
    glow.setColorAt(1, QColor(255, 240, 160, 0));
    p.fillPath(path, glow);
    p.setPen(QPen(QColor(250, 205, 90), 2.5));
    p.drawPath(path);
    return face;
}

QPixmap CreditsEmblem()
{
    const QSize size(72, 15);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, 71, 14);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(255, 230, 140));
    g.setColorAt(1, QColor(200, 140, 40));
    QPainterPath pill;
    pill.addRoundedRect(r, 7, 7);
    p.fillPath(pill, g);
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.drawPath(pill);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 30, 80));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("Varnelle"));
    return pm;
}

QPixmap PresenterStill()
{
    const QSize size(160, 120);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 120);
    back.setColorAt(0, QColor(30, 50, 110));
    back.setColorAt(1, QColor(10, 18, 50));
    p.fillRect(QRectF(0, 0, 160, 120), back);
    // A figure in silhouette under a spot light.
    QRadialGradient spot(QPointF(80, 40), 70);
    spot.setColorAt(0, QColor(255, 255, 220, 60));
    spot.setColorAt(1, QColor(255, 255, 220, 0));
    p.fillRect(QRectF(0, 0, 160, 120), spot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 12, 35));
    p.drawEllipse(QPointF(80, 46), 17, 20);
    QPainterPath body;
    body.moveTo(36, 120);
    body.cubicTo(40, 84, 60, 72, 80, 72);
    body.cubicTo(100, 72, 120, 84, 124, 120);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(QPen(lightYellow(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 159, 119));
    return pm;
}

} // namespace art
