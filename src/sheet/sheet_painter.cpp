#include "sheet/sheet_painter.h"

#include "sheet/number_format.h"
#include "sheet/workbook.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace sheet {

namespace {

// How far a text may run on into empty neighbours, in columns.
constexpr int kOverflowColumns = 32;
// Blank space inside a cell before and after its text, in twips (2 pixels
// on the screen), and below the text's descent (1 pixel).
constexpr double kPaddingTwips = 30;
constexpr double kBottomTwips = 15;
// A check box's square, and the gap before its caption, in twips.
constexpr double kBoxTwips = 195;
constexpr double kBoxGapTwips = 60;
const QColor kGridColour(192, 192, 192);

// Reads red, green and blue from the high byte down: 0xFF8000 gives 255, 128, 0. Bits above the
// lowest 24 are ignored.
QColor rgb(uint32_t v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Width of a border line in screen pixels (15 twips each).
int lineWidth(BorderStyle s)
{
    switch (s) {
    case BorderStyle::None:
        return 0;
    case BorderStyle::Thin:
        return 1;
    case BorderStyle::Medium:
        return 2;
    case BorderStyle::Thick:
    case BorderStyle::Double:
        return 3;
    }
    return 0;
}

// Compares the enumerators' numeric values, so their order in BorderStyle decides which of two
// adjoining cells' lines wins.
BorderStyle heavier(BorderStyle a, BorderStyle b)
{
    return static_cast<uint8_t>(a) >= static_cast<uint8_t>(b) ? a : b;
}

} // namespace

// A text as it lies in its row: the pieces to draw, where the text starts
// relative to the left edge of the cell that holds it, and the span of
// device units (same origin) that it may paint into.
struct SheetPainter::TextRun
{
    struct Piece
    {
        QString text;
        qreal x; // from the start of the text
        // The text shaped once, drawn as it is (a painter with a run cache);
        // its glyphs' places start at the line's top, ascent above the
        // baseline.
        QList<QGlyphRun> glyphs;
        qreal ascent = 0;
    };
    QFont font;
    QColor colour;
    std::vector<Piece> pieces;
    qreal textX = 0;
    // The left end is 0 or negative, the right end at least the cell's own width. A cell 64 wide
    // whose text also runs over one left neighbour of 64 has the span -64 to 64.
    qreal spanLeft = 0;
    qreal spanRight = 0;
    // The columns that the span covers; paintCell uses them to tell whether a neighbour's text
    // gets as far as the cell being painted.
    int firstColumn = 0;
    int lastColumn = 0;
    qreal descent = 0;
};

struct SheetPainter::RunCache::Data
{
    // A cell's run, or none (an empty cell, a text that shows nothing):
    // for one paint.
    QHash<uint64_t, std::optional<TextRun>> runs;
    // Texts shaped in a font, kept from paint to paint: most of a grid's
    // texts stay as they are when an entry changes a few figures. A few
    // thousand, then made afresh.
    struct Shaped
    {
        qreal width;
        QList<QGlyphRun> glyphs;
        qreal ascent;
    };
    struct ShapeKey
    {
        QString family;
        int pixelSize;
        bool bold;
        bool italic;
        QString text;
        bool operator==(const ShapeKey&) const = default;
        friend size_t qHash(const ShapeKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.family, k.pixelSize, k.bold, k.italic, k.text);
        }
    };
    QHash<ShapeKey, Shaped> shapes;
    static constexpr qsizetype kMaxShapes = 4096;

    // The painter's fonts differ only in these.
    const Shaped& shape(const QFont& font, const QString& text)
    {
        ShapeKey key{font.family(), font.pixelSize(), font.bold(), font.italic(), text};
        auto it = shapes.constFind(key);
        if (it != shapes.constEnd())
            return *it;
        if (shapes.size() >= kMaxShapes)
            shapes.clear();
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped{QFontMetricsF(font).horizontalAdvance(text), layout.glyphRuns(),
                      line.isValid() ? line.ascent() : 0};
        return *shapes.insert(key, std::move(shaped));
    }
};

SheetPainter::RunCache::RunCache() : d(std::make_unique<Data>()) {}
SheetPainter::RunCache::~RunCache() = default;

void SheetPainter::RunCache::clear()
{
    d->runs.clear();
}

SheetPainter::SheetPainter(const Workbook& workbook, const Sheet& sheet, double twipsPerUnitX,
                           double twipsPerUnitY, bool wholePixels)
    : m_wb(workbook), m_sheet(sheet), m_tpuX(twipsPerUnitX), m_tpuY(twipsPerUnitY),
      m_whole(wholePixels)
{
}

// An inch has 1440 twips, so a device with 96 dots per inch has 15 twips to the unit.
SheetPainter::SheetPainter(const Workbook& workbook, const Sheet& sheet, const QPaintDevice& device,
                           bool wholePixels)
    : SheetPainter(workbook, sheet, 1440.0 / device.logicalDpiX(), 1440.0 / device.logicalDpiY(),
                   wholePixels)
{
}

qreal SheetPainter::columnWidth(int column) const
{
    // Each column is rounded by itself, so positions must be summed from these widths and not
    // converted from a twips total. At 15 twips per unit, three columns of 100 twips take 7 each,
    // 21 together, where 300 twips would give 20.
    const qreal w = m_sheet.columnWidth(column) / m_tpuX;
    return m_whole ? std::round(w) : w;
}

qreal SheetPainter::rowHeight(int row) const
{
    const qreal h = m_sheet.rowHeight(row) / m_tpuY;
    return m_whole ? std::round(h) : h;
}

QFont SheetPainter::font(const CellStyle& style) const
{
    // Only the vertical scale sets the size. It is kept at 1 or more because Qt accepts no pixel
    // size of zero or less.
    QFont f(style.fontName);
    // A whole number of device units, as the screen's fonts have (10 points
    // are 13 pixels at 96 dots per inch): a point is 20 twips.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(style.fontSize * 20 / m_tpuY))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    return f;
}

// A formula blocks even when its result is empty; a cell stored just for its style does not.
bool SheetPainter::blocksOverflow(int row, int column) const
{
    const Cell* c = m_sheet.cell(row, column);
    return c && (!c->value.isEmpty() || c->hasFormula());
}

const SheetPainter::TextRun* SheetPainter::runFor(int row, int column, TextRun& scratch) const
{
    if (!m_runs)
        return layOutRun(row, column, scratch) ? &scratch : nullptr;
    const uint64_t key = (uint64_t(uint32_t(row)) << 32) | uint32_t(column);
    auto it = m_runs->d->runs.constFind(key);
    if (it == m_runs->d->runs.constEnd()) {
        TextRun laid;
        std::optional<TextRun> found;
        if (layOutRun(row, column, laid))
            found = std::move(laid);
        it = m_runs->d->runs.insert(key, std::move(found));
    }
    // Good until the next run is looked for.
    return it.value() ? &*it.value() : nullptr;
}

bool SheetPainter::layOutRun(int row, int column, TextRun& run) const
{
    const Cell* cell = m_sheet.cell(row, column);
    if (!cell || cell->value.isEmpty())
        return false;
    const CellStyle& style = cell->style;
    const FormattedText ft = NumberFormat(style.numberFormat).format(cell->value);
    if (ft.text.isEmpty() && ft.fillPosition < 0)
        return false;

    run.font = font(style);
    run.colour = rgb(ft.colour ? *ft.colour : style.fontColour);
    run.pieces.clear();
    const QFontMetricsF fm(run.font);
    run.descent = fm.descent();
    const qreal own = columnWidth(column);
    const qreal pad = toUnitsX(kPaddingTwips);
    const qreal room = std::max<qreal>(0, own - 2 * pad);
    const bool number = cell->value.isNumber();

    // Pieces: the text cut at its _x blanks (each as wide as its character)
    // and at the * fill, which repeats its character to fill the cell.
    qreal x = 0;
    qreal fillAt = -1;
    size_t fillPiece = 0;
    QString piece;
    size_t nextBlank = 0;
    auto flush = [&] {
        if (piece.isEmpty())
            return;
        if (m_runs) {
            const RunCache::Data::Shaped& shaped = m_runs->d->shape(run.font, piece);
            run.pieces.push_back({piece, x, shaped.glyphs, shaped.ascent});
            x += shaped.width;
        } else {
            run.pieces.push_back({piece, x, {}, 0});
            x += fm.horizontalAdvance(piece);
        }
        piece.clear();
    };
    for (qsizetype i = 0; i <= ft.text.size(); ++i) {
        if (i == ft.fillPosition) {
            flush();
            fillAt = x;
            fillPiece = run.pieces.size();
        }
        if (i == ft.text.size())
            break;
        if (nextBlank < ft.blanks.size() && ft.blanks[nextBlank].position == i) {
            flush();
            x += fm.horizontalAdvance(ft.blanks[nextBlank].widthOf);
            ++nextBlank;
            continue;
        }
        piece += ft.text[i];
    }
    flush();
    qreal width = x;

    if (fillAt >= 0) {
        const qreal advance = fm.horizontalAdvance(ft.fillCharacter);
        const int count = advance > 0 ? static_cast<int>((room - width) / advance) : 0;
        if (count > 0) {
            const qreal grow = count * advance;
            for (size_t k = fillPiece; k < run.pieces.size(); ++k)
                run.pieces[k].x += grow;
            run.pieces.insert(run.pieces.begin() + static_cast<std::ptrdiff_t>(fillPiece),
                              {QString(count, ft.fillCharacter), fillAt, {}, 0});
            width += grow;
        }
    }

    // A number that does not fit shows as a row of #, as wide as the cell.
    if (number && width > room + 0.01) {
        const qreal hash = fm.horizontalAdvance(QLatin1Char('#'));
        const int count = hash > 0 ? std::max(1, static_cast<int>(room / hash)) : 1;
        run.pieces = {{QString(count, QLatin1Char('#')), 0, {}, 0}};
        width = count * hash;
    }

    HorizontalAlignment align = style.alignment;
    if (align == HorizontalAlignment::General) {
        if (number)
            align = HorizontalAlignment::Right;
        else if (cell->value.isBoolean() || cell->value.isError())
            align = HorizontalAlignment::Center;
        else
            align = HorizontalAlignment::Left;
    }
    if (fillAt >= 0)
        align = HorizontalAlignment::Left;
    switch (align) {
    case HorizontalAlignment::Right:
        run.textX = own - pad - width;
        break;
    case HorizontalAlignment::Center:
        run.textX = (own - width) / 2;
        break;
    default:
        run.textX = pad;
        break;
    }

    // The span it may paint into: its own cell, and for a text the empty
    // neighbours it runs on into.
    run.spanLeft = 0;
    run.spanRight = own;
    run.firstColumn = run.lastColumn = column;
    if (!number && fillAt < 0) {
        const qreal end = run.textX + width + pad;
        for (int k = column + 1; run.spanRight < end && k <= kMaxColumn &&
                                 k <= column + kOverflowColumns && !blocksOverflow(row, k);
             ++k) {
            run.spanRight += columnWidth(k);
            run.lastColumn = k;
        }
        const qreal start = run.textX - pad;
        for (int k = column - 1; run.spanLeft > start && k >= 1 && k >= column - kOverflowColumns &&
                                 !blocksOverflow(row, k);
             --k) {
            run.spanLeft -= columnWidth(k);
            run.firstColumn = k;
        }
    }
    return true;
}

void SheetPainter::drawRun(QPainter& p, const TextRun& run, const QRectF& cellRect,
                           qreal runLeft) const
{
    QRectF clip = cellRect;
    clip.setLeft(std::max(clip.left(), runLeft + run.spanLeft));
    clip.setRight(std::min(clip.right(), runLeft + run.spanRight));
    if (clip.width() <= 0)
        return;
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setFont(run.font);
    p.setPen(run.colour);
    const qreal baseline = cellRect.bottom() - run.descent - toUnitsY(kBottomTwips);
    for (const TextRun::Piece& piece : run.pieces) {
        const qreal x = runLeft + run.textX + piece.x;
        if (piece.glyphs.isEmpty()) {
            p.drawText(QPointF(x, baseline), piece.text);
            continue;
        }
        for (const QGlyphRun& g : piece.glyphs)
            p.drawGlyphRun(QPointF(x, baseline - piece.ascent), g);
    }
    p.restore();
}

// Draws the lines on the sides named in the edges mask. Each side takes the heavier of this cell's
// border and the one its neighbour has on the same edge, so both cells arrive at the same line.
void SheetPainter::paintEdges(QPainter& p, int row, int column, const QRectF& rect, int edges) const
{
    const CellStyle& own = m_sheet.style(row, column);
    const BorderStyle left =
        heavier(own.borderLeft,
                column > 1 ? m_sheet.style(row, column - 1).borderRight : BorderStyle::None);
    const BorderStyle right = heavier(own.borderRight, m_sheet.style(row, column + 1).borderLeft);
    const BorderStyle top = heavier(
        own.borderTop, row > 1 ? m_sheet.style(row - 1, column).borderBottom : BorderStyle::None);
    const BorderStyle bottom = heavier(own.borderBottom, m_sheet.style(row + 1, column).borderTop);
    if (left == BorderStyle::None && right == BorderStyle::None && top == BorderStyle::None &&
        bottom == BorderStyle::None)
        return;

    // A line of w pixels on an edge e covers [e - (w - 1) / 2, ... + w):
    // thin lines lie just right of (below) their edge, thick ones across it.
    // Both cells beside an edge draw it, each the part inside itself.
    const qreal px = m_whole ? std::max<qreal>(1, std::round(toUnitsX(15))) : toUnitsX(15);
    const qreal py = m_whole ? std::max<qreal>(1, std::round(toUnitsY(15))) : toUnitsY(15);
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    const QColor ink(0, 0, 0);
    auto vertical = [&](qreal e, BorderStyle s) {
        const int w = lineWidth(s);
        if (!w)
            return;
        // The integer division gives a shift of 0 for widths 1 and 2, and of 1 for width 3. A
        // thick line thus has one pixel left of the edge and two right of it, while a thin one
        // lies wholly in the right-hand cell.
        const qreal x0 = e - ((w - 1) / 2) * px;
        // Overshoots the cell at both ends and leaves it to the clip to cut the line at the
        // corners.
        const qreal top0 = rect.top() - 3 * py, height = rect.height() + 6 * py;
        // A double line paints the first and third of its three pixels and leaves the middle as it
        // was.
        if (s == BorderStyle::Double) {
            p.fillRect(QRectF(x0, top0, px, height), ink);
            p.fillRect(QRectF(x0 + 2 * px, top0, px, height), ink);
        } else {
            p.fillRect(QRectF(x0, top0, w * px, height), ink);
        }
    };
    auto horizontal = [&](qreal e, BorderStyle s) {
        const int w = lineWidth(s);
        if (!w)
            return;
        const qreal y0 = e - ((w - 1) / 2) * py;
        const qreal left0 = rect.left() - 3 * px, width = rect.width() + 6 * px;
        if (s == BorderStyle::Double) {
            p.fillRect(QRectF(left0, y0, width, py), ink);
            p.fillRect(QRectF(left0, y0 + 2 * py, width, py), ink);
        } else {
            p.fillRect(QRectF(left0, y0, width, w * py), ink);
        }
    };
    if (edges & kLeftEdge)
        vertical(rect.left(), left);
    if (edges & kRightEdge)
        vertical(rect.right(), right);
    if (edges & kTopEdge)
        horizontal(rect.top(), top);
    if (edges & kBottomEdge)
        horizontal(rect.bottom(), bottom);
    p.restore();
}

void SheetPainter::paintCell(QPainter& p, int row, int column, const QRectF& rect,
                             bool gridLines) const
{
    const CellStyle& style = m_sheet.style(row, column);
    p.fillRect(rect, style.fill > 0 ? rgb(m_wb.palette().entry(style.fill)) : QColor(Qt::white));
    if (gridLines) {
        const qreal px = m_whole ? 1 : toUnitsX(15), py = m_whole ? 1 : toUnitsY(15);
        p.fillRect(QRectF(rect.right() - px, rect.top(), px, rect.height()), kGridColour);
        p.fillRect(QRectF(rect.left(), rect.bottom() - py, rect.width(), py), kGridColour);
    }

    TextRun scratch;
    if (const TextRun* own = runFor(row, column, scratch)) {
        drawRun(p, *own, rect, rect.left());
    } else if (!blocksOverflow(row, column)) {
        // Texts of the nearest filled neighbours that run on into this cell.
        qreal x = rect.left();
        for (int k = column - 1; k >= 1 && k >= column - kOverflowColumns; --k) {
            x -= columnWidth(k);
            if (blocksOverflow(row, k)) {
                if (const TextRun* run = runFor(row, k, scratch); run && run->lastColumn >= column)
                    drawRun(p, *run, rect, x);
                break;
            }
        }
        x = rect.right();
        for (int k = column + 1; k <= kMaxColumn && k <= column + kOverflowColumns; ++k) {
            if (blocksOverflow(row, k)) {
                if (const TextRun* run = runFor(row, k, scratch); run && run->firstColumn <= column)
                    drawRun(p, *run, rect, x);
                break;
            }
            x += columnWidth(k);
        }
    }
    paintEdges(p, row, column, rect, kAllEdges);
}

// Uses the font of the cell in which the box's top left corner lies.
QFont SheetPainter::checkBoxFont(const CheckBox& box) const
{
    int row = 1, column = 1;
    // A corner exactly on an edge counts as in the next cell: with rows of 255 twips, a top of 510
    // leads to row 3. Rows of height 0 are stepped over.
    for (int y = 0; row < kMaxRow && y + m_sheet.rowHeight(row) <= box.top; ++row)
        y += m_sheet.rowHeight(row);
    for (int x = 0; column < kMaxColumn && x + m_sheet.columnWidth(column) <= box.left; ++column)
        x += m_sheet.columnWidth(column);
    return font(m_sheet.style(row, column));
}

// Gives the box's place when the top left corner of the cell origin is drawn at the point at.
QRectF SheetPainter::checkBoxRect(const CheckBox& box, CellAddress origin, QPointF at) const
{
    // Place the box by the cell it starts in, so that it stays with that
    // cell however the widths round.
    auto place = [](int twips, int first, auto size, auto units, auto twipsOf) {
        // Finds the cell in which the position falls and where that cell starts, in exact twips.
        // The upper limit ends the search for a position beyond all cells.
        int index = 1;
        int start = 0;
        while (index < 1 << 20 && start + twipsOf(index) <= twips) {
            start += twipsOf(index);
            ++index;
        }
        qreal offset = units(twips - start);
        // At most one of the two loops runs. A box 2 units into column 3 lies at 2 + 64 + 64 = 130
        // from column 1 with columns 64 wide; counted from column 5 it lies at 2 - 128 = -126,
        // left of the origin.
        for (int k = first; k < index; ++k)
            offset += size(k);
        for (int k = index; k < first; ++k)
            offset -= size(k);
        return offset;
    };
    const qreal x = place(
        box.left, origin.column, [this](int c) { return columnWidth(c); },
        [this](int t) { return toUnitsX(t); }, [this](int c) { return m_sheet.columnWidth(c); });
    const qreal y = place(
        box.top, origin.row, [this](int r) { return rowHeight(r); },
        [this](int t) { return toUnitsY(t); }, [this](int r) { return m_sheet.rowHeight(r); });
    return QRectF(at.x() + x, at.y() + y, toUnitsX(box.width), toUnitsY(box.height));
}

void SheetPainter::paintCheckBox(QPainter& p, const CheckBox& box, const QRectF& rect,
                                 bool checked) const
{
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    // 195 twips are 13 pixels at 15 twips each; a lower box shrinks the square to its height.
    const qreal side = std::min<qreal>(toUnitsX(kBoxTwips), rect.height());
    const qreal unit = toUnitsX(15);
    const QRectF square(rect.left() + unit, rect.center().y() - side / 2, side, side);
    // The pen is centred on its path, so moving in by half its width keeps the outline inside the
    // square.
    const QRectF inner = square.adjusted(unit / 2, unit / 2, -unit / 2, -unit / 2);
    p.setPen(QPen(QColor(64, 64, 64), unit));
    p.setBrush(Qt::white);
    p.drawRect(inner);
    if (checked) {
        QPainterPath tick;
        // The tick's points are fractions of the side, so it scales with the square.
        tick.moveTo(square.left() + side * 0.22, square.top() + side * 0.52);
        tick.lineTo(square.left() + side * 0.42, square.top() + side * 0.72);
        tick.lineTo(square.left() + side * 0.78, square.top() + side * 0.28);
        p.setPen(QPen(QColor(0, 0, 0), 2 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    // The caption, when there is room for more than a sliver of it (a box
    // only as wide as its square shows no caption).
    const QFont f = checkBoxFont(box);
    const QFontMetricsF fm(f);
    // The first character has to fit for the caption to be drawn; whatever passes the right edge
    // is cut by the clip.
    const qreal captionLeft = square.right() + toUnitsX(kBoxGapTwips);
    if (!box.caption.isEmpty() &&
        captionLeft + fm.horizontalAdvance(box.caption.left(1)) <= rect.right()) {
        p.setFont(f);
        p.setPen(Qt::black);
        // Centres the span from ascent to descent: with 10 and 3 the baseline lies 3.5 below the
        // middle.
        const qreal baseline = rect.center().y() + (fm.ascent() - fm.descent()) / 2;
        p.drawText(QPointF(captionLeft, baseline), box.caption);
    }
    p.restore();
}

// Paints the range with its top left corner at that of target, clipped to target. Returns the size
// of the whole range, including what did not fit.
QSizeF SheetPainter::drawRange(QPainter& p, const QRectF& target, const CellRange& range,
                               const RangeOptions& options) const
{
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    qreal y = target.top();
    qreal width = 0;
    for (int r = range.first.row; r <= range.last.row; ++r) {
        const qreal h = rowHeight(r);
        qreal x = target.left();
        if (y < target.bottom()) {
            for (int c = range.first.column; c <= range.last.column && x < target.right(); ++c) {
                const qreal w = columnWidth(c);
                paintCell(p, r, c, QRectF(x, y, w, h), options.gridLines);
                x += w;
            }
        }
        // Rows below the target are not painted but still counted, so that the height is complete.
        y += h;
    }
    // Summed separately because the loop above stops at the target's right side.
    for (int c = range.first.column; c <= range.last.column; ++c)
        width += columnWidth(c);
    const qreal height = y - target.top();

    // The right and bottom edges of the range lie partly in the cells just
    // outside it: draw those lines (and nothing else of those cells).
    if (range.last.column < kMaxColumn) {
        qreal ry = target.top();
        for (int r = range.first.row; r <= range.last.row; ++r) {
            const qreal h = rowHeight(r);
            // A thin line on the range's right edge lies entirely in this next column and would
            // otherwise be missing. The target must reach past the range for it to show.
            paintEdges(p, r, range.last.column + 1,
                       QRectF(target.left() + width, ry, columnWidth(range.last.column + 1), h),
                       kLeftEdge);
            ry += h;
        }
    }
    if (range.last.row < kMaxRow) {
        qreal rx = target.left();
        for (int c = range.first.column; c <= range.last.column; ++c) {
            const qreal w = columnWidth(c);
            paintEdges(p, range.last.row + 1, c,
                       QRectF(rx, target.top() + height, w, rowHeight(range.last.row + 1)),
                       kTopEdge);
            rx += w;
        }
    }

    if (options.checkBoxes) {
        // These bounds are in unrounded twips from the sheet's top left corner, like the boxes'
        // own positions.
        long left = 0, top = 0, right = 0, bottom = 0;
        for (int c = 1; c < range.first.column; ++c)
            left += m_sheet.columnWidth(c);
        right = left;
        for (int c = range.first.column; c <= range.last.column; ++c)
            right += m_sheet.columnWidth(c);
        for (int r = 1; r < range.first.row; ++r)
            top += m_sheet.rowHeight(r);
        bottom = top;
        for (int r = range.first.row; r <= range.last.row; ++r)
            bottom += m_sheet.rowHeight(r);
        for (const CheckBox& box : m_sheet.checkBoxes()) {
            // A box belongs to the range that holds its top left corner. Right and bottom are
            // excluded, so a box on the border between two ranges is drawn with just one of them.
            if (box.left < left || box.left >= right || box.top < top || box.top >= bottom)
                continue;
            const Cell* linked = m_sheet.cell(box.linkedCell.row, box.linkedCell.column);
            // Any number but 0 checks the box; a blank, text, boolean or error leaves it
            // unchecked.
            const bool checked =
                linked && linked->value.isNumber() && linked->value.asNumber() != 0;
            paintCheckBox(p, box, checkBoxRect(box, range.first, target.topLeft()), checked);
        }
    }
    p.restore();
    return {width, height};
}

} // namespace sheet
