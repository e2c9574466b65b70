#include "controls/tab_art.h"

#include "controls/program_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace art {

namespace {

const QColor kLightBlue(120, 160, 230);

// The tab hangs below the page: straight along the top, sides drawn in a
// little, rounded at the bottom. The outline runs from the top right corner
// round to the top left one; closed, it is the tab's shape.
QPainterPath tabOutline(const QRectF& r, bool closed)
{
    const qreal inset = 4, radius = 7;
    QPainterPath path;
    path.moveTo(r.right(), r.top());
    path.lineTo(r.right() - inset, r.bottom() - radius);
    path.quadTo(r.right() - inset, r.bottom(), r.right() - inset - radius, r.bottom());
    path.lineTo(r.left() + inset + radius, r.bottom());
    path.quadTo(r.left() + inset, r.bottom(), r.left() + inset, r.bottom() - radius);
    path.lineTo(r.left(), r.top());
    if (closed)
        path.closeSubpath();
    return path;
}

} // namespace

QString TabCaption(int tab)
{
    static const std::array<const char*, 4> words = {
        QT_TRANSLATE_NOOP("CTabStrip", "Basics"), QT_TRANSLATE_NOOP("CTabStrip", "Details"),
        QT_TRANSLATE_NOOP("CTabStrip", "Strategies"), QT_TRANSLATE_NOOP("CTabStrip", "Monitoring")};
    if (tab < 0 || tab > 3)
        return {};
    return QCoreApplication::translate("CTabStrip", words[size_t(tab)]);
}

namespace {

// The largest bold size up to 14 pixels at which every tab's word leaves a
// margin, so that the four faces read alike.
QFont captionFont(qreal room)
{
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    const auto fits = [&f, room] {
        for (int t = 0; t < 4; ++t)
            if (QFontMetricsF(f).horizontalAdvance(TabCaption(t)) > room)
                return false;
        return true;
    };
    int px = 14;
    for (f.setPixelSize(px); px > 8 && !fits(); f.setPixelSize(--px)) {
    }
    return f;
}

QPixmap paintTabFace(int picture)
{
    const int tab = (picture - 1) / 4;
    const int look = (picture - 1) % 4 + 1;
    const bool selected = look == 1 || look == 4;
    const bool hovered = look == 3 || look == 4;

    const QSize size(kTabFaceWidth, kTabFaceHeight);
    // The texture gives the canvas its pixel ratio; outside the tab's shape
    // the picture is transparent, so the window shows through.
    const QPixmap texture = BigBlue(size);
    QPixmap pm(texture.size());
    pm.setDevicePixelRatio(texture.devicePixelRatio());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    const QRectF body = all.adjusted(0.75, 0, -0.75, -0.75);
    const QPainterPath shape = tabOutline(body, true);

    p.save();
    p.setClipPath(shape);
    p.drawPixmap(0, 0, texture);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    if (selected) {
        // Lit from the page above it.
        QColor lit = kLightBlue;
        lit.setAlpha(hovered ? 140 : 90);
        shade.setColorAt(0, lit);
        lit.setAlpha(0);
        shade.setColorAt(0.7, lit);
    } else {
        // Set back behind the page.
        shade.setColorAt(0, QColor(0, 0, 24, hovered ? 90 : 140));
        shade.setColorAt(1, QColor(0, 0, 24, hovered ? 30 : 70));
    }
    p.fillRect(all, shade);
    if (hovered) {
        // The mouse over a tab lights its edge from inside.
        QColor glow = kLightBlue.lighter(115);
        glow.setAlpha(selected ? 170 : 140);
        p.setPen(QPen(glow, 5));
        p.drawPath(shape);
    }
    p.restore();

    // A dark edge just outside the rim, so that the tab stands out on a
    // light window too.
    QPainterPathStroker edge;
    edge.setWidth(3);
    p.fillPath(edge.createStroke(tabOutline(body, !selected)).subtracted(shape),
               QColor(8, 16, 56, 190));
    // Outline: a tab behind the page is closed along the top; the selected
    // one is open there, joined to the page.
    QPen rim(selected ? lightYellow() : (hovered ? kLightBlue.lighter(120) : kLightBlue),
             selected ? 1.5 : 1);
    if (!selected && !hovered)
        rim.setColor(QColor(120, 160, 230, 170));
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tabOutline(body, !selected));

    const QString caption = TabCaption(tab);
    const QFont font = captionFont(body.width() - 2 * 4 - 10);
    p.setFont(font);
    // Centred in the part of the tab above its rounded corners' depth.
    const QRectF text = body.adjusted(4, 0, -4, -2);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(text.translated(1, 1), Qt::AlignCenter, caption);
    QColor ink = lightYellow();
    if (selected && hovered)
        ink = QColor(255, 255, 232);
    p.setPen(ink);
    p.drawText(text, Qt::AlignCenter, caption);
    return pm;
}

} // namespace

QPixmap TabFace(int picture)
{
    if (picture < 1 || picture > 16)
        return {};
    // Painting a face takes most of a millisecond and the mouse asks for five
    // at a time; each is painted once for each pixel ratio.
    // The words are part of the key, so that each language has faces of
    // its own.
    static std::map<std::tuple<int, qreal, QString>, QPixmap> painted;
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto key = std::make_tuple(picture, app ? app->devicePixelRatio() : 1.0,
                                     TabCaption((picture - 1) / 4));
    auto it = painted.find(key);
    if (it == painted.end())
        it = painted.emplace(key, paintTabFace(picture)).first;
    return it->second;
}

} // namespace art
