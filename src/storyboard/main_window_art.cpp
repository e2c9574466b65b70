/*
 * Paints the main window's artwork in code: command button faces, round arrows, the bookmark, the
 * video button and the background picture. Each function makes its own canvas, paints it and
 * returns it, and nothing is kept between calls except the constant colours. Shapes are mostly
 * inset by 1.5 pixels, so that their antialiased rims are not cut off at the edge. The seats in
 * the background are laid out for the sizes of the command faces, so the two must be changed
 * together.
 */
#include "storyboard/main_window_art.h"

#include "controls/program_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace art {

namespace {

const QColor kDeepBlue(16, 32, 96);
const QColor kMidBlue(40, 72, 160);
const QColor kLightBlue(120, 160, 230);
const QColor kGold(236, 196, 96);
const QColor kPaper(247, 243, 230);

// The caption font: bold, the largest size up to 15 pixels that leaves the
// caption a margin on the plate.
QFont captionFont(const QString& caption, const QRectF& plate)
{
    // For a plate 84 x 42 the size starts at min(15, 21) = 15 and falls by one until the caption
    // is at most 74 wide. It stops at 8 pixels even if the caption is still too wide.
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    int px = std::min(15, int(plate.height() / 2));
    for (f.setPixelSize(px);
         px > 8 && QFontMetricsF(f).horizontalAdvance(caption) > plate.width() - 10;
         f.setPixelSize(--px)) {
    }
    return f;
}

// A face of 87 x 45 gives a plate of 84 x 42. The rim of 2 pixels reaches 1 pixel outside the
// plate and so stays on the canvas.
QRectF plateOf(QSize size)
{
    return QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
}

} // namespace

// Up and Down are the plain button faces; Focus and Disabled paint over a released one.
QPixmap CommandFace(const QString& caption, FaceLook look, QSize size)
{
    switch (look) {
    case FaceLook::Up:
        return ButtonFace(caption, false, size);
    case FaceLook::Down:
        return ButtonFace(caption, true, size);
    case FaceLook::Focus: {
        // The resting plate lit from above, with a gold rim.
        QPixmap pm = ButtonFace(caption, false, size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = plateOf(size);
        QPainterPath path;
        path.addRoundedRect(plate, 7, 7);
        // The white light fades to nothing at 55 percent of the height, about 23 of 42 pixels, and
        // leaves the lower part as it was.
        QLinearGradient glow(plate.topLeft(), plate.bottomLeft());
        glow.setColorAt(0, QColor(255, 255, 255, 90));
        glow.setColorAt(0.55, QColor(255, 255, 255, 0));
        p.fillPath(path, glow);
        p.setPen(QPen(kGold, 2));
        p.drawPath(path);
        return pm;
    }
    case FaceLook::Disabled: {
        // A dim plate and a grey caption without its shadow.
        QPixmap pm = ButtonFace(QString(), false, size);
        // The face was made with an empty caption, so the grey text drawn below is the only one on
        // it; the half-transparent fill dims the plate first.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF plate = plateOf(size);
        QPainterPath path;
        path.addRoundedRect(plate, 7, 7);
        p.fillPath(path, QColor(60, 70, 100, 150));
        p.setFont(captionFont(caption, plate));
        p.setPen(QColor(150, 160, 185));
        p.drawText(plate, Qt::AlignCenter, caption);
        return pm;
    }
    }
    // Reached only by a value outside the cases above; the result is then a null pixmap.
    return {};
}

QPixmap ArrowFace(bool next, bool pressed, QSize size)
{
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc fits the shorter side: 32 x 32 gives a diameter of 29, centred with 1.5 pixels left
    // on each side.
    const qreal d = std::min(size.width(), size.height()) - 3;
    const QRectF disc(QPointF((size.width() - d) / 2, (size.height() - d) / 2), QSizeF(d, d));
    // The centre of the light lies a fifth of the diameter up and to the left, so the disc looks
    // round.
    QRadialGradient g(disc.center() - QPointF(d / 5, d / 5), d * 0.75);
    g.setColorAt(0, pressed ? kMidBlue.darker(140) : kLightBlue);
    g.setColorAt(1, pressed ? kDeepBlue : kMidBlue.darker(120));
    p.setPen(QPen(pressed ? kDeepBlue.darker(150) : kGold, 1.5));
    p.setBrush(g);
    p.drawEllipse(disc);
    const QPointF c = disc.center() + (pressed ? QPointF(1, 1) : QPointF(0, 0));
    const qreal a = d * 0.24; // half height of the arrow head
    QPainterPath arrow;
    // The sign mirrors one shape for both directions. With d = 29, a is 6.96, so the tip lies
    // about 6.3 pixels from the centre and the base about 4.9 on the other side.
    const qreal dir = next ? 1 : -1;
    arrow.moveTo(c + QPointF(-dir * a * 0.7, -a));
    arrow.lineTo(c + QPointF(dir * a * 0.9, 0));
    arrow.lineTo(c + QPointF(-dir * a * 0.7, a));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    // The shadow goes down first, one pixel right and below, so the arrow covers all but its edge.
    p.fillPath(arrow.translated(1, 1), QColor(0, 0, 0, 110));
    p.fillPath(arrow, lightYellow());
    return pm;
}

QPixmap BookmarkPicture()
{
    const QSize size(19, 37);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(1.5, 0);
    ribbon.lineTo(17.5, 0);
    ribbon.lineTo(17.5, 35.5);
    // The middle of the lower edge is 7 pixels higher than its corners, which cuts the notch of
    // the ribbon; the seam ends at 24, above it.
    ribbon.lineTo(9.5, 28.5);
    ribbon.lineTo(1.5, 35.5);
    ribbon.closeSubpath();
    QLinearGradient g(0, 0, 19, 0);
    g.setColorAt(0, QColor(150, 20, 30));
    g.setColorAt(0.45, QColor(214, 48, 52));
    g.setColorAt(1, QColor(140, 16, 26));
    p.fillPath(ribbon, g);
    p.setPen(QPen(QColor(90, 8, 16), 1));
    p.drawPath(ribbon);
    // A stitched gold seam down the middle.
    p.setPen(QPen(kGold, 1, Qt::DashLine));
    p.drawLine(QPointF(9.5, 3), QPointF(9.5, 24));
    return pm;
}

QPixmap VideoButtonFace(bool play)
{
    const QSize size(33, 32);
    QPixmap pm = ScreenCanvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(0, 0, 33, 32).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0, kLightBlue);
    g.setColorAt(1, kDeepBlue);
    QPainterPath path;
    path.addRoundedRect(plate, 6, 6);
    p.fillPath(path, g);
    p.setPen(QPen(kGold, 1.5));
    p.drawPath(path);
    // Without this the gold pen would also outline the symbol.
    p.setPen(Qt::NoPen);
    p.setBrush(lightYellow());
    if (play) {
        QPainterPath tri;
        tri.moveTo(12, 9);
        tri.lineTo(23, 16);
        tri.lineTo(12, 23);
        tri.closeSubpath();
        p.drawPath(tri);
    } else {
        // The two bars run from 10.5 to 15 and from 18 to 22.5, evenly about the plate's centre at
        // 16.5.
        p.drawRoundedRect(QRectF(10.5, 9, 4.5, 14), 1, 1);
        p.drawRoundedRect(QRectF(18, 9, 4.5, 14), 1, 1);
    }
    return pm;
}

QImage MainWindowPicture()
{
    const QSize size(638, 456);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The blue of every dialog, under everything.
    const QPixmap blue = BigBlue(size);
    // A new QImage holds undefined pixels, so the backdrop has to cover the whole of it before
    // anything else is drawn.
    p.drawPixmap(QRect(QPoint(0, 0), size), blue);

    // A thin gold rule under the title.
    p.setPen(QPen(kGold, 1));
    // At y = 39.5 a pen one pixel wide fills exactly one row; at a whole number antialiasing would
    // blur it over two.
    p.drawLine(QPointF(45, 39.5), QPointF(498, 39.5));

    // The page on which storyboards stand: a soft shadow, then the paper.
    const QRectF page = kStoryboardPage;
    // Four faint layers, the farthest first, overlap most near the page, so the shadow is darkest
    // there and fades outwards.
    for (int i = 4; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(page.translated(i * 0.8, i), 8, 8);
        p.fillPath(shadow, QColor(0, 0, 20, 28));
    }
    QPainterPath paper;
    paper.addRoundedRect(page, 8, 8);
    QLinearGradient sheet(page.topLeft(), page.bottomLeft());
    sheet.setColorAt(0, kPaper.lighter(103));
    sheet.setColorAt(1, kPaper.darker(104));
    p.fillPath(paper, sheet);
    p.setPen(QPen(kGold.darker(115), 1.2));
    p.drawPath(paper);

    // The column of command buttons: a panel with a seat for each button.
    const QRectF column(546, 86, 91, 296);
    QPainterPath panel;
    panel.addRoundedRect(column, 7, 7);
    QLinearGradient shade(column.topLeft(), column.topRight());
    shade.setColorAt(0, QColor(8, 16, 56, 150));
    shade.setColorAt(1, QColor(8, 16, 56, 90));
    p.fillPath(panel, shade);
    p.setPen(QPen(QColor(120, 160, 230, 120), 1));
    p.drawPath(panel);
    // The first five seats stand 58 pixels apart on the panel. The sixth, smaller one begins at
    // 397, below the panel's end at 382.
    const QRectF seats[] = {{550, 96, 87, 45},  {550, 154, 87, 45}, {550, 212, 87, 45},
                            {550, 270, 87, 45}, {551, 328, 86, 45}, {560, 397, 66, 33}};
    for (const QRectF& s : seats) {
        QPainterPath seat;
        seat.addRoundedRect(s.adjusted(-1.5, -1.5, 1.5, 1.5), 8, 8);
        p.fillPath(seat, QColor(0, 0, 16, 120));
    }

    // The painter must let go of the image before it is returned.
    p.end();
    return img;
}

} // namespace art
