// Fitting text to a box: the text is measured in the font it will be drawn
// in, wrapped at blanks (and at explicit line breaks) and, when a style
// allows it, drawn smaller until every line fits the box's width and the lines
// fit its height. Text is never cut: when it does not fit even at the
// smallest size allowed, the fit fails and says why.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

namespace mediagen {

// How a text is drawn. Sizes are in pixels of the picture. The setters return
// a changed copy, so that styles can be written in one expression:
// TextStyle(30).bold().shrinkTo(18).centred().colour(kYellow).
struct TextStyle
{
    explicit TextStyle(double size = 12) : px(size), minPx(size) {}

    QString family = QStringLiteral("Verdana");
    double px;    // the size the text is drawn in when it fits
    double minPx; // the smallest size it may shrink to (px: no shrinking)
    bool isBold = false;
    bool isItalic = false;
    QColor pen = QColor(0, 0, 0);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int maxLines = 0;         // 0: as many as the box holds; 1: never wrapped
    double lineSpacing = 1.0; // factor on the font's line spacing
    bool fewestLines = false; // shrink to stay on fewer lines before wrapping more

    TextStyle bold(bool b = true) const;
    TextStyle italic(bool b = true) const;
    TextStyle shrinkTo(double smallestPx) const;
    TextStyle colour(const QColor& c) const;
    TextStyle align(Qt::Alignment a) const;
    TextStyle centred() const; // centred both ways
    TextStyle lines(int n) const;
    TextStyle spacing(double factor) const;
    TextStyle preferFewerLines(bool b = true) const;

    QFont font(double size) const;
};

// The result of fitting: the size chosen and the lines, or why it failed.
struct FittedText
{
    bool fits = false;
    QFont font;
    double px = 0;
    QStringList lines;
    double lineStep = 0;   // distance from one line's top to the next
    double lineHeight = 0; // height of one line
    QSizeF size;           // width of the widest line, height of all lines
    QString problem;       // set when the text does not fit
};

// Fits TEXT into a box of SIZE. DEVICE (may be null) gives the resolution
// the text is measured for; pass the picture it will be drawn on.
FittedText fitText(const QString& text, const QSizeF& size, const TextStyle& style,
                   const QPaintDevice* device = nullptr);

// The largest size, from STYLE.px down to STYLE.minPx, at which every text
// of a group fits its box, so that texts that belong together (the cells of
// a table, the labels of a chart) are drawn in one size. STYLE.minPx when
// some text fits at no size (drawing it then reports the problem).
double commonSize(const QList<QPair<QString, QSizeF>>& texts, const TextStyle& style,
                  const QPaintDevice* device = nullptr);

// STYLE fixed at the common size of TEXTS.
TextStyle atCommonSize(const QList<QPair<QString, QSizeF>>& texts, const TextStyle& style,
                       const QPaintDevice* device = nullptr);

// Draws fitted text in BOX with the style's alignment and colour; returns the
// rectangle the lines occupy.
QRectF drawFitted(QPainter& p, const QRectF& box, const FittedText& fit, const TextStyle& style);

} // namespace mediagen
