/*
 * Paints one picture card of the tour, laid out for a width of 313, from a PictureSource onto a
 * Canvas. paintSamplerPicture checks the kind and the keys, declares the areas to keep clear, lets
 * paintFrame draw what the cards share, and hands the rectangle left over, in a Layout, to the
 * painter of the kind. Painters that show computed amounts get them from Figures through
 * figureText, figureValue and withFigures. What goes wrong is recorded with c.problem and painting
 * mostly goes on, so that one run can gather several faults. Beside the drawing, the painters pass
 * the card's words to c.read in the order they are to be read, so the order of those calls matters
 * as much as that of the drawing.
 */
#include "sampler_pictures.h"

#include "charts.h"
#include "icons.h"
#include "paint.h"
#include "reading.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <cmath>
#include <set>

namespace mediagen {

namespace {

// The keys each kind reads, besides the ones every picture has.
const QMap<QString, QStringList>& kindKeys()
{
    // paintSamplerPicture reports every key that is neither here nor in kCommonKeys, so a key that
    // a painter starts to read needs an entry here too. The map is built on the first call and
    // sorted by kind, which gives samplerPictureKinds its alphabetical order.
    static const QMap<QString, QStringList> keys = {
        {QStringLiteral("title"), {QStringLiteral("subtitle"), QStringLiteral("icon")}},
        {QStringLiteral("facts"), {QStringLiteral("fact"), QStringLiteral("icon")}},
        {QStringLiteral("checklist"), {QStringLiteral("item"), QStringLiteral("ticked")}},
        {QStringLiteral("list"), {QStringLiteral("item"), QStringLiteral("shown")}},
        {QStringLiteral("table"),
         {QStringLiteral("columns"), QStringLiteral("align"), QStringLiteral("format"),
          QStringLiteral("widths"), QStringLiteral("row"), QStringLiteral("total"),
          QStringLiteral("highlight"), QStringLiteral("shown")}},
        {QStringLiteral("bars"),
         {QStringLiteral("bar"), QStringLiteral("series"), QStringLiteral("format"),
          QStringLiteral("stacked"), QStringLiteral("horizontal"), QStringLiteral("shown"),
          QStringLiteral("highlight"), QStringLiteral("parts")}},
        {QStringLiteral("line"),
         {QStringLiteral("point"), QStringLiteral("series"), QStringLiteral("format"),
          QStringLiteral("target"), QStringLiteral("shown")}},
        {QStringLiteral("pie"), {QStringLiteral("slice"), QStringLiteral("format")}},
        {QStringLiteral("compare"),
         {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("format")}},
        {QStringLiteral("statement"),
         {QStringLiteral("big"), QStringLiteral("text"), QStringLiteral("format"),
          QStringLiteral("icon")}},
        {QStringLiteral("steps"), {QStringLiteral("step"), QStringLiteral("shown")}},
        {QStringLiteral("guide"),
         {QStringLiteral("tabs"), QStringLiteral("selected"), QStringLiteral("pane"),
          QStringLiteral("popup"), QStringLiteral("search"), QStringLiteral("result"),
          QStringLiteral("tip"), QStringLiteral("cell"), QStringLiteral("choice")}},
    };
    return keys;
}

// Accepted with every kind, though not drawn by each: paintFrame returns for a title card before
// it comes to the section.
const QStringList kCommonKeys = {QStringLiteral("kind"), QStringLiteral("section"),
                                 QStringLiteral("headline"), QStringLiteral("note"),
                                 QStringLiteral("clear")};

// What paintFrame leaves to the painter of the kind.
struct Layout
{
    // In the card's own coordinates. It starts as 289 wide from x = 12, ends above the note when
    // there is one, and may be narrowed on the right for a video.
    QRectF body;
};

// Works out a figure cell: "=..." or a number is formatted with CODE (or
// written plainly when there is none); other text is shown as it stands.
QString figureText(Canvas& c, const Figures& figures, const QString& cell, const QString& code,
                   double* value = nullptr)
{
    // Plain words return before *value is touched, so the caller's starting value stands.
    // paintTableKind asks isFigure itself before it adds anything up.
    if (!figures.isFigure(cell))
        return cell;
    double v = 0;
    QString error;
    // A formula that fails is recorded and shown as "?", and the rest of the card is still painted
    // and checked. *value is not set in this case either.
    if (!figures.value(cell, &v, &error)) {
        c.problem(error);
        return QStringLiteral("?");
    }
    if (value)
        *value = v;
    // Without a code the number has up to 12 significant digits in the notation of the default
    // locale: 1234.50 becomes 1,234.5 in an English one. From 1e12 upwards 'g' turns to an
    // exponent.
    return code.isEmpty() ? QStringLiteral("%L1").arg(v, 0, 'g', 12) : formatFigure(v, code);
}

// For places that need a number, such as a bar or a slice: words, which figureText would pass
// through, are a problem here. When figures.value fails without a reason of its own, the message
// names the cell.
double figureValue(Canvas& c, const Figures& figures, const QString& cell)
{
    double v = 0;
    QString error;
    if (!figures.value(cell, &v, &error))
        c.problem(error.isEmpty() ? QStringLiteral("\"%1\" is not a figure").arg(cell) : error);
    return v;
}

// The number a formatted text shows ("$2,326" -> 2326, "(5)" -> -5).
double shownNumber(const QString& text)
{
    // Only digits and the decimal point are kept, so currency signs, grouping commas and brackets
    // drop out: "$2,326" leaves "2326". paintTableKind uses this to add a column up as the reader
    // sees it.
    QString t;
    bool negative = text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('('));
    for (QChar ch : text)
        if (ch.isDigit() || ch == QLatin1Char('.'))
            t += ch;
    const double v = t.toDouble();
    return negative ? -v : v;
}

// Wraps the text of a source value: " / " starts a new line.
QString lines(const QString& s)
{
    // The slash must have a space on both sides, so "and/or" stays on its line while "first /
    // second" becomes two lines.
    QString t = s;
    t.replace(QStringLiteral(" / "), QStringLiteral("\n"));
    return t;
}

// --- the frame every picture shares -------------------------------------------

Layout paintFrame(Canvas& c, const PictureSource& pic)
{
    // The note is drawn first although it stands at the foot, because the height it takes decides
    // where the body ends. Then come the section band, the headline and the body that is returned.
    QPainter& p = c.painter();
    paintPanel(p, c.rect(), kBlue, kNavy);
    Layout l;
    // The body's lower edge on a card without a note.
    double bottom = 188;
    if (pic.has(QStringLiteral("note"))) {
        // Assumptions and sources, small, at the foot of the card.
        const QRectF used =
            c.text(QRectF(12, 163, 289, 26), lines(pic.value(QStringLiteral("note"))),
                   TextStyle(9.5)
                       .shrinkTo(8)
                       .lines(2)
                       .colour(kLightBlue)
                       .align(Qt::AlignLeft | Qt::AlignBottom));
        // The body ends 5 above the note as it was drawn, not above its box, so a note of one line
        // leaves more room than a note of two. Without a drawn rectangle it ends at 160, just
        // above the box that starts at 163.
        bottom = used.isNull() ? 160 : used.top() - 5;
    }
    // The headline is handed over before the section, although the section stands above it on the
    // card.
    c.readTitle(pic.value(QStringLiteral("headline")));
    // A title card has no band and no headline strip, since paintTitle draws the headline large
    // inside the body. Without a note its body is 176 high, from 12 to 188. It returns before the
    // loop over the clear areas, so it is not narrowed.
    if (pic.value(QStringLiteral("kind")) == QLatin1String("title")) {
        l.body = QRectF(12, 12, 289, bottom - 12);
        return l;
    }
    c.read(pic.value(QStringLiteral("section")));
    p.fillRect(QRectF(0, 0, 313, 20), kNavy.darker(140));
    p.fillRect(QRectF(0, 20, 313, 2), kAccent);
    c.text(QRectF(8, 0, 297, 20), pic.value(QStringLiteral("section")).toUpper(),
           TextStyle(10.5)
               .bold()
               .lines(1)
               .shrinkTo(9)
               .align(Qt::AlignLeft | Qt::AlignVCenter)
               .colour(kYellow));
    // A card of facts wears its emblem at the end of the headline, so that
    // the facts have the card's whole width.
    const bool badge = pic.value(QStringLiteral("kind")) == QLatin1String("facts") &&
                       pic.has(QStringLiteral("icon"));
    if (badge) {
        const QString icon = pic.value(QStringLiteral("icon"));
        if (!isIcon(icon))
            c.problem(QStringLiteral("no icon called %1").arg(icon));
        paintIcon(p, QRectF(275, 24, 30, 30), icon, kYellow, kAccent);
    }
    // With the emblem the headline ends at x = 269, 6 short of the emblem at 275. Without it the
    // headline may run to 303.
    c.text(QRectF(10, 25, badge ? 259 : 293, 26), pic.value(QStringLiteral("headline")),
           TextStyle(17)
               .bold()
               .shrinkTo(13)
               .lines(1)
               .align(Qt::AlignLeft | Qt::AlignVCenter)
               .colour(kWhite));
    // Below the headline's box, which ends at 51. A card without a note gets a body 132 high, from
    // 56 to 188.
    l.body = QRectF(12, 56, 289, bottom - 56);
    // A video that stands over the right of the body narrows it.
    for (const PictureEntry& e : pic.all(QStringLiteral("clear"))) {
        // Missing parts count as 0 here. The wrong number of parts has already been reported by
        // paintSamplerPicture.
        const QStringList r = e.fields.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QRectF area(r.value(0).toDouble(), r.value(1).toDouble(), r.value(2).toDouble(),
                          r.value(3).toDouble());
        // Only an area that begins right of the body's middle, at first x = 156.5, narrows it. An
        // area from x = 200 moves the right edge to 194 and leaves a width of 182. One that begins
        // further left would take too much of the body, so the layout stays as it is.
        if (area.intersects(l.body) && area.left() > l.body.center().x())
            l.body.setRight(area.left() - 6);
    }
    return l;
}

// --- kinds ----------------------------------------------------------------------

void paintTitle(Canvas& c, const PictureSource& pic, const Layout& l)
{
    // The parts stack from the top, each placed by where the one before it really ended: emblem,
    // headline, rule, subtitle.
    QPainter& p = c.painter();
    // A broad accent band across the card with the module's emblem.
    const QString icon = pic.value(QStringLiteral("icon"));
    double top = l.body.top() + 6;
    if (!icon.isEmpty()) {
        if (!isIcon(icon))
            c.problem(QStringLiteral("no icon called %1").arg(icon));
        QColor halo = kAccent;
        halo.setAlpha(60);
        p.setBrush(halo);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(156.5, top + 26), 28, 28);
        paintIcon(p, QRectF(134.5, top + 4, 44, 44), icon, kYellow, kAccent);
        // The halo reaches down to top + 54, so this leaves 6 between it and the headline, which
        // then starts at y = 78.
        top += 60;
    } else {
        // Without an emblem the headline moves up to y = 42.
        top += 24;
    }
    const QRectF head = c.text(QRectF(14, top, 285, 64), pic.value(QStringLiteral("headline")),
                               TextStyle(30).bold().shrinkTo(20).lines(2).colour(kWhite).align(
                                   Qt::AlignHCenter | Qt::AlignTop));
    // When the headline gave no rectangle, a height of 40 is assumed, so that the subtitle is
    // still laid out and checked in the same run.
    const double y = head.isNull() ? top + 40 : head.bottom() + 6;
    // The line breaks of the subtitle serve the drawing only; for reading it is one run of words.
    c.read(
        pic.value(QStringLiteral("subtitle")).replace(QStringLiteral(" / "), QStringLiteral(" ")));
    // Centred on the card: from 96 to 217 about the middle at 156.5.
    p.fillRect(QRectF(96, y, 121, 2), kAccent);
    c.text(
        QRectF(20, y + 8, 273, l.body.bottom() - y - 8),
        lines(pic.value(QStringLiteral("subtitle"))),
        TextStyle(13).shrinkTo(10).lines(3).colour(kYellow).align(Qt::AlignHCenter | Qt::AlignTop));
}

// Two columns of label and value. The label column is as wide as the longest label needs, within a
// limit, and each column is set in one size throughout.
void paintFacts(Canvas& c, const PictureSource& pic, const Layout& l)
{
    QPainter& p = c.painter();
    const QRectF area = l.body;
    const auto facts = pic.all(QStringLiteral("fact"));
    // Rows are at most 24 high and share the body when there are many: seven facts in a body of
    // 132 get about 18.9 each. The 1 guards the division when there are no facts.
    const double rowH = std::min(24.0, area.height() / std::max<qsizetype>(1, facts.size()));
    double labelW = 0;
    for (const auto& f : facts)
        labelW =
            std::max(labelW, QFontMetricsF(font(11, true)).horizontalAdvance(f.fields.value(0)));
    // The labels were measured at their full size. The extra 10 gives the gap of 8 that is taken
    // off again for the text, and 2 to spare. The limit, 130 in a body of 289, keeps more than
    // half for the values, and longer labels have to shrink instead.
    labelW = std::min(labelW + 10, area.width() * 0.45);
    QList<QPair<QString, QSizeF>> labels, values;
    for (const auto& f : facts) {
        // These sizes must be the same as the boxes given to c.text in the loop below, or the
        // common size is worked out for other boxes than those drawn.
        labels.append({f.fields.value(0), QSizeF(labelW - 8, rowH)});
        values.append({lines(f.fields.value(1)), QSizeF(area.width() - labelW, rowH)});
    }
    const TextStyle labelStyle = atCommonSize(labels, TextStyle(11)
                                                          .bold()
                                                          .shrinkTo(9)
                                                          .lines(1)
                                                          .colour(kLightBlue)
                                                          .align(Qt::AlignLeft | Qt::AlignVCenter));
    const TextStyle valueStyle =
        atCommonSize(values, TextStyle(12).shrinkTo(9.5).lines(2).colour(kWhite).align(
                                 Qt::AlignLeft | Qt::AlignVCenter));
    for (qsizetype i = 0; i < facts.size(); ++i) {
        const QRectF row(area.left(), area.top() + double(i) * rowH, area.width(), rowH);
        if (i > 0) {
            p.setPen(QPen(QColor(255, 255, 255, 35), 1));
            p.drawLine(QPointF(row.left(), row.top() + 0.5), QPointF(row.right(), row.top() + 0.5));
        }
        c.read(readingPart(facts[i].fields.value(0), lines(facts[i].fields.value(1))));
        c.text(QRectF(row.left(), row.top(), labelW - 8, rowH), facts[i].fields.value(0),
               labelStyle);
        c.text(QRectF(row.left() + labelW, row.top(), row.width() - labelW, rowH),
               lines(facts[i].fields.value(1)), valueStyle);
    }
}

// Draws both the checklist, with boxes and ticks, and the plain list, with dots. A checklist shows
// all its items and reads "ticked"; a list ignores ticks and may stop early at "shown".
void paintItems(Canvas& c, const PictureSource& pic, const Layout& l, bool checklist)
{
    QPainter& p = c.painter();
    const auto items = pic.all(QStringLiteral("item"));
    const int n = int(items.size());
    // A checklist without the key gets 0, because an empty text converts to 0, so none of its
    // boxes is ticked.
    const int ticked = checklist ? pic.value(QStringLiteral("ticked")).toInt() : n;
    const int shown = !checklist && pic.has(QStringLiteral("shown"))
                          ? pic.value(QStringLiteral("shown")).toInt()
                          : n;
    // A short list is drawn larger.
    const bool few = n <= 3;
    // Counted over all the items, also those not shown, so that the rows stay where they are from
    // one picture of a build-up to the next. Three items in a body of 132 get 38 each, the upper
    // limit; six get 22.
    const double rowH = std::min(few ? 38.0 : 30.0, l.body.height() / std::max(1, n));
    bool anyDetail = false;
    for (const auto& it : items)
        anyDetail = anyDetail || !it.fields.value(1).isEmpty();
    // With details, the lead words take a column of their own.
    double leadW = l.body.width() - 22;
    if (anyDetail) {
        double widest = 0;
        for (const auto& it : items)
            widest = std::max(
                widest,
                QFontMetricsF(font(few ? 14 : 12, true)).horizontalAdvance(it.fields.value(0)));
        // The lead column is as wide as its longest words but takes at most 46 percent, about 123
        // in a body of 289, so that the details keep the larger share. Words that are wider shrink
        // or wrap to a second line.
        leadW = std::min(widest + 8, (l.body.width() - 22) * 0.46);
    }
    // One size for all the lead words and one for all the details, measured
    // over every item (also those not shown yet), so that the build-up of a
    // list keeps its sizes from picture to picture.
    QList<QPair<QString, QSizeF>> leads, details;
    for (const auto& it : items) {
        // The same 20 for the mark is taken off the row when the text is drawn below, so the
        // measured boxes match the drawn ones.
        const double tw = l.body.width() - 20;
        leads.append({lines(it.fields.value(0)), QSizeF(anyDetail ? leadW - 6 : tw, rowH)});
        if (anyDetail)
            details.append({lines(it.fields.value(1)), QSizeF(tw - leadW, rowH)});
    }
    const TextStyle leadStyle =
        anyDetail ? atCommonSize(leads, TextStyle(few ? 14 : 12)
                                            .bold()
                                            .shrinkTo(9)
                                            .lines(2)
                                            .align(Qt::AlignLeft | Qt::AlignVCenter))
                  : atCommonSize(leads, TextStyle(few ? 14 : 12.5)
                                            .shrinkTo(9.5)
                                            .lines(2)
                                            .align(Qt::AlignLeft | Qt::AlignVCenter));
    // Without details the list is empty and this style goes unused, since the loop below leaves
    // each item after its lead words.
    const TextStyle detailStyle = atCommonSize(
        details,
        TextStyle(few ? 12.5 : 11).shrinkTo(8.5).lines(3).align(Qt::AlignLeft | Qt::AlignVCenter));
    // Both limits are needed, since "shown" comes from the source and may be larger than the
    // number of items.
    for (int i = 0; i < n && i < shown; ++i) {
        const QRectF row(l.body.left(), l.body.top() + i * rowH, l.body.width(), rowH);
        const QPointF mid(row.left() + 7, row.center().y());
        if (checklist) {
            const QRectF box(mid.x() - 6, mid.y() - 6, 12, 12);
            p.setPen(QPen(kYellow, 1.2));
            // Both arms are brushes: beside a colour, Qt::NoBrush would become
            // the colour 0, black.
            p.setBrush(i < ticked ? QBrush(QColor(255, 255, 255, 30)) : QBrush(Qt::NoBrush));
            p.drawRect(box);
            if (i < ticked) {
                p.setPen(QPen(kAccent, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                QPainterPath tick;
                tick.moveTo(box.left() + 2, box.center().y());
                tick.lineTo(box.center().x() - 1, box.bottom() - 2);
                tick.lineTo(box.right() + 3, box.top() - 3);
                p.setBrush(Qt::NoBrush);
                p.drawPath(tick);
            }
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(mid, 3.5, 3.5);
        }
        // Items not ticked yet are dimmed while others are ticked; a list
        // with nothing ticked is a list of things to do, drawn in full.
        const bool dim = checklist && ticked > 0 && i >= ticked;
        // Put together from the same pieces that are drawn, and handed over only for the items
        // shown, so a list that is still building up does not give away what comes next.
        const QString item = readingPart(lines(items[i].fields.value(0)),
                                         anyDetail ? lines(items[i].fields.value(1)) : QString());
        // A checklist's boxes are read as the marks of a ballot box.
        c.read(checklist ? (i < ticked ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) + item
                         : item);
        const QRectF text(row.left() + 20, row.top(), row.width() - 20, rowH);
        if (!anyDetail) {
            c.text(text, lines(items[i].fields.value(0)),
                   leadStyle.colour(dim ? kLightBlue : kWhite));
            continue;
        }
        c.text(QRectF(text.left(), text.top(), leadW - 6, rowH), lines(items[i].fields.value(0)),
               leadStyle.colour(dim ? kLightBlue : kWhite));
        c.text(QRectF(text.left() + leadW, text.top(), text.width() - leadW, rowH),
               lines(items[i].fields.value(1)), detailStyle.colour(dim ? kLightBlue : kYellow));
    }
}

// Any other word, and also an empty one, means left, so a table may leave out "align" or name
// fewer alignments than it has columns.
Qt::Alignment alignmentOf(const QString& s)
{
    if (s == QLatin1String("right"))
        return Qt::AlignRight;
    if (s == QLatin1String("centre"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Fills a Table from the source, works out the totals and checks them against the figures as
// printed before paintTable draws anything.
void paintTableKind(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    Table t;
    // The headings set the number of columns. Cells beyond it are not looked at, and missing
    // cells, alignments and formats read as empty.
    t.headings = pic.fields(QStringLiteral("columns"));
    const int cols = int(t.headings.size());
    const QStringList align = pic.fields(QStringLiteral("align"));
    for (int k = 0; k < cols; ++k)
        t.alignments.push_back(alignmentOf(align.value(k)));
    const QStringList formats = pic.fields(QStringLiteral("format"));
    for (const QString& w : pic.fields(QStringLiteral("widths")))
        t.widths.push_back(w.toDouble());
    // Rows and totals in their order; a total sums the figures of its column
    // since the previous total, and the sum of the figures as shown must be
    // the total as shown.
    std::vector<double> running(size_t(cols), 0), shownRunning(size_t(cols), 0);
    // Goes through the entries in source order, not key by key, because a total covers just the
    // rows that stand between it and the total before it.
    for (const PictureEntry& e : pic.entries) {
        if (e.key == QLatin1String("row")) {
            QStringList cells;
            for (int k = 0; k < cols; ++k) {
                double v = 0;
                const QString cell = e.fields.value(k);
                const bool figure = figures.isFigure(cell);
                const QString text = figureText(c, figures, cell, formats.value(k), &v);
                if (figure) {
                    // Two sums are kept for each column: the exact values and the numbers as
                    // printed. If a format rounds to whole dollars, 10.4 and 10.4 print as 10 and
                    // 10, which make 20, while the exact total of 20.8 prints as 21.
                    running[size_t(k)] += v;
                    shownRunning[size_t(k)] += shownNumber(text);
                }
                cells << lines(text);
            }
            t.rows.push_back(cells);
        } else if (e.key == QLatin1String("total")) {
            QStringList cells;
            for (int k = 0; k < cols; ++k) {
                const QString cell = e.fields.value(k);
                // Any other cell of a total row, such as its label or a formula of its own, is
                // shown like a cell of a row. The column's running sums are then not reset and
                // carry on to the next total.
                if (!cell.startsWith(QLatin1String("sum"))) {
                    cells << figureText(c, figures, cell, formats.value(k));
                    continue;
                }
                const QString text = formatFigure(running[size_t(k)], formats.value(k));
                // The small tolerance takes up the rounding of repeated additions in floating
                // point, far below a cent.
                if (std::abs(shownNumber(text) - shownRunning[size_t(k)]) > 1e-6)
                    c.problem(QStringLiteral("column \"%1\" does not add up as shown: the "
                                             "figures make %2, the total shows %3")
                                  .arg(t.headings[k])
                                  .arg(shownRunning[size_t(k)], 0, 'f', 2)
                                  .arg(text));
                // "sum=8400": the total must come to this figure.
                if (cell.startsWith(QLatin1String("sum="))) {
                    // What follows the first "=" is the wanted figure: "sum=8400" leaves "8400",
                    // and a formula keeps its own sign, as in "sum==2*4200". Both sides are
                    // compared as formatted text, so a difference that the format hides does not
                    // count.
                    const double want = figureValue(c, figures, cell.mid(4));
                    if (formatFigure(want, formats.value(k)) != text)
                        c.problem(
                            QStringLiteral("column \"%1\" comes to %2, not %3")
                                .arg(t.headings[k], text, formatFigure(want, formats.value(k))));
                }
                cells << text;
                // Starts the next group of rows afresh, in this column only.
                running[size_t(k)] = 0;
                shownRunning[size_t(k)] = 0;
            }
            // Taken before the row is added, so that it is the index the row is about to get.
            t.strongRows.push_back(int(t.rows.size()));
            t.rows.push_back(cells);
        }
    }
    // The source counts rows from 1, the table from 0. Total rows count as well, since they are in
    // the same list.
    if (pic.has(QStringLiteral("highlight")))
        t.highlightedRow = pic.value(QStringLiteral("highlight")).toInt() - 1;
    // Every row has been worked out and every total checked by now, whatever number is to be
    // shown, so each picture of a build-up is checked in full.
    if (pic.has(QStringLiteral("shown")))
        t.shownRows = pic.value(QStringLiteral("shown")).toInt();
    paintTable(c, l.body, t);
}

// Gives the charts a function that writes their values. The code is captured by copy, because the
// function outlives this call. Without a code, values are written as whole numbers.
ValueText valueText(const PictureSource& pic)
{
    const QString code = pic.value(QStringLiteral("format"));
    return [code](double v) {
        return code.isEmpty() ? QStringLiteral("%L1").arg(v, 0, 'f', 0) : formatFigure(v, code);
    };
}

// Declared ahead because the bar labels need it; it is defined below, next to the kinds that use
// it for longer text.
QString withFigures(Canvas& c, const Figures& figures, const QString& text, const QString& code);

// Each "bar" entry is a category: its label, then one value for each series.
void paintBarsKind(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    BarChart chart;
    chart.seriesNames = pic.fields(QStringLiteral("series"));
    const QString code = pic.value(QStringLiteral("format"));
    for (const PictureEntry& e : pic.all(QStringLiteral("bar"))) {
        // A bar's label may name a figure of its own, such as a count of
        // months, so that the label and the bar come from one rule.
        chart.categories << lines(withFigures(c, figures, e.fields.value(0), code));
        // Field 0 is the label, so "First year | 10 | 20" gives the values 10 and 20, in the order
        // of the series names.
        std::vector<double> v;
        for (qsizetype k = 1; k < e.fields.size(); ++k)
            v.push_back(figureValue(c, figures, e.fields[k]));
        chart.values.push_back(v);
    }
    // For these three keys only their presence counts. Their text is not read, so the way to turn
    // one off is to leave the line out.
    chart.stacked = pic.has(QStringLiteral("stacked"));
    chart.horizontal = pic.has(QStringLiteral("horizontal"));
    chart.labelSegments = pic.has(QStringLiteral("parts"));
    if (pic.has(QStringLiteral("shown")))
        chart.shown = pic.value(QStringLiteral("shown")).toInt();
    if (pic.has(QStringLiteral("highlight")))
        chart.highlighted = pic.value(QStringLiteral("highlight")).toInt() - 1;
    chart.valueText = valueText(pic);
    paintBarChart(c, l.body, chart);
}

// The source goes point by point and the chart wants series by series, so the values are turned
// round while they are read.
void paintLineKind(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    LineChart chart;
    chart.seriesNames = pic.fields(QStringLiteral("series"));
    for (const PictureEntry& e : pic.all(QStringLiteral("point"))) {
        chart.xLabels << e.fields.value(0);
        // A point "2024 | 5 | 7" appends 5 to the first series and 7 to the second, and a series
        // is created when its column is first met. Values are matched to labels by position alone,
        // so every point needs the same number of fields.
        for (qsizetype k = 1; k < e.fields.size(); ++k) {
            if (chart.series.size() < size_t(k))
                chart.series.resize(size_t(k));
            chart.series[size_t(k - 1)].push_back(figureValue(c, figures, e.fields[k]));
        }
    }
    if (pic.has(QStringLiteral("target"))) {
        // The figure of the target and then its label.
        const QStringList t = pic.fields(QStringLiteral("target"));
        chart.target = figureValue(c, figures, t.value(0));
        chart.targetLabel = t.value(1);
    }
    if (pic.has(QStringLiteral("shown")))
        chart.shown = pic.value(QStringLiteral("shown")).toInt();
    chart.valueText = valueText(pic);
    paintLineChart(c, l.body, chart);
}

void paintPieKind(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    PieChart chart;
    for (const PictureEntry& e : pic.all(QStringLiteral("slice"))) {
        chart.labels << e.fields.value(0);
        chart.values.push_back(figureValue(c, figures, e.fields.value(1)));
    }
    // Set only when there is a format, unlike in the bar and line charts, so that otherwise the
    // value the PieChart starts with stays.
    if (pic.has(QStringLiteral("format")))
        chart.valueText = valueText(pic);
    paintPieChart(c, l.body, chart);
}

// Text of a source value in which {=formula} parts are worked out and
// formatted with the picture's format.
QString withFigures(Canvas& c, const Figures& figures, const QString& text, const QString& code)
{
    // The mark is a pair of square brackets with "=" right after the first; other bracketed words
    // stay as text. The expression ends at the first "]", so it cannot contain one. "Save [=50*12]
    // a year" captures "=50*12" and, without a code, gives "Save 600 a year".
    static const QRegularExpression part(QStringLiteral("\\[(=[^\\]]+)\\]"));
    QString out;
    qsizetype at = 0;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // "[=expr @ code]" writes this figure in a format of its own.
        const QString inner = m.captured(1);
        // The separator needs its spaces. The 3 skips " @ " itself, so the part before it is
        // worked out and the part after it is used as the code in place of the picture's.
        const qsizetype sep = inner.indexOf(QLatin1String(" @ "));
        out += sep < 0 ? figureText(c, figures, inner, code)
                       : figureText(c, figures, inner.left(sep), inner.mid(sep + 3).trimmed());
        at = m.capturedEnd();
    }
    // The text after the last figure, or the whole text when it holds none.
    return out + text.mid(at);
}

// Two cards side by side with an arrow between them, from the fields "title | text" of each side.
// The texts are prepared and measured first, since both sides share their sizes.
void paintCompare(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    QPainter& p = c.painter();
    const QString code = pic.value(QStringLiteral("format"));
    const double gap = 22;
    // In a body of 289 each card is 133.5 wide, which leaves 117.5 for its text.
    const double w = (l.body.width() - gap) / 2;
    const QStringList sides = {QStringLiteral("left"), QStringLiteral("right")};
    // Both sides in one size.
    QStringList bodies;
    QList<QPair<QString, QSizeF>> boxes;
    for (const QString& side : sides) {
        // The figures are worked out before the line breaks are made. The other way round, a
        // division written " / " inside a formula would be torn into two lines.
        bodies << lines(withFigures(c, figures, pic.fields(side).value(1), code));
        // The box drawn below: 8 off at each side, and 34 in height for the title above the text
        // and 6 at the foot.
        boxes.append({bodies.last(), QSizeF(w - 16, l.body.height() - 34)});
    }
    // Sides written line by line keep their lines: they shrink before they wrap.
    const bool byLine =
        bodies[0].contains(QLatin1Char('\n')) || bodies[1].contains(QLatin1Char('\n'));
    const TextStyle bodyStyle =
        atCommonSize(boxes, TextStyle(12).shrinkTo(9).preferFewerLines(byLine).colour(kWhite).align(
                                Qt::AlignLeft | Qt::AlignTop));
    QList<QPair<QString, QSizeF>> titles;
    for (const QString& side : sides)
        titles.append({pic.fields(side).value(0), QSizeF(w - 16, 20)});
    const TextStyle titleStyle =
        atCommonSize(titles, TextStyle(12.5).bold().shrinkTo(10).lines(1).align(Qt::AlignLeft |
                                                                                Qt::AlignVCenter));
    for (int s = 0; s < 2; ++s) {
        const QStringList f = pic.fields(sides[s]);
        c.read(readingPart(f.value(0), bodies[s]));
        const QRectF box(l.body.left() + s * (w + gap), l.body.top(), w, l.body.height());
        QPainterPath card;
        card.addRoundedRect(box, 6, 6);
        p.fillPath(card, s == 0 ? QColor(255, 255, 255, 28) : QColor(230, 150, 40, 60));
        p.setPen(QPen(s == 0 ? kLightBlue : kAccent, 1.2));
        p.drawPath(card);
        c.text(QRectF(box.left() + 8, box.top() + 5, box.width() - 16, 20), f.value(0),
               titleStyle.colour(s == 0 ? kLightBlue : kYellow));
        c.text(QRectF(box.left() + 8, box.top() + 28, box.width() - 16, box.height() - 34),
               bodies[s], bodyStyle);
    }
    // An arrow from the one to the other.
    const QPointF a(l.body.left() + w + 4, l.body.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    QPolygonF arrow;
    arrow << a + QPointF(0, -5) << a + QPointF(9, -5) << a + QPointF(9, -10) << a + QPointF(15, 0)
          << a + QPointF(9, 10) << a + QPointF(9, 5) << a + QPointF(0, 5);
    p.drawPolygon(arrow);
}

// One large line with a smaller text below it, both beside an optional emblem.
void paintStatement(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    QPainter& p = c.painter();
    const QString code = pic.value(QStringLiteral("format"));
    QRectF area = l.body;
    const QString icon = pic.value(QStringLiteral("icon"));
    if (!icon.isEmpty()) {
        if (!isIcon(icon))
            c.problem(QStringLiteral("no icon called %1").arg(icon));
        paintIcon(p, QRectF(area.left(), area.top() + 4, 52, 52), icon, kYellow, kAccent);
        // The emblem's 52 and a gap of 12. The text below the big line keeps this edge as well.
        area.setLeft(area.left() + 64);
    }
    const QString bigText = withFigures(c, figures, pic.value(QStringLiteral("big")), code);
    const QString text = lines(withFigures(c, figures, pic.value(QStringLiteral("text")), code));
    // The big words begin the sentence that follows them, unless it begins
    // with a capital of its own.
    if (!text.isEmpty() && text[0].isLower()) {
        c.read(bigText + u' ' + text);
    } else {
        c.read(bigText);
        c.read(text);
    }
    const QRectF big = c.text(QRectF(area.left(), area.top(), area.width(), 50), bigText,
                              TextStyle(30).bold().shrinkTo(18).lines(1).colour(kAccent).align(
                                  Qt::AlignLeft | Qt::AlignVCenter));
    // The text follows the big line as drawn, so it moves up when that line had to shrink. Without
    // a rectangle it starts 52 down, just below the box of 50.
    const double y = big.isNull() ? area.top() + 52 : big.bottom() + 8;
    c.text(QRectF(area.left(), y, area.width(), area.bottom() - y), text,
           TextStyle(12.5).shrinkTo(9.5).colour(kWhite).align(Qt::AlignLeft | Qt::AlignTop));
}

// Numbered circles with a label below each, joined by dotted lines along a row.
void paintSteps(Canvas& c, const PictureSource& pic, const Layout& l)
{
    QPainter& p = c.painter();
    const auto steps = pic.all(QStringLiteral("step"));
    const int n = int(steps.size());
    const int shown =
        pic.has(QStringLiteral("shown")) ? pic.value(QStringLiteral("shown")).toInt() : n;
    // Two rows when there are more than four steps.
    const int perRow = n > 4 ? (n + 1) / 2 : n;
    // Rounded up like the steps per row: five steps give three per row and (5 + 3 - 1) / 3 = 2
    // rows. The larger of 1 and perRow keeps the division valid when there are no steps.
    const int rowsN = (n + perRow - 1) / std::max(1, perRow);
    const double cellW = l.body.width() / perRow;
    const double cellH = l.body.height() / std::max(1, rowsN);
    QList<QPair<QString, QSizeF>> labels;
    // The height without the circle's part: two rows in a body of 132 are 66 high each and leave
    // 31 for a label.
    for (const auto& st : steps)
        labels.append({lines(st.fields.value(0)), QSizeF(cellW - 4, cellH - 35)});
    const TextStyle stepStyle = atCommonSize(
        labels, TextStyle(11).shrinkTo(8.5).lines(3).align(Qt::AlignHCenter | Qt::AlignTop));
    for (int i = 0; i < n; ++i) {
        const int r = i / perRow, k = i % perRow;
        const QRectF cell(l.body.left() + k * cellW, l.body.top() + r * cellH, cellW, cellH);
        // Unlike in a list, steps that are not shown yet keep their place as outlined circles with
        // dimmed labels, and they are read as well.
        const bool on = i < shown;
        const QPointF centre(cell.center().x(), cell.top() + 16);
        p.setPen(QPen(on ? kAccent : kLightBlue, 1.5));
        p.setBrush(on ? QBrush(kAccent) : QBrush(Qt::NoBrush));
        p.drawEllipse(centre, 13, 13);
        c.text(QRectF(centre.x() - 13, centre.y() - 13, 26, 26), QString::number(i + 1),
               TextStyle(13).bold().lines(1).centred().colour(on ? kNavy : kLightBlue));
        // No line leaves the last step of a row or the last step of all. The line keeps 3 clear of
        // the circles at both ends, as they have a radius of 13 and it stops 16 from the centres.
        if (k + 1 < perRow && i + 1 < n) {
            p.setPen(QPen(kLightBlue, 1.2, Qt::DotLine));
            p.drawLine(QPointF(centre.x() + 16, centre.y()),
                       QPointF(centre.x() + cellW - 16, centre.y()));
        }
        c.text(QRectF(cell.left() + 2, cell.top() + 33, cell.width() - 4, cellH - 35),
               lines(steps[i].fields.value(0)), stepStyle.colour(on ? kWhite : kLightBlue));
        c.read(QString::number(i + 1) + QStringLiteral(". ") + lines(steps[i].fields.value(0)));
    }
}

// A small view of the guide's main window: the four section tabs, a topic
// pane, and what the picture is about (a pop-up, a search, a tip card, a
// calculator or the save choices).
void paintGuide(Canvas& c, const PictureSource& pic, const Figures& figures, const Layout& l)
{
    // Draws from the back to the front: window, tabs, pane, the pane's text, then what lies on it.
    // After the text, y marks where it ended, and the pop-up, the calculator and the choices are
    // placed by it; the search window and the tip card cover the pane at fixed offsets.
    QPainter& p = c.painter();
    const QRectF win = l.body;
    p.fillRect(win, kNavy.darker(130));
    p.setPen(QPen(kLightBlue, 1));
    p.setBrush(Qt::NoBrush);
    // Half a unit in on each side, so that a border one wide stays inside the window.
    p.drawRect(win.adjusted(0.5, 0.5, -0.5, -0.5));
    const QStringList tabs = pic.fields(QStringLiteral("tabs"));
    // Counted from 1 in the source. A missing key gives -1, and no tab is marked.
    const int selected = pic.value(QStringLiteral("selected")).toInt() - 1;
    const double tabTop = win.bottom() - 22;
    if (!tabs.isEmpty()) {
        // Four tabs in a window of 289 stand 70.25 apart and are 66.25 wide, with 4 between them.
        const double tw = (win.width() - 8) / tabs.size();
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            const QRectF t(win.left() + 4 + double(i) * tw, tabTop, tw - 4, 18);
            QPainterPath tab;
            tab.addRoundedRect(t, 5, 5);
            p.fillPath(tab, i == selected ? kAccent : kBlue);
            c.text(t.adjusted(2, 0, -2, 0), tabs[i],
                   TextStyle(10)
                       .bold(i == selected)
                       .shrinkTo(8)
                       .lines(1)
                       .centred()
                       .colour(i == selected ? kNavy : kYellow));
        }
    }
    // The height is the pane's lower edge, 4 above the tabs or above the window's border when
    // there are none, less its upper edge.
    const QRectF pane(win.left() + 4, win.top() + 4, win.width() - 8,
                      (tabs.isEmpty() ? win.bottom() - 4 : tabTop - 4) - win.top() - 4);
    p.fillRect(pane, QColor(247, 243, 230));
    // The pane's text: the first line is the topic's heading; words in
    // [brackets] are hotspots.
    const QStringList paneLines = pic.value(QStringLiteral("pane")).split(QStringLiteral(" / "));
    QStringList body;
    double y = pane.top() + 4;
    for (qsizetype i = 0; i < paneLines.size(); ++i) {
        QString text = paneLines[i];
        const bool heading = i == 0;
        const TextStyle style = heading ? TextStyle(12).bold().shrinkTo(9).lines(1).colour(kNavy)
                                        : TextStyle(10.5).shrinkTo(8.5).lines(3).colour(kInk);
        // Hotspots: drawn as underlined blue words after the plain text is
        // laid out, by drawing the line twice: once plain with the hotspot
        // words left out, once with only those words.
        static const QRegularExpression hot(QStringLiteral("\\[([^\\]]+)\\]"));
        const bool hasHot = text.contains(hot);
        // The layout is made from the text without brackets, while the text with them is kept to
        // find the hotspots again.
        QString plain = text;
        plain.replace(hot, QStringLiteral("\\1"));
        // The heading is read alone; the lines under it run on as they are
        // written, one sentence across several lines.
        if (heading)
            c.read(plain);
        else
            body << plain;
        const QRectF box(pane.left() + 6, y, pane.width() - 12, pane.bottom() - y - 2);
        // Gives the font and the wrapped lines, which the hotspots below need for their places. It
        // must get the same box and style as the c.text that follows, or the underlined words
        // would not lie on the drawn ones.
        const FittedText fit = fitText(plain, box.size(), style, p.device());
        if (!fit.fits) {
            c.problem(fit.problem);
            // The lines after this one have no place left, so they are neither drawn nor read.
            break;
        }
        const QRectF used = c.text(box, plain, style);
        if (hasHot) {
            // Underline each hotspot word where it stands in the laid-out lines.
            const QFontMetricsF fm(fit.font);
            for (auto it = hot.globalMatch(text); it.hasNext();) {
                const QString word = it.next().captured(1);
                // Looks for the hotspot in the lines as wrapped and stops at the first that holds
                // it. Its words must therefore stay together on one line to be underlined, and of
                // a word that occurs twice the first is marked.
                for (qsizetype k = 0; k < fit.lines.size(); ++k) {
                    const qsizetype at = fit.lines[k].indexOf(word);
                    if (at < 0)
                        continue;
                    const double x = box.left() + fm.horizontalAdvance(fit.lines[k].left(at));
                    const double wy = box.top() + double(k) * fit.lineStep;
                    const QRectF wr(x - 1, wy, fm.horizontalAdvance(word) + 2, fit.lineHeight);
                    // Covers the plain word with the pane's colour before the blue one is drawn in
                    // its place; otherwise both would show through each other.
                    p.fillRect(wr, QColor(247, 243, 230));
                    QFont f = fit.font;
                    f.setUnderline(true);
                    p.setFont(f);
                    p.setPen(QColor(0, 80, 170));
                    p.drawText(wr.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, word);
                    break;
                }
            }
        }
        // A line without a rectangle counts as 14 high. The heading gets a slightly larger gap
        // below it than the other lines.
        y = (used.isNull() ? y + 14 : used.bottom()) + (heading ? 4 : 3);
    }
    c.read(body.join(u' '));
    const QString code = pic.value(QStringLiteral("format"));
    if (pic.has(QStringLiteral("popup"))) {
        // A pop-up topic over the pane: a yellow note with a shadow.
        const QStringList f = pic.fields(QStringLiteral("popup"));
        // Below the text it explains, so that the sentence stays readable.
        const double top = std::max(pane.top() + pane.height() * 0.3, y + 2);
        // Placed in the right part of the pane, 30 percent in and 66 percent wide. It reaches to 4
        // above the pane's foot, so the longer the text above, the lower the pop-up.
        const QRectF box(pane.left() + pane.width() * 0.3, top, pane.width() * 0.66,
                         pane.bottom() - 4 - top);
        p.fillRect(box.translated(3, 3), QColor(0, 0, 0, 70));
        p.fillRect(box, QColor(255, 250, 205));
        p.setPen(QPen(kNavy, 1));
        p.drawRect(box);
        c.read(readingPart(f.value(0), lines(f.value(1))));
        const QRectF t = c.text(box.adjusted(6, 4, -6, -4), f.value(0),
                                TextStyle(10.5).bold().lines(1).shrinkTo(8.5).colour(kNavy));
        // The text starts below the title as drawn, or 18 down when that gave no rectangle. The
        // same start is taken off the height, so the two expressions must change together.
        c.text(QRectF(box.left() + 6, t.isNull() ? box.top() + 18 : t.bottom() + 2,
                      box.width() - 12,
                      box.bottom() - (t.isNull() ? box.top() + 18 : t.bottom() + 2) - 3),
               lines(f.value(1)), TextStyle(10.5).shrinkTo(8.5).colour(kInk));
    }
    if (pic.has(QStringLiteral("search"))) {
        // The search window: a field with the words and the results, best first.
        const QRectF box(pane.left() + 16, pane.top() + 22, pane.width() - 32, pane.height() - 26);
        paintPanel(p, box.toRect(), kBlue, kNavy);
        p.setPen(QPen(kAccent, 1));
        p.drawRect(box);
        const QRectF field(box.left() + 8, box.top() + 8, box.width() - 16, 18);
        p.fillRect(field, kWhite);
        c.read(pic.value(QStringLiteral("search")));
        c.text(field.adjusted(5, 0, -5, 0), pic.value(QStringLiteral("search")),
               TextStyle(11).lines(1).shrinkTo(9).colour(kInk).align(Qt::AlignLeft |
                                                                     Qt::AlignVCenter));
        double ry = field.bottom() + 6;
        const auto results = pic.all(QStringLiteral("result"));
        // Results are at most 17 high and share what is left under the field. With tabs and
        // without a note that is 40, so three results get about 13.3 each, while four would get 10
        // and are reported. Below 12 none is drawn.
        const double resultH = std::min(17.0, (box.bottom() - 4 - ry) /
                                                  double(std::max<qsizetype>(1, results.size())));
        if (resultH < 12)
            c.problem(QStringLiteral("%1 search results do not fit the search window")
                          .arg(results.size()));
        for (qsizetype i = 0; i < results.size() && resultH >= 12; ++i) {
            const QRectF row(box.left() + 8, ry, box.width() - 16, resultH - 1);
            if (i == 0)
                p.fillRect(row, QColor(230, 150, 40, 90));
            c.read(results[i].fields.value(0));
            c.text(row.adjusted(4, 0, -4, 0), results[i].fields.value(0),
                   TextStyle(10.5).lines(1).shrinkTo(8.5).colour(kYellow).align(Qt::AlignLeft |
                                                                                Qt::AlignVCenter));
            ry += resultH;
        }
    }
    if (pic.has(QStringLiteral("tip"))) {
        const QStringList f = pic.fields(QStringLiteral("tip"));
        const QRectF box(pane.left() + 14, pane.top() + 18, pane.width() - 28, pane.height() - 22);
        p.fillRect(box.translated(3, 3), QColor(0, 0, 0, 80));
        paintPanel(p, box.toRect(), kAccent.lighter(115), kAccent.darker(115));
        p.setPen(QPen(kNavy, 1));
        p.drawRect(box);
        // Figures first and line breaks after, so that a " / " inside a formula stays a division.
        const QString tip = lines(withFigures(c, figures, f.value(1), code));
        c.read(readingPart(f.value(0), tip));
        const QRectF t = c.text(box.adjusted(8, 5, -8, -5), f.value(0),
                                TextStyle(12).bold().lines(1).shrinkTo(9).colour(kNavy));
        const double ty = t.isNull() ? box.top() + 22 : t.bottom() + 3;
        c.text(QRectF(box.left() + 8, ty, box.width() - 16, box.bottom() - ty - 4), tip,
               TextStyle(10.5).shrinkTo(8.5).colour(kInk));
    }
    // Each "cell" is a label, a figure and the format of that figure alone.
    const auto cells = pic.all(QStringLiteral("cell"));
    if (!cells.isEmpty()) {
        // A calculator: labels and the user's figures, the result below.
        const double rowH = 17;
        const QRectF box(pane.left() + 10, y + 2, pane.width() - 20, rowH * double(cells.size()));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QRectF row(box.left(), box.top() + double(i) * rowH, box.width(), rowH);
            // The last cell is the result, whatever its label says, so the order of the lines in
            // the source matters. It is set off by its colour and bold type.
            const bool result = i == cells.size() - 1;
            p.fillRect(row, result ? QColor(255, 236, 190) : kWhite);
            p.setPen(QPen(kRule, 1));
            p.drawRect(row);
            c.text(QRectF(row.left() + 4, row.top(), row.width() * 0.6 - 8, rowH),
                   cells[i].fields.value(0),
                   TextStyle(10.5).bold(result).lines(1).shrinkTo(8.5).colour(kInk).align(
                       Qt::AlignLeft | Qt::AlignVCenter));
            // Worked out once and used both for reading and for drawing, so that the two cannot
            // differ. Words in place of a figure are shown as they stand.
            const QString figure =
                figureText(c, figures, cells[i].fields.value(1), cells[i].fields.value(2));
            c.read(readingPart(cells[i].fields.value(0), figure));
            c.text(QRectF(row.left() + row.width() * 0.6, row.top(), row.width() * 0.4 - 4, rowH),
                   figure,
                   TextStyle(10.5).bold(result).lines(1).shrinkTo(8.5).colour(kInk).align(
                       Qt::AlignRight | Qt::AlignVCenter));
        }
    }
    const auto choices = pic.all(QStringLiteral("choice"));
    if (!choices.isEmpty()) {
        // Options as the guide draws them: a small mark and its label, the
        // chosen one filled.
        double cy = y + 4;
        // The fields are a name, an explanation and the word "chosen". Each choice is judged by
        // itself, so keeping to one chosen option is up to the source.
        for (const PictureEntry& ch : choices) {
            const bool chosen = ch.fields.value(2) == QLatin1String("chosen");
            c.read((chosen ? QStringLiteral("☑ ") : QStringLiteral("☐ ")) +
                   readingPart(ch.fields.value(0), ch.fields.value(1)));
            p.setPen(QPen(kNavy, 1.2));
            p.setBrush(chosen ? QBrush(kAccent) : QBrush(Qt::NoBrush));
            p.drawEllipse(QPointF(pane.left() + 16, cy + 8), 5, 5);
            const QRectF row(pane.left() + 28, cy, pane.width() - 34, 17);
            c.text(QRectF(row.left(), row.top(), row.width() * 0.34, row.height()),
                   ch.fields.value(0),
                   TextStyle(11).bold(chosen).lines(1).shrinkTo(8.5).colour(kNavy).align(
                       Qt::AlignLeft | Qt::AlignVCenter));
            c.text(QRectF(row.left() + row.width() * 0.34, row.top(), row.width() * 0.66,
                          row.height()),
                   ch.fields.value(1),
                   TextStyle(10).lines(1).shrinkTo(8).colour(kInk).align(Qt::AlignLeft |
                                                                         Qt::AlignVCenter));
            // The row's 17 and a gap of 2.
            cy += 19;
        }
    }
    // The tabs below the pane come last.
    if (!tabs.isEmpty())
        c.read(tabs.join(QStringLiteral(", ")));
}

} // namespace

// In alphabetical order, because the kinds are the keys of a sorted map.
QStringList samplerPictureKinds()
{
    return kindKeys().keys();
}

// Returns nothing: whatever is wrong with the source or does not fit is recorded in the canvas,
// and the caller has to ask it for the problems before using the picture.
void paintSamplerPicture(Canvas& c, const PictureSource& pic, const Figures& figures)
{
    const QString kind = pic.value(QStringLiteral("kind"));
    // Without a known kind there is neither a list of keys to check against nor a painter, so
    // nothing is drawn, not even the frame.
    if (!kindKeys().contains(kind)) {
        c.problem(QStringLiteral("line %1: unknown kind \"%2\" (kinds: %3)")
                      .arg(pic.line)
                      .arg(kind, samplerPictureKinds().join(QStringLiteral(", "))));
        return;
    }
    // Reports each foreign key with its own line, so that a misspelt one is noticed instead of
    // being left out of the picture. Painting goes on with the others.
    for (const PictureEntry& e : pic.entries)
        if (!kCommonKeys.contains(e.key) && !kindKeys()[kind].contains(e.key))
            c.problem(
                QStringLiteral("line %1: a %2 picture has no \"%3\"").arg(e.line).arg(kind, e.key));
    // Parts that a video covers while this picture is shown.
    for (const PictureEntry& e : pic.all(QStringLiteral("clear"))) {
        const QStringList r = e.fields.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The first field holds four numbers with spaces between them, as in "200 60 100 80 | the
        // video". A line with more or fewer is reported and declares no area.
        if (r.size() != 4) {
            c.problem(QStringLiteral("line %1: clear needs X Y W H | what covers it").arg(e.line));
            continue;
        }
        // All areas are declared before paintFrame makes the first drawing call.
        c.keepClear(QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble()),
                    e.fields.value(1));
    }
    // Comes before the painter of the kind, which draws on the frame's background, needs the body,
    // and whose words are read after the headline and the section.
    const Layout l = paintFrame(c, pic);
    // One branch for each key of kindKeys. A kind added there without a branch here would pass the
    // checks and give a card with an empty body.
    if (kind == QLatin1String("title"))
        paintTitle(c, pic, l);
    else if (kind == QLatin1String("facts"))
        paintFacts(c, pic, l);
    else if (kind == QLatin1String("checklist"))
        paintItems(c, pic, l, true);
    else if (kind == QLatin1String("list"))
        paintItems(c, pic, l, false);
    else if (kind == QLatin1String("table"))
        paintTableKind(c, pic, figures, l);
    else if (kind == QLatin1String("bars"))
        paintBarsKind(c, pic, figures, l);
    else if (kind == QLatin1String("line"))
        paintLineKind(c, pic, figures, l);
    else if (kind == QLatin1String("pie"))
        paintPieKind(c, pic, figures, l);
    else if (kind == QLatin1String("compare"))
        paintCompare(c, pic, figures, l);
    else if (kind == QLatin1String("statement"))
        paintStatement(c, pic, figures, l);
    else if (kind == QLatin1String("steps"))
        paintSteps(c, pic, l);
    else if (kind == QLatin1String("guide"))
        paintGuide(c, pic, figures, l);
    // The note at the card's foot is read last.
    c.read(pic.value(QStringLiteral("note")).replace(QStringLiteral(" / "), QStringLiteral(" ")));
}

} // namespace mediagen
