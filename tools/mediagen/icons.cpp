#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace mediagen {

QStringList iconNames()
{
    return {QStringLiteral("goals"),       QStringLiteral("cash"), QStringLiteral("insurance"),
            QStringLiteral("investments"), QStringLiteral("tax"),  QStringLiteral("retirement"),
            QStringLiteral("estate"),      QStringLiteral("home"), QStringLiteral("guide"),
            QStringLiteral("family")};
}

bool isIcon(const QString& name)
{
    return iconNames().contains(name);
}

void paintIcon(QPainter& p, const QRectF& area, const QString& name, const QColor& ink,
               const QColor& accent)
{
    const double s = std::min(area.width(), area.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.center().x() - s / 2, area.center().y() - s / 2);
    p.scale(s / 100.0, s / 100.0);
    const QPen line(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("goals")) {
        p.drawEllipse(QPointF(46, 54), 38, 38);
        p.drawEllipse(QPointF(46, 54), 22, 22);
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(46, 54), 8, 8);
        p.setPen(QPen(accent, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(46, 54), QPointF(88, 12));
        p.drawLine(QPointF(88, 12), QPointF(76, 12));
        p.drawLine(QPointF(88, 12), QPointF(88, 24));
    } else if (name == QLatin1String("cash")) {
        for (int i = 0; i < 4; ++i) {
            const QRectF coin(10, 70 - i * 14, 52, 20);
            p.setBrush(i == 3 ? accent : ink.darker(130));
            p.drawEllipse(coin);
        }
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(56, 30, 36, 56), 6, 6);
        p.setPen(QPen(accent, 5));
        p.drawLine(QPointF(64, 46), QPointF(84, 46));
        p.drawLine(QPointF(64, 60), QPointF(84, 60));
        p.drawLine(QPointF(64, 74), QPointF(78, 74));
    } else if (name == QLatin1String("insurance")) {
        QPainterPath canopy;
        canopy.moveTo(8, 52);
        canopy.cubicTo(12, 10, 88, 10, 92, 52);
        canopy.cubicTo(84, 44, 76, 44, 70, 52);
        canopy.cubicTo(62, 44, 56, 44, 50, 52);
        canopy.cubicTo(44, 44, 36, 44, 30, 52);
        canopy.cubicTo(24, 44, 14, 44, 8, 52);
        p.setBrush(accent);
        p.drawPath(canopy);
        p.setBrush(Qt::NoBrush);
        QPainterPath handle;
        handle.moveTo(50, 50);
        handle.lineTo(50, 82);
        handle.cubicTo(50, 94, 34, 94, 34, 84);
        p.drawPath(handle);
    } else if (name == QLatin1String("investments")) {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(12, 64, 16, 26));
        p.drawRect(QRectF(36, 50, 16, 40));
        p.drawRect(QRectF(60, 34, 16, 56));
        p.setPen(QPen(accent, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath up;
        up.moveTo(10, 50);
        up.lineTo(40, 30);
        up.lineTo(58, 38);
        up.lineTo(90, 12);
        p.drawPath(up);
        p.drawLine(QPointF(90, 12), QPointF(78, 13));
        p.drawLine(QPointF(90, 12), QPointF(89, 24));
    } else if (name == QLatin1String("tax")) {
        QPainterPath sheet;
        sheet.moveTo(20, 8);
        sheet.lineTo(64, 8);
        sheet.lineTo(82, 26);
        sheet.lineTo(82, 92);
        sheet.lineTo(20, 92);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.drawLine(QPointF(64, 8), QPointF(64, 26));
        p.drawLine(QPointF(64, 26), QPointF(82, 26));
        p.setPen(QPen(accent, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(36, 78), QPointF(66, 40));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(38, 44), 6, 6);
        p.drawEllipse(QPointF(64, 74), 6, 6);
    } else if (name == QLatin1String("retirement")) {
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawChord(QRectF(22, 34, 56, 56), 0, 180 * 16);
        p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 7; ++i) {
            const double a = M_PI * (0.08 + 0.84 * i / 6.0);
            p.drawLine(QPointF(50 + 36 * std::cos(a), 62 - 36 * std::sin(a)),
                       QPointF(50 + 46 * std::cos(a), 62 - 46 * std::sin(a)));
        }
        p.setPen(line);
        p.drawLine(QPointF(6, 64), QPointF(94, 64));
        p.drawLine(QPointF(20, 78), QPointF(80, 78));
        p.drawLine(QPointF(34, 90), QPointF(66, 90));
    } else if (name == QLatin1String("estate")) {
        p.drawRoundedRect(QRectF(16, 10, 62, 80), 4, 4);
        p.drawLine(QPointF(28, 28), QPointF(66, 28));
        p.drawLine(QPointF(28, 42), QPointF(66, 42));
        p.drawLine(QPointF(28, 56), QPointF(52, 56));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(70, 76), 16, 16);
        QPolygonF ribbon;
        ribbon << QPointF(62, 88) << QPointF(58, 100) << QPointF(66, 96) << QPointF(70, 100)
               << QPointF(72, 90);
        p.drawPolygon(ribbon);
    } else if (name == QLatin1String("home")) {
        QPainterPath house;
        house.moveTo(10, 48);
        house.lineTo(50, 12);
        house.lineTo(90, 48);
        p.drawPath(house);
        p.drawRect(QRectF(22, 44, 56, 46));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(42, 62, 16, 28));
    } else if (name == QLatin1String("guide")) {
        QPainterPath left, right;
        left.moveTo(50, 24);
        left.cubicTo(36, 14, 20, 14, 8, 20);
        left.lineTo(8, 82);
        left.cubicTo(20, 76, 36, 76, 50, 86);
        right.moveTo(50, 24);
        right.cubicTo(64, 14, 80, 14, 92, 20);
        right.lineTo(92, 82);
        right.cubicTo(80, 76, 64, 76, 50, 86);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(50, 24), QPointF(50, 86));
        p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(18, 34 + i * 12), QPointF(40, 34 + i * 12 + 2));
            p.drawLine(QPointF(60, 36 + i * 12), QPointF(82, 34 + i * 12));
        }
    } else if (name == QLatin1String("family")) {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(26, 28), 11, 11);
        p.drawEllipse(QPointF(70, 26), 12, 12);
        p.drawRoundedRect(QRectF(10, 44, 32, 46), 12, 12);
        p.drawRoundedRect(QRectF(52, 44, 36, 46), 12, 12);
        p.setBrush(accent);
        p.drawEllipse(QPointF(48, 56), 8, 8);
        p.drawRoundedRect(QRectF(37, 66, 22, 26), 8, 8);
    }
    p.restore();
}

} // namespace mediagen
