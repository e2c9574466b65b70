/*
 * Turns figures into bars, lines, rings and tables on a Canvas, recording the same figures as
 * words for a screen reader. The bar and line painters record the words first, take the legend's
 * height off the top of the area, work out one scale and then draw; the pie painter records its
 * words while it builds the legend, and the table painter before it measures columns. Bar and line
 * scales also count values not yet shown, so a series of pictures with a growing "shown" keeps its
 * layout. Labels of one kind are measured together, so that they share a text size. The painters
 * leave the canvas's pen and brush changed, so later drawing must set its own.
 */
#include "charts.h"

#include "figures.h"
#include "reading.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace mediagen {

namespace {

// The fallback when a chart has no valueText: no decimals, and the locale's digit grouping, so
// 2325.6 becomes "2,326" in an English locale.
QString plainValue(double v)
{
    return QStringLiteral("%L1").arg(v, 0, 'f', 0);
}

// Used for painted labels and for read words alike, so that both write a value the same way. An
// empty std::function counts as false; calling it would throw.
QString textOf(const ValueText& f, double v)
{
    return f ? f(v) : plainValue(v);
}

// Shades across the bar's thickness: a lying bar goes from light at the top to dark at the bottom,
// an upright one from light at the left to dark at the right. The painter's pen and brush are not
// touched.
void fillBar(QPainter& p, const QRectF& bar, const QColor& colour, bool horizontal)
{
    QLinearGradient g(bar.topLeft(), horizontal ? bar.bottomLeft() : bar.topRight());
    g.setColorAt(0, colour.lighter(118));
    g.setColorAt(1, colour.darker(118));
    p.fillRect(bar, g);
}

// A legend in one row: a swatch and a name for each series.
double paintLegend(Canvas& c, const QRectF& area, const QStringList& names,
                   const ChartColours& colours)
{
    // The return value is the height used, which the callers add to the top of their area. A
    // single name takes a line of 14 and a gap of 4, the same 18 as a row of swatches.
    if (names.size() == 1 && !names[0].isEmpty()) {
        // One series: its name says what the values are.
        c.text(QRectF(area.left(), area.top(), area.width(), 14), names[0],
               TextStyle(10)
                   .shrinkTo(8)
                   .lines(1)
                   .align(Qt::AlignLeft | Qt::AlignVCenter)
                   .colour(colours.muted));
        return 18;
    }
    // No names, or one empty name, take no room at all.
    if (names.size() < 2)
        return 0;
    const double h = 14;
    // Equal cells: four names in a width of 200 get 50 each, of which the swatch and its gap take
    // 13. A longer name shrinks to size 8 at most before it counts as a problem.
    const double w = area.width() / double(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QRectF cell(area.left() + double(i) * w, area.top(), w, h);
        c.painter().fillRect(QRectF(cell.left(), cell.top() + 3, 9, 9), seriesColour(int(i)));
        c.text(cell.adjusted(13, 0, 0, 0), names[i],
               TextStyle(10)
                   .shrinkTo(8)
                   .lines(1)
                   .align(Qt::AlignLeft | Qt::AlignVCenter)
                   .colour(colours.text));
    }
    return h + 4;
}

QString listed(const QStringList& parts)
{
    return parts.join(QStringLiteral(", "));
}

// A bar chart read category by category: its figures, each after its
// series' name when there are several; a stack's total before its parts.
void readBars(Canvas& c, const BarChart& chart)
{
    // With one series the name is read once, before the categories; with several it is repeated
    // before each figure, because a listener has no colours to tell them by.
    const bool named = chart.seriesNames.size() >= 2;
    if (chart.seriesNames.size() == 1)
        c.read(chart.seriesNames[0]);
    for (qsizetype i = 0; i < chart.categories.size(); ++i) {
        // A bar drawn as an outline is still to come: only its label shows.
        if (chart.shown >= 0 && i >= chart.shown) {
            c.read(chart.categories[i]);
            continue;
        }
        // Indexed without a check: values needs a row for each category.
        const auto& v = chart.values[size_t(i)];
        QStringList parts;
        // value(k) gives an empty string for a series without a name, so a short list of names
        // does no harm here.
        for (size_t k = 0; k < v.size(); ++k)
            parts << (named ? chart.seriesNames.value(qsizetype(k)) + u' ' : QString()) +
                         textOf(chart.valueText, v[k]);
        QString figures = listed(parts);
        // Parts 3 and 4 of a stack are read as "7 (3, 4)", or as "7 (A 3, B 4)" when the series
        // are named A and B. A stack of one part is its own total and is read once.
        if (chart.stacked && v.size() > 1)
            figures = textOf(chart.valueText, std::accumulate(v.begin(), v.end(), 0.0)) +
                      QStringLiteral(" (") + figures + u')';
        c.read(readingPart(chart.categories[i], figures));
    }
}

// A line chart read as its marks along the bottom, then each series' figure
// at every mark drawn so far, and its target.
void readLines(Canvas& c, const LineChart& chart)
{
    const int n = int(chart.xLabels.size());
    // A negative shown means all marks, and a larger one is cut to the number of labels. The
    // painter below uses the same rule, so words and points agree.
    const int shown = chart.shown < 0 ? n : std::min(n, chart.shown);
    c.read(listed(chart.xLabels.mid(0, shown)));
    for (size_t s = 0; s < chart.series.size(); ++s) {
        QStringList figures;
        // A series may be shorter than the row of labels; it then ends early.
        for (int i = 0; i < shown && i < int(chart.series[s].size()); ++i)
            figures << textOf(chart.valueText, chart.series[s][size_t(i)]);
        c.read(readingPart(chart.seriesNames.value(qsizetype(s)), listed(figures)));
    }
    // The target is read by its label alone, so a figure the listener needs must be part of
    // targetLabel.
    if (chart.target)
        c.read(chart.targetLabel);
}

} // namespace

// Draws the bars lying or upright. Both ways first collect the labels with the boxes they will
// get, find a common text size for them, and then draw category by category. The box sizes
// collected must match those used for drawing, or a label measured as fitting may fail when it is
// drawn.
void paintBarChart(Canvas& c, const QRectF& areaIn, const BarChart& chart)
{
    readBars(c, chart);
    QPainter& p = c.painter();
    QRectF area = areaIn;
    area.setTop(area.top() + paintLegend(c, area, chart.seriesNames, chart.colours));
    const int n = int(chart.categories.size());
    if (n == 0)
        return;
    // The largest value, or the largest sum for a stacked chart, sets the scale. Outlined
    // categories count too. Side by side, a category needs at least one value, since the result of
    // max_element is dereferenced.
    double top = 0;
    for (const auto& v : chart.values) {
        const double sum = chart.stacked ? std::accumulate(v.begin(), v.end(), 0.0)
                                         : *std::max_element(v.begin(), v.end());
        top = std::max(top, sum);
    }
    // With nothing above zero, 1 stands in as the divisor and zero values give bars of no length.
    if (top <= 0)
        top = 1;
    // Taken from the first category and used for the width of upright bars, so the categories
    // should all have the same number of series.
    const int perCategory = chart.stacked ? 1 : int(chart.values.front().size());
    const TextStyle label = TextStyle(10).shrinkTo(8).colour(chart.colours.text);

    if (chart.horizontal) {
        // Labels on the left, bars to the right with their value at the end.
        double labelWidth = 0;
        const QFontMetricsF fm(label.font(label.px));
        for (const QString& s : chart.categories)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(s) + 6);
        // Long category names may take at most 42% of the width, which leaves room for the bars;
        // beyond that they wrap to two lines or shrink.
        labelWidth = std::min(labelWidth, area.width() * 0.42);
        const double valueWidth = 58;
        const double slot = area.height() / n;
        // In a height of 120, four categories get slots of 30 and bars of 21; the slots of a
        // roomier chart keep their bars at 22.
        const double barH = std::min(22.0, slot * 0.7);
        QList<QPair<QString, QSizeF>> cats, vals;
        for (int i = 0; i < n; ++i) {
            cats.append({chart.categories[i], QSizeF(labelWidth - 6, slot)});
            const auto& v = chart.values[size_t(i)];
            if (chart.stacked)
                vals.append({textOf(chart.valueText, std::accumulate(v.begin(), v.end(), 0.0)),
                             QSizeF(valueWidth - 4, slot)});
            else
                for (double x : v)
                    vals.append({textOf(chart.valueText, x),
                                 QSizeF(valueWidth - 4, barH / double(v.size()) + 4)});
        }
        // Measured in bold, because the highlighted category is drawn bold and must fit at the
        // same size as the rest.
        const TextStyle catStyle = atCommonSize(cats, label.lines(2).bold());
        const TextStyle valStyle = atCommonSize(vals, label.lines(1).bold());
        for (int i = 0; i < n; ++i) {
            const double y = area.top() + i * slot;
            const bool strong = i == chart.highlighted;
            c.text(QRectF(area.left(), y, labelWidth - 6, slot), chart.categories[i],
                   catStyle.bold(strong)
                       .align(Qt::AlignRight | Qt::AlignVCenter)
                       .colour(strong ? chart.colours.highlight : chart.colours.text));
            const auto& v = chart.values[size_t(i)];
            double x = area.left() + labelWidth;
            // The value column is kept out of the scale, so the longest bar ends where its label
            // begins to need room.
            const double scale = (area.width() - labelWidth - valueWidth) / top;
            const bool full = chart.shown < 0 || i < chart.shown;
            for (size_t k = 0; k < v.size(); ++k) {
                const double bh = chart.stacked ? barH : barH / double(v.size());
                // The group is centred in its slot. With a slot of 30, barH 21 and three series,
                // bh is 7 and the bars start 4.5, 11.5 and 18.5 below y; one unit off each height
                // separates them.
                const double by = y + (slot - barH) / 2 + (chart.stacked ? 0 : bh * double(k));
                const QRectF bar(x, by, v[k] * scale, bh - (chart.stacked ? 0 : 1));
                if (full)
                    fillBar(p, bar, seriesColour(int(k)), true);
                else {
                    // An outline has the bar's full length but no value label, so the figure is
                    // not given away in words.
                    p.setPen(QPen(chart.colours.muted, 1, Qt::DotLine));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(bar);
                }
                // The next part of a stack starts where this one ends; side by side, x stays at
                // the axis.
                if (chart.stacked)
                    x += bar.width();
                else if (full)
                    c.text(QRectF(bar.right() + 4, by - 2, valueWidth - 4, bh + 4),
                           textOf(chart.valueText, v[k]),
                           valStyle.bold(strong).align(Qt::AlignLeft | Qt::AlignVCenter));
            }
            // After the loop x is the end of the whole stack, which is where the total belongs.
            if (chart.stacked && full)
                c.text(QRectF(x + 4, y, valueWidth - 4, slot),
                       textOf(chart.valueText, std::accumulate(v.begin(), v.end(), 0.0)),
                       valStyle.bold(strong).align(Qt::AlignLeft | Qt::AlignVCenter));
        }
        return;
    }

    // Upright bars: value labels above, category labels below.
    const double labelH = 26, valueH = 14;
    const double slot = area.width() / n;
    const double gap = std::min(10.0, slot * 0.25);
    // In a width of 200, four categories get slots of 50 and gaps of 10; two series side by side
    // are then 20 wide each, and a stack 40.
    const double barW = (slot - gap) / perCategory;
    const double base = area.bottom() - labelH;
    // valueH is held back at the top, so the label above the tallest bar stays inside the area.
    const double scale = (base - area.top() - valueH) / top;
    QList<QPair<QString, QSizeF>> cats, vals;
    for (int i = 0; i < n; ++i) {
        cats.append({chart.categories[i], QSizeF(slot, labelH - 2)});
        const auto& v = chart.values[size_t(i)];
        if (chart.stacked)
            vals.append({textOf(chart.valueText, std::accumulate(v.begin(), v.end(), 0.0)),
                         QSizeF(slot, valueH)});
        else
            for (double x : v)
                vals.append({textOf(chart.valueText, x), QSizeF(slot, valueH)});
    }
    const TextStyle catStyle = atCommonSize(cats, label.lines(2).bold());
    const TextStyle valStyle = atCommonSize(vals, label.lines(1).bold());
    p.setPen(QPen(chart.colours.muted, 1));
    // The half unit puts a line one unit wide on the middle of a pixel row when base is a whole
    // number.
    p.drawLine(QPointF(area.left(), base + 0.5), QPointF(area.right(), base + 0.5));
    for (int i = 0; i < n; ++i) {
        const double x0 = area.left() + i * slot + gap / 2;
        const bool full = chart.shown < 0 || i < chart.shown;
        const bool strong = i == chart.highlighted;
        const auto& v = chart.values[size_t(i)];
        // The foot of the next part. It climbs with the parts of a stack and stays at base for
        // bars side by side.
        double y = base;
        for (size_t k = 0; k < v.size(); ++k) {
            const double h = v[k] * scale;
            // Heights grow upwards from the foot, so the top edge is the foot less h. Side by
            // side, one unit off the width keeps neighbours apart.
            const QRectF bar = chart.stacked ? QRectF(x0, y - h, barW, h)
                                             : QRectF(x0 + barW * double(k), base - h, barW - 1, h);
            if (full)
                fillBar(p, bar, seriesColour(int(k)), false);
            else {
                p.setPen(QPen(chart.colours.muted, 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(bar);
            }
            // A part lower than 13 goes without a label: text that does not fit would be recorded
            // as a problem and the whole picture refused. Its figure is still in the total and in
            // the read words.
            if (full && chart.stacked && chart.labelSegments && bar.height() >= 13)
                c.text(bar.adjusted(1, 0, -1, 0), textOf(chart.valueText, v[k]),
                       TextStyle(9).shrinkTo(7.5).lines(1).centred().colour(kNavy));
            // The box is a whole slot wide, the size valStyle was measured for, and is centred on
            // the bar even where the bar is narrower.
            if (full && !chart.stacked)
                c.text(QRectF(bar.center().x() - slot / 2, bar.top() - valueH, slot, valueH),
                       textOf(chart.valueText, v[k]),
                       valStyle.bold(strong).align(Qt::AlignHCenter | Qt::AlignBottom));
            y -= chart.stacked ? h : 0;
        }
        // By now y is the top of the stack, and x0 less half the gap is the left edge of the slot.
        if (full && chart.stacked)
            c.text(QRectF(x0 - gap / 2, y - valueH, slot, valueH),
                   textOf(chart.valueText, std::accumulate(v.begin(), v.end(), 0.0)),
                   valStyle.bold(strong).align(Qt::AlignHCenter | Qt::AlignBottom));
        c.text(QRectF(area.left() + i * slot, base + 2, slot, labelH - 2), chart.categories[i],
               catStyle.bold(strong)
                   .align(Qt::AlignHCenter | Qt::AlignTop)
                   .colour(strong ? chart.colours.highlight : chart.colours.text));
    }
}

// Draws from back to front: grid, target, then each series with its shading, line and dots, so
// that the lines stay visible over the rest. Values map to heights through yAt, from 0 at the
// bottom of the plot to ceiling at its top.
void paintLineChart(Canvas& c, const QRectF& areaIn, const LineChart& chart)
{
    readLines(c, chart);
    QPainter& p = c.painter();
    QRectF area = areaIn;
    area.setTop(area.top() + paintLegend(c, area, chart.seriesNames, chart.colours));
    // Starting from the target keeps its line inside the plot even when all points lie below it.
    double top = chart.target.value_or(0);
    for (const auto& s : chart.series)
        for (double v : s)
            top = std::max(top, v);
    if (top <= 0)
        top = 1;
    // A round step for the grid: 1, 2 or 5 times a power of ten, three or four lines.
    const double raw = top / 3.5;
    // mag is the power of ten at or below raw, so one of the factors up to 10 reaches raw. For a
    // top of 80, raw is about 22.9 and mag 10; 2.5 is the first factor that suffices, so step is
    // 25 and ceiling 100. For 2326, step is 1000 and ceiling 3000.
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * mag >= raw) {
            step = m * mag;
            break;
        }
    const double ceiling = std::ceil(top / step) * step;
    const TextStyle small = TextStyle(9.5).shrinkTo(8).lines(1).colour(chart.colours.muted);
    const double axisW = 48, labelH = 15;
    const QRectF plot(area.left() + axisW, area.top() + 4, area.width() - axisW - 6,
                      area.height() - labelH - 4);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The extra half step keeps the topmost line when repeated adding leaves v slightly above
    // ceiling. The line at zero is drawn stronger, as the axis.
    for (double v = 0; v <= ceiling + step / 2; v += step) {
        const double y = plot.bottom() - v / ceiling * plot.height();
        p.setPen(QPen(QColor(255, 255, 255, v == 0 ? 110 : 40), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        c.text(QRectF(area.left(), y - 7, axisW - 4, 14), textOf(chart.valueText, v),
               small.align(Qt::AlignRight | Qt::AlignVCenter));
    }
    const int n = int(chart.xLabels.size());
    // A single mark sits in the middle, which also avoids dividing by n - 1 when that is zero.
    auto xAt = [&](int i) {
        return n <= 1 ? plot.center().x() : plot.left() + plot.width() * i / (n - 1);
    };
    auto yAt = [&](double v) { return plot.bottom() - v / ceiling * plot.height(); };
    // Category labels: every one up to nine, otherwise every second; the
    // last one always.
    int every = 1;
    // Finds the smallest stride that leaves at most nine labels, before the last one is added: 12
    // marks give a stride of 2, and 20 marks a stride of 3.
    while ((n + every - 1) / every > 9)
        ++every;
    // When a full stride would pass the end, i jumps to the last mark, and from there the loop
    // ends. With 12 marks and a stride of 2 the labels are 0, 2, 4, 6, 8, 10 and 11.
    for (int i = 0; i < n; i = (i + every < n || i == n - 1) ? i + every : n - 1) {
        // Centred under its point; the last one ends at the chart's edge.
        const bool last = i == n - 1 && xAt(i) + 24 > area.right();
        const QRectF box = last ? QRectF(area.right() - 56, plot.bottom() + 3, 56, labelH - 2)
                                : QRectF(xAt(i) - 24, plot.bottom() + 3, 48, labelH - 2);
        c.text(box, chart.xLabels[i],
               small.align((last ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop)
                   .colour(chart.colours.text));
    }
    if (chart.target) {
        const double y = yAt(*chart.target);
        p.setPen(QPen(chart.colours.highlight, 1.2, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The label stands on the dashed line, at the left end of the plot.
        if (!chart.targetLabel.isEmpty())
            c.text(QRectF(plot.left() + 4, y - 15, plot.width() * 0.6, 14), chart.targetLabel,
                   TextStyle(9.5)
                       .shrinkTo(8)
                       .lines(1)
                       .bold()
                       .align(Qt::AlignLeft | Qt::AlignBottom)
                       .colour(chart.colours.highlight));
    }
    const int shown = chart.shown < 0 ? n : std::min(n, chart.shown);
    for (size_t s = 0; s < chart.series.size(); ++s) {
        QPainterPath line;
        for (int i = 0; i < shown && i < int(chart.series[s].size()); ++i) {
            const QPointF pt(xAt(i), yAt(chart.series[s][size_t(i)]));
            if (i == 0)
                line.moveTo(pt);
            else
                line.lineTo(pt);
        }
        // The shading follows a copy of the line, drops to the bottom at the last shown mark and
        // runs back to the first. It needs two points to enclose anything, and is painted before
        // the line so as not to dull it.
        if (s == 0 && chart.filled && shown > 1) {
            QPainterPath fill = line;
            fill.lineTo(xAt(shown - 1), plot.bottom());
            fill.lineTo(xAt(0), plot.bottom());
            fill.closeSubpath();
            QColor f = seriesColour(0);
            f.setAlpha(70);
            p.fillPath(fill, f);
        }
        p.setPen(QPen(seriesColour(int(s)), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setBrush(seriesColour(int(s)));
        for (int i = 0; i < shown && i < int(chart.series[s].size()); ++i)
            p.drawEllipse(QPointF(xAt(i), yAt(chart.series[s][size_t(i)])), 2.2, 2.2);
    }
}

// Draws the ring at the left and its legend at the right. The values are indexed by label without
// a check, so there must be at least one for each label.
void paintPieChart(Canvas& c, const QRectF& area, const PieChart& chart)
{
    QPainter& p = c.painter();
    const double total = std::accumulate(chart.values.begin(), chart.values.end(), 0.0);
    // The ring may take up to 42% of the width, the legend getting the rest.
    const double d = std::min(area.height(), area.width() * 0.42) - 4;
    const QRectF ring(area.left() + 2, area.top() + (area.height() - d) / 2, d, d);
    // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at 90
    // degrees with negative spans puts the first slice at the top and goes clockwise; a quarter of
    // the total is a span of -1440.
    double start = 90 * 16;
    for (size_t i = 0; i < chart.values.size(); ++i) {
        const double span = total > 0 ? -360.0 * 16 * chart.values[i] / total : 0;
        p.setBrush(seriesColour(int(i)));
        p.setPen(QPen(kNavy, 1));
        // Rounding happens here and not in the running start, so that rounding errors do not add
        // up around the ring.
        p.drawPie(ring, int(std::lround(start)), int(std::lround(span)));
        start += span;
    }
    // A ring rather than a full disc: the centre is the panel's colour.
    p.setBrush(kNavy);
    p.setPen(Qt::NoPen);
    p.drawEllipse(ring.center(), d * 0.27, d * 0.27);

    const QRectF legend(ring.right() + 10, area.top(), area.right() - ring.right() - 10,
                        area.height());
    const int n = int(chart.labels.size());
    // Rows shrink below 18 when there are many labels; max() avoids dividing by zero when there
    // are none. The block of rows is then centred in height.
    const double rowH = std::min(18.0, legend.height() / std::max(1, n));
    const double top = legend.top() + (legend.height() - rowH * n) / 2;
    QStringList values;
    QList<QPair<QString, QSizeF>> labelBoxes, valueBoxes;
    for (int i = 0; i < n; ++i) {
        QStringList parts;
        if (chart.valueText)
            parts << chart.valueText(chart.values[size_t(i)]);
        // Rounded to whole percents before formatting: 2 of 7 is 28.57, which becomes 0.29 and is
        // written as 29%. A total of zero has no shares.
        if (chart.showShares && total > 0)
            parts << formatFigure(std::lround(100 * chart.values[size_t(i)] / total) / 100.0,
                                  QStringLiteral("0%"));
        values << parts.join(QStringLiteral("  "));
        // The same parts are read with a comma between them and painted with two blanks.
        c.read(readingPart(chart.labels.value(i), listed(parts)));
    }
    // The values take a column as wide as the widest of them.
    double valueW = 0;
    for (const QString& v : values)
        valueW = std::max(valueW, QFontMetricsF(font(10.5)).horizontalAdvance(v) + 6);
    for (int i = 0; i < n; ++i) {
        // 14 is the swatch of 9 and a gap of 5; what the value column leaves belongs to the label.
        labelBoxes.append({chart.labels[i], QSizeF(legend.width() - 14 - valueW, rowH)});
        valueBoxes.append({values[i], QSizeF(valueW, rowH)});
    }
    const TextStyle labelStyle =
        atCommonSize(labelBoxes, TextStyle(10.5)
                                     .shrinkTo(8)
                                     .lines(1)
                                     .align(Qt::AlignLeft | Qt::AlignVCenter)
                                     .colour(chart.colours.text));
    const TextStyle valueStyle =
        atCommonSize(valueBoxes, TextStyle(10.5)
                                     .shrinkTo(8)
                                     .lines(1)
                                     .align(Qt::AlignRight | Qt::AlignVCenter)
                                     .colour(chart.colours.highlight));
    for (int i = 0; i < n; ++i) {
        const QRectF row(legend.left(), top + i * rowH, legend.width(), rowH);
        p.fillRect(QRectF(row.left(), row.center().y() - 4.5, 9, 9), seriesColour(i));
        c.text(QRectF(row.left() + 14, row.top(), row.width() - 14 - valueW, row.height()),
               chart.labels[i], labelStyle);
        // Without valueText and shares the string is empty and there is nothing to paint.
        if (!values[i].isEmpty())
            c.text(QRectF(row.right() - valueW, row.top(), valueW, row.height()), values[i],
                   valueStyle);
    }
}

// Fixes column widths, heading height, row height and text sizes from the whole table first, and
// only then draws. Rows not yet filled in take part in the measuring, so the layout stays the same
// as they fill. The headings set the number of columns: surplus cells are not drawn, and missing
// ones count as empty.
void paintTable(Canvas& c, const QRectF& area, const Table& t)
{
    QPainter& p = c.painter();
    const int cols = int(t.headings.size());
    if (cols == 0)
        return;
    // Read row by row: the first cell, then the others. A table of two
    // columns is read with its headings first; in a wider one each figure
    // follows its column's heading. Rows not filled in yet are not read.
    const bool headingsFirst = cols <= 2;
    if (headingsFirst)
        c.read(listed(t.headings));
    for (int r = 0; r < int(t.rows.size()) && (t.shownRows < 0 || r < t.shownRows); ++r) {
        const QStringList& row = t.rows[size_t(r)];
        QStringList cells;
        // Empty cells are left out of the words. In a wide table a row "Total, 5, empty, 7" under
        // the headings "Item, A, B, C" gives the cells "A 5, C 7".
        for (int k = 1; k < cols; ++k)
            if (!row.value(k).isEmpty())
                cells << (headingsFirst
                              ? row.value(k).simplified()
                              : (t.headings[k].simplified() + u' ' + row.value(k).simplified())
                                    .trimmed());
        c.read(readingPart(row.value(0), listed(cells)));
    }
    // Column widths: given, or in proportion to the widest text of each.
    std::vector<double> w(size_t(cols), 1.0);
    // Given widths count only when there is one for each column; otherwise the text is measured.
    if (int(t.widths.size()) == cols) {
        w = t.widths;
    } else {
        const QFontMetricsF fm(font(t.px));
        const QFontMetricsF bold(font(t.px, true));
        for (int k = 0; k < cols; ++k) {
            double widest = 0;
            // A heading can wrap at its blanks, so its longest word decides; a cell counts with
            // its whole text. Headings are measured in bold, as they are drawn.
            for (const QString& word : t.headings[k].split(QLatin1Char(' ')))
                widest = std::max(widest, bold.horizontalAdvance(word));
            for (const QStringList& r : t.rows)
                widest = std::max(widest, fm.horizontalAdvance(r.value(k)));
            w[size_t(k)] = widest + 10;
        }
    }
    const double sum = std::accumulate(w.begin(), w.end(), 0.0);
    // Widths are only proportions until now: 1, 1 and 2 in an area of 400 become 100, 100 and 200.
    for (double& x : w)
        x = x / sum * area.width();
    const int rows = int(t.rows.size());
    // The heading takes two lines when one of its texts needs them.
    bool twoLineHeading = false;
    // A trial fit on one line, allowed to shrink to minPx; a single heading that fails makes the
    // row taller for all.
    for (int k = 0; k < cols; ++k)
        if (!fitText(t.headings[k], QSizeF(w[size_t(k)] - 6, 16),
                     TextStyle(t.px).bold().shrinkTo(t.minPx).lines(1))
                 .fits)
            twoLineHeading = true;
    const double headH = twoLineHeading ? 28 : 18;
    // Rows with a line break in a cell are drawn taller.
    bool twoLineRows = false;
    for (const QStringList& r : t.rows)
        for (const QString& cell : r)
            twoLineRows = twoLineRows || cell.contains(QLatin1Char('\n'));
    // Few rows keep their full height and the table ends above the bottom of the area; many rows
    // share what the heading leaves.
    const double rowH =
        std::min(twoLineRows ? 30.0 : 19.0, (area.height() - headH) / std::max(1, rows));
    const QRectF frame(area.left(), area.top(), area.width(), headH + rowH * rows);
    p.fillRect(frame, kWhite);
    p.fillRect(QRectF(frame.left(), frame.top(), frame.width(), headH), kLightBlue);
    auto alignOf = [&](int k) {
        return k < int(t.alignments.size()) ? t.alignments[size_t(k)] : Qt::AlignLeft;
    };
    // One size for the headings and one for the cells (totals in bold).
    QList<QPair<QString, QSizeF>> heads, cells, strongCells;
    for (int k = 0; k < cols; ++k)
        heads.append({t.headings[k], QSizeF(w[size_t(k)] - 6, headH)});
    for (int r = 0; r < rows; ++r) {
        const bool strong =
            std::find(t.strongRows.begin(), t.strongRows.end(), r) != t.strongRows.end();
        for (int k = 0; k < cols; ++k)
            (strong ? strongCells : cells)
                .append({t.rows[size_t(r)].value(k), QSizeF(w[size_t(k)] - 8, rowH)});
    }
    const TextStyle headStyle =
        atCommonSize(heads, TextStyle(t.px).bold().shrinkTo(t.minPx).lines(2).colour(kNavy));
    const TextStyle plain = TextStyle(t.px).shrinkTo(t.minPx).lines(2).colour(kInk);
    // The smaller of the two sizes serves both, so that a bold total does not differ in size from
    // the figures above it.
    const double cellPx = std::min(commonSize(cells, plain), commonSize(strongCells, plain.bold()));
    TextStyle cellStyle = plain;
    // Setting both limits to one value pins the size: a cell can no longer shrink on its own when
    // it is drawn.
    cellStyle.px = cellStyle.minPx = cellPx;
    double x = area.left();
    for (int k = 0; k < cols; ++k) {
        const QRectF h(x + 3, area.top(), w[size_t(k)] - 6, headH);
        c.text(h, t.headings[k], headStyle.align(alignOf(k) | Qt::AlignVCenter));
        x += w[size_t(k)];
    }
    for (int r = 0; r < rows; ++r) {
        const double y = area.top() + headH + r * rowH;
        const bool strong =
            std::find(t.strongRows.begin(), t.strongRows.end(), r) != t.strongRows.end();
        // The highlight goes down before the rule and the text, which would otherwise be covered.
        if (r == t.highlightedRow)
            p.fillRect(QRectF(area.left(), y, area.width(), rowH), QColor(255, 236, 190));
        p.setPen(QPen(strong ? kNavy : kRule, strong ? 1.2 : 1));
        p.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
        // A row still to be filled in keeps its rule and its highlight but shows no text.
        if (t.shownRows >= 0 && r >= t.shownRows)
            continue;
        x = area.left();
        for (int k = 0; k < cols; ++k) {
            const QString cell = t.rows[size_t(r)].value(k);
            if (!cell.isEmpty())
                c.text(QRectF(x + 4, y, w[size_t(k)] - 8, rowH), cell,
                       cellStyle.bold(strong).align(alignOf(k) | Qt::AlignVCenter));
            x += w[size_t(k)];
        }
    }
    p.setPen(QPen(kRule, 1));
    x = area.left();
    // Stops before the last column, whose right edge is the frame.
    for (int k = 0; k + 1 < cols; ++k) {
        x += w[size_t(k)];
        p.drawLine(QPointF(x + 0.5, area.top() + headH), QPointF(x + 0.5, frame.bottom()));
    }
    p.setPen(QPen(kNavy.lighter(150), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn last, over the ends of the rules; the half unit inwards keeps the line inside the
    // table's own area.
    p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace mediagen
