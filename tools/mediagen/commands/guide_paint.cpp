/*
 * Paints one source block as one bitmap: a framed chart or diagram, a worked example or a tip
 * card. Where a block has figures, its formulas go into a Figures sheet, which is computed before
 * the layout begins; layout then draws on a Canvas, which goes to finish() at the end. Sheet rows
 * count from 1 and figure columns from 2, while the lists of labels count from 0, so lookups shift
 * by one or two. Problems gather on the canvas, and the painters of figures stop there instead of
 * drawing values that were not computed. The reading text is collected beside the painting, in the
 * order it is to be read.
 */
#include "guide_paint.h"

#include "canvas.h"
#include "language.h"
#include "paint.h"
#include "reading.h"
#include "sheet/number_format.h"
#include "subcommand.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace guide {

namespace {

using mediagen::Canvas;
using mediagen::readingPart;
using mediagen::readingSentence;
using mediagen::TextStyle;

const QColor kCard(253, 251, 245);
const QColor kSoftBlue(226, 234, 248);

// --- Text ----------------------------------------------------------------

// The height TEXT takes when fitted to WIDTH (and at most MAXHEIGHT); 0 and
// a problem on the canvas when it does not fit.
double heightOf(Canvas& c, double width, double maxHeight, const QString& text,
                const TextStyle& style)
{
    // Measured against the painter's own device, so that the height found here agrees with the
    // text as it is painted later in the same style.
    const mediagen::FittedText fit =
        mediagen::fitText(text, QSizeF(width, maxHeight), style, c.painter().device());
    if (!fit.fits) {
        c.problem(fit.problem);
        return 0;
    }
    return fit.size.height();
}

// A heading may shrink by up to three pixels to fit its box; body text below gives way by two at
// most.
TextStyle headingStyle(double px)
{
    return TextStyle(px).bold().shrinkTo(px - 3).colour(mediagen::kNavy);
}

TextStyle bodyStyle(double px)
{
    return TextStyle(px).shrinkTo(px - 2).colour(mediagen::kInk);
}

// --- Block details ---------------------------------------------------------

struct Step
{
    QString heading, text;
};

std::vector<Step> stepsOf(const SourceBlock& b)
{
    std::vector<Step> out;
    for (const SourceLine& l : b.lines)
        if (l.key == u"step") {
            // value() yields an empty string for a missing field, so a step without a text is
            // allowed and stepBox() then centres its heading alone.
            const QStringList f = l.fields();
            out.push_back({f.value(0), f.value(1)});
        }
    return out;
}

// A reported problem of the block: "file:line: what".
void problem(Canvas& c, const SourceBlock& b, const QString& what, int line = 0)
{
    // The line is passed on when one source line is to blame; the default of 0 serves problems of
    // the block as a whole.
    c.problem(b.where(line) + QStringLiteral(": ") + what);
}

// --- Frame of a picture ----------------------------------------------------

// Paints the card, its title and its note; returns the area left between
// them for the picture's body. The note, as painted, goes to *NOTE: it is
// read after the body.
QRectF frame(Canvas& c, const SourceBlock& b, const Figures* figures, QString* noteOut)
{
    QPainter& p = c.painter();
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side puts the one-pixel pen on pixel centres, so the border
    // stays sharp and inside the bitmap.
    const QRectF all = QRectF(c.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(mediagen::kRule, 1));
    p.setBrush(kCard);
    p.drawRoundedRect(all, 6, 6);
    const double w = c.size().width() - 20;
    const TextStyle title = headingStyle(14).lines(2).align(Qt::AlignHCenter | Qt::AlignTop);
    const QRectF t = c.text(QRectF(10, 8, w, 40), b.value(QStringLiteral("title")), title);
    c.readTitle(b.value(QStringLiteral("title")));
    // The body starts 8 pixels below the title as painted, so a one-line title leaves it more
    // room. If nothing was painted, the full title box counts: 8 + 40 = 48.
    double top = t.isEmpty() ? 48 : t.bottom() + 8;
    double bottom = c.size().height() - 8;
    QString note = b.value(QStringLiteral("note"));
    if (!note.isEmpty()) {
        // The note is expanded before it is measured, since the quoted figures change its length.
        // *noteOut is written only when there is a note, so the caller must pass in an empty
        // string.
        QString why;
        if (figures && !figures->expand(note, &note, &why))
            problem(c, b, why);
        const TextStyle style = TextStyle(11)
                                    .italic()
                                    .shrinkTo(9)
                                    .lines(3)
                                    .colour(mediagen::kInk)
                                    .align(Qt::AlignHCenter | Qt::AlignTop);
        const double h = heightOf(c, w, 48, note, style);
        // The note is stacked up from the bottom edge. On a card 300 high, bottom starts at 292; a
        // note 26 high is painted at 266, and the body then ends at 258.
        bottom -= h;
        c.text(QRectF(10, bottom, w, h + 1), note, style);
        bottom -= 8;
        *noteOut = note;
    }
    return QRectF(10, top, w, bottom - top);
}

// --- Boxes: cycle, flow, stages, ladder ----------------------------------

void stepBox(Canvas& c, const QRectF& r, const Step& s, const QColor& colour)
{
    QPainter& p = c.painter();
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    p.fillPath(path, colour.lighter(175));
    p.setPen(QPen(colour.darker(115), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.fillRect(QRectF(r.left() + 1, r.top() + 4, 4, r.height() - 8), colour);
    // The coloured strip ends 5 pixels from the left edge, so an inset of 11 leaves 6 between
    // strip and text, the same as on the right.
    const QRectF inner = r.adjusted(11, 3, -6, -3);
    const TextStyle head = headingStyle(12).lines(1);
    const double hh = heightOf(c, inner.width(), inner.height(), s.heading, head);
    const TextStyle body = bodyStyle(11).lines(3);
    // The text may take only the height the heading leaves over, so the heading has to be measured
    // first.
    const double bh =
        s.text.isEmpty() ? 0 : heightOf(c, inner.width(), inner.height() - hh, s.text, body);
    // Heading and text are centred as one block. With 54 pixels inside, a heading of 16 and a text
    // of 28, the spare 10 is halved and the heading starts 5 down. The max() keeps it from
    // starting above the box.
    const double y = inner.top() + std::max(0.0, (inner.height() - hh - bh) / 2);
    c.text(QRectF(inner.left(), y, inner.width(), hh + 1), s.heading, head);
    if (!s.text.isEmpty())
        c.text(QRectF(inner.left(), y + hh, inner.width(), inner.bottom() - y - hh), s.text, body);
}

// (dx, dy) must have length 1, as it is scaled directly to the head's length of 7 and its half
// width of 4.5. The painter is left without a pen and with a blue brush, so callers set both again
// before they draw outlines.
void arrowHead(QPainter& p, const QPointF& tip, double dx, double dy)
{
    // A small filled triangle pointing along (dx, dy).
    const QPointF back(tip.x() - dx * 7, tip.y() - dy * 7);
    // The direction turned by a right angle. For a tip at (50, 100) pointing down, back is (50,
    // 93) and the two other corners lie at x = 45.5 and x = 54.5.
    const QPointF side(-dy * 4.5, dx * 4.5);
    QPolygonF tri;
    tri << tip << back + side << back - side;
    p.setPen(Qt::NoPen);
    p.setBrush(mediagen::kBlue);
    p.drawPolygon(tri);
}

void paintBoxes(Canvas& c, const SourceBlock& b, const QRectF& area)
{
    std::vector<Step> steps = stepsOf(b);
    const QString kind = b.words.value(2);
    if (steps.empty()) {
        problem(c, b, QStringLiteral("no step"));
        return;
    }
    // "stages" sets none of these flags: it gets the narrow gap and no arrows. The wider gap of a
    // cycle or flow makes room for the arrow between two boxes.
    const bool cycle = kind == u"cycle", flow = kind == u"flow", ladder = kind == u"ladder";
    const double gap = cycle || flow ? 14 : 7;
    QRectF col = area;
    if (cycle)
        col.setLeft(col.left() + 16);
    if (ladder)
        col.setRight(col.right() - 18);
    const int n = int(steps.size());
    // The boxes share evenly what the gaps leave. Four steps of a flow in 200 pixels get (200 - 3
    // * 14) / 4 = 39.5 each.
    const double h = (col.height() - gap * (n - 1)) / n;
    QPainter& p = c.painter();
    // Read in their order: a ladder's from its bottom step up, as it climbs.
    for (const Step& s : steps)
        c.read(readingPart(s.heading, s.text));
    for (int i = 0; i < n; ++i) {
        // A ladder puts its first step in the lowest place: with three steps, i = 0 goes to place
        // 2 and i = 2 to place 0. The colour still follows the step's number, not its place.
        const int at = ladder ? n - 1 - i : i;
        const QRectF r(col.left(), col.top() + at * (h + gap), col.width(), h);
        stepBox(c, r, steps[size_t(i)], mediagen::seriesColour(i));
        if ((cycle || flow) && i + 1 < n) {
            const double x = r.center().x();
            p.setPen(QPen(mediagen::kBlue, 2));
            // With a gap of 14 the shaft runs from 1 to 8 pixels below the box and the head from 6
            // to 13. The overlap hides the joint, and the tip stops one pixel short of the next
            // box.
            p.drawLine(QPointF(x, r.bottom() + 1), QPointF(x, r.bottom() + gap - 6));
            arrowHead(p, QPointF(x, r.bottom() + gap - 1), 0, 1);
        }
    }
    if (cycle) {
        // Back from the last step to the first.
        const double firstY = col.top() + h / 2, lastY = col.top() + (n - 1) * (h + gap) + h / 2;
        // The return line runs in the 16 pixels kept free left of the boxes. It ends 7 pixels
        // before the first box, inside the arrow head, whose base lies at 8 and whose tip is at 1.
        const double x = area.left() + 5;
        p.setPen(QPen(mediagen::kBlue, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath back;
        back.moveTo(col.left() - 1, lastY);
        back.lineTo(x, lastY);
        back.lineTo(x, firstY);
        back.lineTo(col.left() - 7, firstY);
        p.drawPath(back);
        arrowHead(p, QPointF(col.left() - 1, firstY), 1, 0);
    }
    if (ladder) {
        const double x = area.right() - 7;
        p.setPen(QPen(mediagen::kBlue, 3));
        p.drawLine(QPointF(x, area.bottom() - 2), QPointF(x, area.top() + 10));
        arrowHead(p, QPointF(x, area.top()), 0, -1);
    }
}

// --- Matrix ------------------------------------------------------------------

void paintMatrix(Canvas& c, const SourceBlock& b, const QRectF& area)
{
    // The first axes line counts. Without one the list is empty and fails the check on six fields
    // below, which makes the later indexing valid.
    const QStringList axes = [&] {
        for (const SourceLine& l : b.lines)
            if (l.key == u"axes")
                return l.fields();
        return QStringList();
    }();
    const std::vector<Step> cells = stepsOf(b);
    if (axes.size() != 6 || cells.size() != 4) {
        problem(c, b, QStringLiteral("a matrix needs one axes line of six fields and four steps"));
        return;
    }
    // axes: columns label | column 1 | column 2 | rows label | row 1 | row 2
    const double labelW = 50, headH = 36;
    // The strip above the grid holds the columns' label in its upper 16 pixels and the two column
    // names in the other 20; the strip on the left holds the row names.
    const QRectF grid(area.left() + labelW, area.top() + headH, area.width() - labelW,
                      area.height() - headH);
    const double cw = grid.width() / 2, ch = grid.height() / 2;
    const TextStyle axis = TextStyle(10).italic().shrinkTo(8).colour(mediagen::kInk).centred();
    const TextStyle head = headingStyle(11).lines(2).centred();
    c.text(QRectF(grid.left(), area.top(), grid.width(), 16), axes[0], axis.lines(1));
    c.text(QRectF(area.left(), area.top(), labelW - 4, headH), axes[3], axis.lines(2));
    for (int k = 0; k < 2; ++k) {
        c.text(QRectF(grid.left() + k * cw, area.top() + 16, cw, headH - 16), axes[1 + k],
               head.lines(1));
        c.text(QRectF(area.left(), grid.top() + k * ch, labelW - 6, ch), axes[4 + k], head);
    }
    // The axes, then each cell by its row and column.
    c.read(readingPart(axes[0], axes[1] + QStringLiteral(", ") + axes[2]));
    c.read(readingPart(axes[3], axes[4] + QStringLiteral(", ") + axes[5]));
    const QColor colours[] = {mediagen::kGreen, mediagen::kSky, mediagen::kAccent, mediagen::kRed};
    for (int i = 0; i < 4; ++i) {
        // The four steps are written row by row: step 0 is top left, 1 top right, 2 bottom left
        // and 3 bottom right. So i = 2 gives row 1, column 0, and is read under axes[5] and
        // axes[1].
        const int row = i / 2, column = i % 2;
        c.read(
            readingPart(axes[4 + row] + QStringLiteral(", ") + axes[1 + column],
                        readingSentence(cells[size_t(i)].heading) + u' ' + cells[size_t(i)].text));
        // Two pixels off each side leave a gap of four between neighbouring cells.
        const QRectF r(grid.left() + column * cw + 2, grid.top() + row * ch + 2, cw - 4, ch - 4);
        stepBox(c, r, cells[size_t(i)], colours[i]);
    }
}

// --- Figures of a chart or table ----------------------------------------------

QString columnName(int column)
{
    // Column 1 is A and 2 is B. The result is a single letter, so it holds for columns 1 to 26
    // only.
    return QString(QChar(u'A' + column - 1));
}

QString formatOf(const SourceBlock& b)
{
    const QString f = b.value(QStringLiteral("format"));
    return f.isEmpty() ? QStringLiteral("#,##0") : f;
}

// --- Bars ----------------------------------------------------------------------

void paintBars(Canvas& c, const SourceBlock& b, const QRectF& area, const Figures& figures,
               const std::vector<QString>& labels)
{
    const int n = int(labels.size());
    const QString format = formatOf(b);
    double top = 0;
    for (int i = 1; i <= n; ++i) {
        // Each negative bar is reported by its number, and the loop goes on so that one run shows
        // them all.
        if (figures.number(i, 2) < 0)
            problem(c, b, QStringLiteral("bar %1 is negative").arg(i));
        top = std::max(top, figures.number(i, 2));
    }
    // Bar lengths are divided by top below, so a chart with nothing above zero has to end here.
    if (top <= 0) {
        problem(c, b, QStringLiteral("no bar above zero"));
        return;
    }
    for (int i = 0; i < n; ++i)
        c.read(readingPart(labels[size_t(i)], figures.text(i + 1, 2, format)));
    QPainter& p = c.painter();
    // Bars stand upright only if every label has at most five characters and so has a chance under
    // a narrow bar; one longer label lays the whole chart on its side.
    const bool upright =
        std::all_of(labels.begin(), labels.end(), [](const QString& l) { return l.size() <= 5; });
    if (upright) {
        const double labelH = 16, valueH = 14;
        const double base = area.bottom() - labelH;
        // Each bar is centred in an equal slot. Six bars in 240 pixels have slots of 40 and are 28
        // wide, with 6 free on either side; in wide slots a bar stops growing at 34.
        const double slot = area.width() / n;
        const double bw = std::min(34.0, slot * 0.7);
        p.setPen(QPen(mediagen::kRule, 1));
        p.drawLine(QPointF(area.left(), base + 0.5), QPointF(area.right(), base + 0.5));
        for (int i = 0; i < n; ++i) {
            const double v = figures.number(i + 1, 2);
            // The tallest bar stops valueH below the top, which leaves room for its figure. With
            // 180 pixels to use and a top of 200, a value of 50 gives a bar of 45.
            const double h = (base - area.top() - valueH) * v / top;
            const double x = area.left() + i * slot + (slot - bw) / 2;
            // Up to six bars have a colour each; beyond that they all share one.
            p.fillRect(QRectF(x, base - h, bw, h), mediagen::seriesColour(n <= 6 ? i : 2));
            c.text(QRectF(area.left() + i * slot, base - h - valueH, slot, valueH),
                   figures.text(i + 1, 2, format),
                   TextStyle(10).shrinkTo(7).lines(1).colour(mediagen::kInk).centred());
            c.text(QRectF(area.left() + i * slot, base + 2, slot, labelH - 2), labels[size_t(i)],
                   TextStyle(10).bold().shrinkTo(8).lines(1).colour(mediagen::kNavy).centred());
        }
        return;
    }
    // Lying bars: the label above each bar, the figure at its end.
    const double row = std::min(44.0, area.height() / n);
    // Rows are at most 44 high, and a group that does not fill the area is centred in it. Within a
    // row the label takes the first 15 pixels and the bar starts at 16.
    for (int i = 0; i < n; ++i) {
        const double y = area.top() + i * row + (area.height() - row * n) / 2;
        c.text(QRectF(area.left(), y, area.width(), 15), labels[size_t(i)],
               TextStyle(11).bold().shrinkTo(9).lines(1).colour(mediagen::kNavy));
        const QString value = figures.text(i + 1, 2, format);
        const double valueW = 74;
        const double full = area.width() - valueW - 4;
        // The longest bar leaves 4 pixels and the width of the value box free on its right, so
        // each figure can stand beside its bar. A zero still shows as a sliver of 2 pixels.
        const double w = std::max(2.0, full * figures.number(i + 1, 2) / top);
        const QRectF bar(area.left(), y + 16, w, std::min(18.0, row - 22));
        p.fillRect(bar, mediagen::seriesColour(i));
        c.text(QRectF(bar.right() + 4, bar.top() - 1, valueW, bar.height() + 2), value,
               TextStyle(11)
                   .shrinkTo(9)
                   .lines(1)
                   .colour(mediagen::kInk)
                   .align(Qt::AlignLeft | Qt::AlignVCenter));
    }
}

// --- Lines ---------------------------------------------------------------------

double niceCeiling(double v)
{
    // The power of ten at or below v, so v must be above zero. For 730 the step is 100 and the
    // first multiple that reaches it is 8, giving 800. The factor 0.999 lets 1200.5 keep a ceiling
    // of 1200 instead of jumping to 1500.
    const double step = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (m * step >= v * 0.999)
            return m * step;
    return 10 * step;
}

void paintLines(Canvas& c, const SourceBlock& b, const QRectF& box, const Figures& figures,
                const QStringList& axis, const std::vector<QString>& names)
{
    // axis holds label, from, to and tick. A range that runs backwards has no points, so top stays
    // 0 below and the chart ends with a problem.
    const int from = axis.value(1).toInt(), to = axis.value(2).toInt();
    // A tick of zero, or one that is not a number, becomes 1; otherwise the loops that step by it
    // would not end.
    const int tick = std::max(1, axis.value(3).toInt());
    const int points = to - from + 1;
    const int n = int(names.size());
    const QString format = formatOf(b);
    QPainter& p = c.painter();

    // The axis with its marks, then each series' figure at every mark.
    QStringList marks;
    std::vector<QStringList> atMarks;
    atMarks.resize(size_t(n));
    // The point x lies in sheet row x - from + 1 and series s in column s + 2. On an axis from
    // 2020, the year 2025 is row 6. Only marked points are read, while the line below is drawn
    // through all of them.
    for (int x = from; x <= to; x += tick) {
        marks << QString::number(x);
        for (int s = 0; s < n; ++s)
            atMarks[size_t(s)] << figures.text(x - from + 1, s + 2, format);
    }
    c.read(readingPart(axis.value(0), marks.join(QStringLiteral(", "))));
    for (int s = 0; s < n; ++s)
        c.read(readingPart(names[size_t(s)], atMarks[size_t(s)].join(QStringLiteral(", "))));

    // Legend under the title.
    QRectF area = box;
    // One line of 16 pixels for each series, a colour bar and then its name; the plot area is
    // moved down by the same amount afterwards.
    for (int s = 0; s < n; ++s) {
        const QRectF line(area.left(), area.top() + s * 16, area.width(), 15);
        p.fillRect(QRectF(line.left() + 4, line.center().y() - 1.5, 18, 3),
                   mediagen::seriesColour(s));
        c.text(line.adjusted(28, 0, 0, 0), names[size_t(s)],
               TextStyle(11)
                   .shrinkTo(9)
                   .lines(1)
                   .colour(mediagen::kInk)
                   .align(Qt::AlignLeft | Qt::AlignVCenter));
    }
    area.setTop(area.top() + n * 16 + 6);

    double top = 0;
    for (int s = 0; s < n; ++s)
        for (int r = 1; r <= points; ++r)
            top = std::max(top, figures.number(r, s + 2));
    if (top <= 0) {
        problem(c, b, QStringLiteral("no value above zero"));
        return;
    }
    // Rounding up gives the five grid lines even values: a highest figure of 730 makes the scale
    // 0, 200, 400, 600 and 800.
    top = niceCeiling(top);
    const QString topText = sheet::NumberFormat::render(sheet::Value::number(top), format);
    const TextStyle small = TextStyle(10).shrinkTo(8).lines(1).colour(mediagen::kInk);
    // The left margin is taken from the label of the highest grid line, which has the most digits
    // before the decimal point. The labels' boxes are 4 narrower, to keep them clear of the plot.
    const double labelW =
        mediagen::fitText(topText, QSizeF(200, 20), small, p.device()).size.width() + 6;
    // The strip of 30 pixels below the plot takes the tick marks, their numbers and the axis label
    // under them.
    const QRectF plot(area.left() + labelW, area.top() + 6, area.width() - labelW - 6,
                      area.height() - 6 - 30);
    // Grid and value labels.
    for (int k = 0; k <= 4; ++k) {
        const double v = top * k / 4;
        const double y = plot.bottom() - plot.height() * k / 4;
        p.setPen(QPen(k == 0 ? mediagen::kInk : mediagen::kRule, 1));
        p.drawLine(QPointF(plot.left(), y + 0.5), QPointF(plot.right(), y + 0.5));
        c.text(QRectF(area.left(), y - 7, labelW - 4, 14),
               sheet::NumberFormat::render(sheet::Value::number(v), format),
               small.align(Qt::AlignRight | Qt::AlignVCenter));
    }
    // Places are worked out from the distance to the first point, so an axis from 0 to 20 has 5 at
    // a quarter of the width. The max() avoids a division by zero when the axis has a single
    // point.
    auto xAt = [&](int x) {
        return plot.left() + plot.width() * (x - from) / std::max(1, to - from);
    };
    for (int x = from; x <= to; x += tick) {
        p.setPen(QPen(mediagen::kInk, 1));
        p.drawLine(QPointF(xAt(x), plot.bottom()), QPointF(xAt(x), plot.bottom() + 4));
        c.text(QRectF(xAt(x) - 20, plot.bottom() + 5, 40, 13), QString::number(x), small.centred());
    }
    c.text(QRectF(plot.left(), plot.bottom() + 18, plot.width(), 13), axis.value(0),
           small.italic().centred());
    for (int s = 0; s < n; ++s) {
        QPolygonF line;
        for (int r = 1; r <= points; ++r)
            line << QPointF(xAt(from + r - 1),
                            plot.bottom() - plot.height() * figures.number(r, s + 2) / top);
        p.setPen(QPen(mediagen::seriesColour(s), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
    }
}

// --- Tables ----------------------------------------------------------------------

struct TableRow
{
    enum Kind { Heading, Figures_, Total, Rule } kind = Figures_;
    QString label;
    QStringList formats; // of each figure column
    // The row in the sheet, counted from 1; 0 marks headings and rules, which have no figures and
    // must not be looked up.
    int sheetRow = 0;
};

// Without a columns line there are no headers and a single figure column. When headers are
// present, their number equals columns, which lets paintTable() index them directly.
struct Table
{
    QStringList headers; // of the figure columns
    int columns = 1;
    std::vector<TableRow> rows;
};

// Reads the table lines of a block and fills the figures; false (with a
// problem on the canvas) when something is wrong.
bool readTable(Canvas& c, const SourceBlock& b, Table* t, Figures* figures)
{
    // The number of columns is settled in a pass of its own, because formats and rows are checked
    // against it wherever the columns line stands. Its first field heads the labels and is
    // dropped.
    for (const SourceLine& l : b.lines)
        if (l.key == u"columns") {
            t->headers = l.fields().mid(1);
            t->columns = int(t->headers.size());
        }
    // A format line gives one format for every column, or one per column.
    QStringList formats;
    // Makes exactly one format per column, so that formats[k] is valid for each column of a row: a
    // single format is repeated, a longer list is taken in order.
    auto formatsFrom = [&](const QStringList& f) {
        QStringList out;
        for (int k = 0; k < t->columns; ++k)
            out << (f.size() == 1 ? f[0] : f.value(k));
        return out;
    };
    formats = formatsFrom({QStringLiteral("#,##0")});
    int sheetRow = 0;
    for (const SourceLine& l : b.lines) {
        if (l.key == u"format") {
            const QStringList f = l.fields();
            if (f.size() != 1 && f.size() != t->columns) {
                problem(c, b, QStringLiteral("a format for all columns or one for each"), l.number);
                return false;
            }
            // A format holds for the rows after it, until the next format line; rows already read
            // keep theirs.
            formats = formatsFrom(f);
        } else if (l.key == u"head") {
            t->rows.push_back({TableRow::Heading, l.text, {}, 0});
        } else if (l.key == u"rule") {
            t->rows.push_back({TableRow::Rule, {}, {}, 0});
        } else if (l.key == u"row" || l.key == u"total") {
            const QStringList f = l.fields();
            const int values = int(f.size()) - 1;
            // One field more than the columns is the row's own format. With two columns, a label,
            // two figures and a format make four fields, so values is 3. The check also keeps f[1
            // + k] within the list.
            if (values != t->columns && values != t->columns + 1) {
                problem(
                    c, b,
                    QStringLiteral("a row needs %1 figures and may add a format").arg(t->columns),
                    l.number);
                return false;
            }
            // Only rows and totals take a sheet row. In the order head, row, row, rule, total, the
            // total is row 3, and its formula finds the first column's figures in B1 and B2.
            ++sheetRow;
            for (int k = 0; k < t->columns; ++k) {
                QString why;
                if (!figures->set(sheetRow, 2 + k, f[1 + k], &why)) {
                    problem(c, b, why, l.number);
                    return false;
                }
            }
            t->rows.push_back({l.key == u"total" ? TableRow::Total : TableRow::Figures_, f[0],
                               values > t->columns ? formatsFrom({f.last()}) : formats, sheetRow});
        }
    }
    QString why;
    // Computed once, after the last formula is in place, so a formula may also name a row further
    // down.
    if (!figures->compute(&why)) {
        problem(c, b, why);
        return false;
    }
    return true;
}

// A table read row by row: a heading row as it stands, a row of figures as
// its label and each figure after its column's heading.
void readTable(Canvas& c, const Table& t, const Figures& figures)
{
    for (const TableRow& r : t.rows) {
        if (r.kind == TableRow::Heading) {
            c.read(r.label);
            continue;
        }
        if (r.kind == TableRow::Rule)
            continue;
        // Empty cells are skipped, so each figure carries its own heading instead of relying on
        // its place. Under Plan and Actual, a row with 500 and 480 reads "Plan 500, Actual 480".
        QStringList values;
        for (int k = 0; k < t.columns; ++k) {
            if (figures.isEmpty(r.sheetRow, 2 + k))
                continue;
            const QString figure = figures.text(r.sheetRow, 2 + k, r.formats[k]);
            const QString head = t.headers.value(k);
            values << (head.isEmpty() ? figure : head + u' ' + figure);
        }
        c.read(readingPart(r.label, values.join(QStringLiteral(", "))));
    }
}

void paintTable(Canvas& c, const QRectF& area, const Table& t, const Figures& figures, double px)
{
    readTable(c, t, figures);
    QPainter& p = c.painter();
    const int lines = int(t.rows.size()) + (t.headers.isEmpty() ? 0 : 1);
    // Rows are at most px + 8 high and get lower when there are many: at 11 pixels a row is 19,
    // but ten lines in 150 pixels have 15 each. The header line counts as one of them.
    const double rowH = std::min(px + 8, area.height() / std::max(1, lines));
    const TextStyle label = TextStyle(px)
                                .shrinkTo(px - 3)
                                .lines(1)
                                .colour(mediagen::kInk)
                                .align(Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle figure = label.align(Qt::AlignRight | Qt::AlignVCenter);
    // Columns as wide as their widest text.
    double valueW = 0;
    for (int k = 0; k < t.columns; ++k) {
        // Everything is measured in bold, although ordinary figures are painted lighter, because
        // headers and totals are bold and have to fit the same width.
        const TextStyle head = figure.bold();
        valueW = std::max(
            valueW,
            mediagen::fitText(t.headers.value(k), QSizeF(400, 40), head, p.device()).size.width());
        for (const TableRow& r : t.rows)
            if (r.sheetRow && !figures.isEmpty(r.sheetRow, 2 + k))
                valueW = std::max(valueW,
                                  mediagen::fitText(figures.text(r.sheetRow, 2 + k, r.formats[k]),
                                                    QSizeF(400, 40), figure.bold(), p.device())
                                      .size.width());
    }
    valueW += 14;
    // All figure columns share one width and the labels get what is left. In an area of 433 with a
    // widest text of 46, three columns of 60 leave 253.
    const double labelW = area.width() - valueW * t.columns;
    double y = area.top() + std::max(0.0, (area.height() - rowH * lines) / 2);
    if (!t.headers.isEmpty()) {
        p.fillRect(QRectF(area.left(), y, area.width(), rowH), kSoftBlue);
        for (int k = 0; k < t.columns; ++k)
            c.text(QRectF(area.left() + labelW + k * valueW, y, valueW - 4, rowH), t.headers[k],
                   figure.bold().colour(mediagen::kNavy));
        y += rowH;
    }
    // Every second row of figures is tinted. The count starts again after a heading, so the first
    // row under it is plain; totals and rules do not advance it.
    int stripe = 0;
    for (const TableRow& r : t.rows) {
        const QRectF line(area.left(), y, area.width(), rowH);
        switch (r.kind) {
        case TableRow::Heading:
            c.text(line.adjusted(2, 0, 0, 0), r.label, label.bold().colour(mediagen::kNavy));
            stripe = 0;
            break;
        case TableRow::Rule:
            p.setPen(QPen(mediagen::kRule, 1));
            p.drawLine(QPointF(line.left(), line.center().y()),
                       QPointF(line.right(), line.center().y()));
            break;
        case TableRow::Figures_:
        case TableRow::Total: {
            const bool total = r.kind == TableRow::Total;
            if (total) {
                p.setPen(QPen(mediagen::kNavy, 1));
                p.drawLine(QPointF(line.left(), line.top() + 0.5),
                           QPointF(line.right(), line.top() + 0.5));
            } else if (stripe++ % 2 == 1) {
                // The tint goes on before the row's text, which it would otherwise cover.
                p.fillRect(line, QColor(244, 241, 232));
            }
            const TextStyle l = total ? label.bold() : label;
            const TextStyle f = total ? figure.bold() : figure;
            c.text(QRectF(line.left() + 6, y, labelW - 10, rowH), r.label, l);
            for (int k = 0; k < t.columns; ++k)
                if (!figures.isEmpty(r.sheetRow, 2 + k))
                    c.text(QRectF(area.left() + labelW + k * valueW, y, valueW - 4, rowH),
                           figures.text(r.sheetRow, 2 + k, r.formats[k]), f);
            break;
        }
        }
        y += rowH;
    }
}

// The result is added to runGuide's count of failures, so 0 has to mean success. Canvases with
// problems come here as well, since this is how they reach the caller.
int finish(Canvas& c, const QString& path)
{
    return mediagen::finishPicture(c, path);
}

QSize sizeOf(const SourceBlock& b, bool* ok)
{
    // Takes a size such as 460x300: exactly two whole numbers, each at least 100. The size is
    // returned even when it is wrong, so *ok has to be checked before it is used.
    const QStringList wh = b.words.value(1).split(QLatin1Char('x'));
    bool w = false, h = false;
    const QSize s(wh.value(0).toInt(&w), wh.value(1).toInt(&h));
    *ok = wh.size() == 2 && w && h && s.width() >= 100 && s.height() >= 100;
    return s;
}

} // namespace

// Works in a fixed order: formulas are set and computed, the frame is painted with a note that may
// quote them, and only then does the body fill the area the frame leaves. The size is checked
// before there is a canvas.
int paintPicture(const SourceBlock& b, const QString& path)
{
    bool ok = false;
    const QSize size = sizeOf(b, &ok);
    if (!ok)
        return mediagen::fail(b.where() + QStringLiteral(": picture NAME WIDTHxHEIGHT KIND"));
    const QString kind = b.words.value(2);
    Canvas c(size, b.words[0]);
    Figures figures;
    std::vector<QString> labels;
    QStringList axis;
    if (kind == u"bars") {
        int row = 0;
        for (const SourceLine& l : b.lines)
            if (l.key == u"bar") {
                const QStringList f = l.fields();
                QString why;
                // The row goes up and the label is stored even if the formula is refused, which
                // keeps label i matched with sheet row i + 1.
                if (!figures.set(++row, 2, f.value(1), &why))
                    problem(c, b, why, l.number);
                labels.push_back(f.value(0));
            }
        QString why;
        if (labels.empty() || !figures.compute(&why))
            problem(c, b, labels.empty() ? QStringLiteral("no bar") : why);
    } else if (kind == u"lines") {
        for (const SourceLine& l : b.lines) {
            // The axis line has to stand before the series, because each series is laid out over
            // the range read so far.
            if (l.key == u"axis")
                axis = l.fields();
            if (l.key != u"series")
                continue;
            const QStringList f = l.fields();
            // Taken before the label is added: the first series goes to column 2, the second to
            // column 3, as paintLines() expects.
            const int column = 2 + int(labels.size());
            labels.push_back(f.value(0));
            const int from = axis.value(1).toInt(), to = axis.value(2).toInt();
            // With a third field the series is a recurrence: that field is the first point's
            // formula, and the second field gives all later points. For "P*1.05" starting at 1000,
            // row 1 holds 1000 and row 2 holds B1*1.05.
            const bool recurrence = f.size() > 2;
            QString why;
            for (int x = from, r = 1; x <= to; ++x, ++r) {
                QString formula = f.value(1);
                if (recurrence && x == from)
                    formula = f.value(2);
                // Only a capital X or P standing alone is replaced; the word boundaries leave
                // function names such as MAX or EXP whole.
                static const QRegularExpression xWord(QStringLiteral("\\bX\\b"));
                static const QRegularExpression pWord(QStringLiteral("\\bP\\b"));
                formula.replace(xWord, QString::number(x));
                // P becomes the cell just above in the same series, so row 3 of the first series
                // refers to B2. Row 1 has no cell above it, which is why a recurrence needs its
                // separate start.
                formula.replace(pWord, columnName(column) + QString::number(r - 1));
                if (!figures.set(r, column, formula, &why)) {
                    problem(c, b, why, l.number);
                    // One bad formula would fail again at each point, so the series is left after
                    // its first report.
                    break;
                }
            }
        }
        QString why;
        // compute() runs only when there is a full axis and at least one series; the message names
        // the first of the three conditions that failed.
        if (axis.size() != 4 || labels.empty() || !figures.compute(&why))
            problem(c, b,
                    axis.size() != 4 ? QStringLiteral("axis LABEL | FROM | TO | TICK")
                    : labels.empty() ? QStringLiteral("no series")
                                     : why);
    }
    // A table's figures are read before its frame, so that its note can
    // quote them as the notes of charts do.
    Table table;
    if (kind == u"table")
        readTable(c, b, &table, &figures);
    QString note;
    const QRectF area = frame(c, b, &figures, &note);
    // The body painters rely on computed figures and complete lists, so nothing more is drawn once
    // there is a problem. The frame comes first so that a problem with the title or note is
    // reported in the same run.
    if (!c.problems().isEmpty())
        return finish(c, path);
    if (kind == u"cycle" || kind == u"flow" || kind == u"stages" || kind == u"ladder") {
        paintBoxes(c, b, area);
    } else if (kind == u"matrix") {
        paintMatrix(c, b, area);
    } else if (kind == u"bars") {
        paintBars(c, b, area, figures, labels);
    } else if (kind == u"lines") {
        paintLines(c, b, area, figures, axis, labels);
    } else if (kind == u"table") {
        paintTable(c, area, table, figures, 11);
    } else {
        problem(c, b, QStringLiteral("unknown kind of picture '%1'").arg(kind));
    }
    c.read(note);
    return finish(c, path);
}

// The card has a fixed size of 461 by 312 with margins of 14, hence the text width of 433. Title
// and text are stacked from the top and the note from the bottom; the table takes the space
// between.
int paintExample(const SourceBlock& b, const QString& path)
{
    Canvas c(QSize(461, 312), b.words[0]);
    QPainter& p = c.painter();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(c.rect(), kCard);
    p.fillRect(QRect(0, 0, 461, 34), mediagen::kNavy);
    c.readTitle(b.value(QStringLiteral("title")));
    c.text(QRectF(14, 0, 433, 34), b.value(QStringLiteral("title")),
           TextStyle(16)
               .bold()
               .shrinkTo(12)
               .lines(1)
               .colour(mediagen::kYellow)
               .align(Qt::AlignLeft | Qt::AlignVCenter));
    double top = 44;
    const QString text = b.value(QStringLiteral("text"));
    if (!text.isEmpty()) {
        const TextStyle style = bodyStyle(12).lines(3);
        // The text pushes the table down by its real height: at 32 pixels high, the table starts
        // at 44 + 32 + 8 = 84.
        const double h = heightOf(c, 433, 54, text, style);
        c.text(QRectF(14, top, 433, h + 1), text, style);
        c.read(text);
        top += h + 8;
    }
    Table t;
    Figures figures;
    // The table is read before the note because the note may quote its figures. On failure the
    // card ends here, as rows may be missing or not computed.
    if (!readTable(c, b, &t, &figures))
        return finish(c, path);
    double bottom = 304;
    QString note = b.value(QStringLiteral("note"));
    if (!note.isEmpty()) {
        QString why;
        if (!figures.expand(note, &note, &why))
            problem(c, b, why);
        const TextStyle style =
            TextStyle(12).italic().shrinkTo(10).lines(3).colour(mediagen::kNavy);
        const double h = heightOf(c, 433, 54, note, style);
        bottom -= h;
        c.text(QRectF(14, bottom, 433, h + 1), note, style);
        bottom -= 8;
    }
    // With a text of 32 and a note of 30, the table has from 84 to 266, enough for nine lines at
    // the full height of 20; more lines make the rows lower.
    paintTable(c, QRectF(14, top, 433, bottom - top), t, figures, 12);
    c.read(note);
    // The border is drawn last, over the edges of the title bar. A pen 2 wide on this rectangle
    // covers exactly the outermost two pixels of the card.
    p.setPen(QPen(mediagen::kNavy, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 459, 310));
    return finish(c, path);
}

// A tip has no figures, so its title and text are painted as they stand in the source. The rule
// and the text move with the height of the title, while the closing line stays in place.
int paintTip(const SourceBlock& b, const QString& path)
{
    Canvas c(QSize(260, 249), b.words[0]);
    QPainter& p = c.painter();
    p.setRenderHint(QPainter::Antialiasing);
    mediagen::paintPanel(p, c.rect(), mediagen::kBlue, mediagen::kNavy);
    p.setPen(QPen(mediagen::kAccent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2, 2, 256, 245));
    c.text(QRectF(16, 12, 228, 16), mediagen::words("Tip", "Conseil"),
           TextStyle(12).bold().lines(1).colour(mediagen::kAccent));
    const TextStyle title = TextStyle(17).bold().shrinkTo(13).lines(2).colour(mediagen::kYellow);
    const QRectF t = c.text(QRectF(16, 30, 228, 46), b.value(QStringLiteral("title")), title);
    // The card's own words ("Tip", how to close it) are the program's to
    // say: the text holds the tip.
    c.readTitle(b.value(QStringLiteral("title")));
    c.read(b.value(QStringLiteral("text")));
    // The rule follows the title as painted, 7 pixels below it; with no painted title it falls at
    // 67.
    const double ruleY = (t.isEmpty() ? 60 : t.bottom()) + 7;
    p.setPen(QPen(mediagen::kAccent, 1.5));
    p.drawLine(QPointF(16, ruleY), QPointF(244, ruleY));
    const TextStyle body = TextStyle(14).shrinkTo(11).colour(mediagen::kWhite).spacing(1.1);
    // The height is worked out so that the box ends at 214 wherever the rule is, 8 pixels above
    // the closing line. A title ending at 52 puts the rule at 59 and gives the text 68 to 214.
    c.text(QRectF(16, ruleY + 9, 228, 214 - ruleY - 9), b.value(QStringLiteral("text")), body);
    c.text(QRectF(16, 222, 228, 16), mediagen::words("Click the card to close it.", "Cliquez sur la fiche pour la fermer."),
           TextStyle(10).italic().lines(1).colour(mediagen::kLightBlue));
    return finish(c, path);
}

} // namespace guide
