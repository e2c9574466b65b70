/*
 * Finds the largest font size at which wrapped text fits a box, and draws the lines found. The
 * style setters build changed copies; fitText tries sizes from large to small, wraps the text
 * afresh at each, and returns either a measured layout or a description of the failure. commonSize
 * runs the same test over a group of texts. drawFitted reuses the stored lines without wrapping
 * again, so it needs the box and style that the layout was fitted with.
 */
#include "text_fit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace mediagen {

TextStyle TextStyle::bold(bool b) const
{
    TextStyle s = *this;
    s.isBold = b;
    return s;
}

TextStyle TextStyle::italic(bool b) const
{
    TextStyle s = *this;
    s.isItalic = b;
    return s;
}

TextStyle TextStyle::shrinkTo(double smallestPx) const
{
    TextStyle s = *this;
    // Keeps minPx from exceeding px, since fitText's loop would otherwise try no size:
    // TextStyle(14).shrinkTo(18) leaves both at 14.
    s.minPx = std::min(smallestPx, px);
    return s;
}

TextStyle TextStyle::colour(const QColor& c) const
{
    TextStyle s = *this;
    s.pen = c;
    return s;
}

TextStyle TextStyle::align(Qt::Alignment a) const
{
    TextStyle s = *this;
    s.alignment = a;
    return s;
}

TextStyle TextStyle::centred() const
{
    return align(Qt::AlignCenter);
}

TextStyle TextStyle::lines(int n) const
{
    TextStyle s = *this;
    s.maxLines = n;
    return s;
}

TextStyle TextStyle::spacing(double factor) const
{
    TextStyle s = *this;
    s.lineSpacing = factor;
    return s;
}

TextStyle TextStyle::preferFewerLines(bool b) const
{
    TextStyle s = *this;
    s.fewestLines = b;
    return s;
}

QFont TextStyle::font(double size) const
{
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    // Qt refuses pixel sizes of zero or less, hence the lower bound of 1.
    f.setPixelSize(std::max(1, int(std::lround(size))));
    f.setBold(isBold);
    f.setItalic(isItalic);
    return f;
}

namespace {

// Greedy wrapping at blanks. Returns false when a single word is wider than
// the width (it would have to be cut).
bool wrap(const QString& text, double width, const QFontMetricsF& fm, QStringList* lines)
{
    lines->clear();
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // Runs of blanks count as one. An empty paragraph has no words but still adds an empty
        // line below, so blank lines in the text keep their height.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (const QString& w : words) {
            if (fm.horizontalAdvance(w) > width)
                return false;
            const QString longer = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            // A word that starts a line has passed the width check above, so the else branch is
            // reached only with a non-empty line to store.
            if (fm.horizontalAdvance(longer) <= width) {
                line = longer;
            } else {
                *lines << line;
                line = w;
            }
        }
        *lines << line;
    }
    return true;
}

QString describe(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

FittedText fitText(const QString& text, const QSizeF& size, const TextStyle& style,
                   const QPaintDevice* device)
{
    if (style.fewestLines) {
        // One line at any allowed size, then two, and so on: the first that
        // fits wins.
        TextStyle plain = style.preferFewerLines(false);
        // The fewestLines flag is cleared in plain, so the recursive calls go straight to the size
        // loop. Without a limit of its own, the search by line count stops at 12.
        const int most = style.maxLines > 0 ? style.maxLines : 12;
        for (int n = 1; n <= most; ++n) {
            FittedText fit = fitText(text, size, plain.lines(n), device);
            if (fit.fits)
                return fit;
        }
        // With maxLines 0 this last try allows more than 12 lines. Otherwise it fails again, but
        // its message then names the caller's own limit.
        return fitText(text, size, plain, device);
    }
    // The smallest size is itself tried only if it lies on a half-pixel step: from 20 down to
    // 18.3, the last size tried is 18.5.
    FittedText out;
    // Half-pixel steps from the wanted size down to the smallest allowed.
    for (double px = style.px; px >= style.minPx - 1e-9; px -= 0.5) {
        const QFont f = style.font(px);
        // Whole pixel sizes only: the font is asked for at the rounded size.
        const QFontMetricsF fm = device ? QFontMetricsF(f, device) : QFontMetricsF(f);
        QStringList lines;
        if (!wrap(text, size.width(), fm, &lines))
            continue;
        if (style.maxLines > 0 && lines.size() > style.maxLines)
            continue;
        const double step = fm.lineSpacing() * style.lineSpacing;
        // The last line adds only its own height, not the gap below it: a height of 20, a step of
        // 22 and three lines give 20 + 2 * 22 = 64.
        const double height = fm.height() + step * double(lines.size() - 1);
        if (height > size.height())
            continue;
        double widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        out.fits = true;
        out.font = f;
        // This is the rounded size the font really has, not the step being tried: 17.5 is stored
        // as 18.
        out.px = f.pixelSize();
        out.lines = lines;
        out.lineStep = step;
        out.lineHeight = fm.height();
        out.size = QSizeF(widest, height);
        return out;
    }
    QString limits = style.minPx < style.px
                         ? QStringLiteral("%1 px down to %2 px").arg(style.px).arg(style.minPx)
                         : QStringLiteral("%1 px").arg(style.px);
    if (style.maxLines > 0)
        limits += style.maxLines == 1 ? QStringLiteral(", one line")
                                      : QStringLiteral(", %1 lines at most").arg(style.maxLines);
    out.problem =
        QStringLiteral("%1 does not fit its %2 x %3 box (%4 %5%6)")
            .arg(describe(text))
            .arg(size.width())
            .arg(size.height())
            .arg(style.family, limits, style.isBold ? QStringLiteral(", bold") : QString());
    return out;
}

double commonSize(const QList<QPair<QString, QSizeF>>& texts, const TextStyle& style,
                  const QPaintDevice* device)
{
    // With fewestLines, first look for a size at which no text needs more
    // lines than its own line breaks make.
    for (int pass = style.fewestLines ? 0 : 1; pass < 2; ++pass) {
        // Pass 0 goes all the way down to minPx before pass 1 starts, so a small size without
        // extra wrapping wins over a larger one that needs it.
        for (double px = style.px; px >= style.minPx - 1e-9; px -= 0.5) {
            TextStyle at = style.preferFewerLines(false);
            // With both limits equal, fitText tests just this one size and cannot shrink a single
            // text below the rest of the group.
            at.px = at.minPx = px;
            bool all = true;
            for (const auto& [text, box] : texts) {
                TextStyle one = at;
                if (pass == 0)
                    one.maxLines = int(text.count(QLatin1Char('\n'))) + 1;
                // Empty texts put no limit on the size. If there are no others, the first size
                // tried, style.px, is returned.
                if (!text.isEmpty() && !fitText(text, box, one, device).fits) {
                    all = false;
                    break;
                }
            }
            if (all)
                return px;
        }
    }
    return style.minPx;
}

TextStyle atCommonSize(const QList<QPair<QString, QSizeF>>& texts, const TextStyle& style,
                       const QPaintDevice* device)
{
    TextStyle at = style;
    // Pinning both limits keeps a later fitText call from shrinking one text of the group on its
    // own.
    at.px = at.minPx = commonSize(texts, style, device);
    return at;
}

QRectF drawFitted(QPainter& p, const QRectF& box, const FittedText& fit, const TextStyle& style)
{
    if (!fit.fits)
        return {};
    // The block of lines moves as a whole: a block 64 high, centred in a box 100 high, starts 18
    // below the box's top.
    double top = box.top();
    if (style.alignment & Qt::AlignVCenter)
        top += (box.height() - fit.size.height()) / 2;
    else if (style.alignment & Qt::AlignBottom)
        top += box.height() - fit.size.height();
    const Qt::Alignment h = style.alignment & Qt::AlignHorizontal_Mask;
    p.save();
    p.setFont(fit.font);
    p.setPen(style.pen);
    QRectF used;
    for (qsizetype i = 0; i < fit.lines.size(); ++i) {
        const QRectF line(box.left(), top + double(i) * fit.lineStep, box.width(), fit.lineHeight);
        QRectF drawn;
        // Each line gets the full width of the box, so horizontal alignment works line by line.
        // TextDontClip lets glyph parts that reach past the line's rectangle still be painted.
        p.drawText(line, int(h | Qt::AlignTop | Qt::TextDontClip), fit.lines[i], &drawn);
        used = used.isNull() ? drawn : used.united(drawn);
    }
    p.restore();
    return used;
}

} // namespace mediagen
