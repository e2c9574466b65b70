// Draws the cells of one sheet as the grid shows them: fills from the
// workbook's palette, number formats (with * fill and _x blanks), fonts,
// alignment, text that runs on into empty neighbours, borders, optional grid
// lines and check boxes. No headings, no selection: the grid view adds what
// belongs to the screen. The same code paints the screen and a printed page.
//
// Sizes: the sheet keeps them in twips; the painter turns them into units of
// the paint device at twipsPerUnit (1440 / the device's dots per inch: 15
// on a 96-dpi screen). With whole pixels on (the screen), every column
// width and row height is rounded to a whole unit so that cells line up with
// the view's sections; off (printing), sizes stay exact.
#pragma once

#include "sheet/cell_address.h"
#include "sheet/cell_style.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QPaintDevice;

namespace sheet {

class Sheet;
class Workbook;
struct CheckBox;

class SheetPainter
{
public:
    SheetPainter(const Workbook& workbook, const Sheet& sheet, double twipsPerUnitX,
                 double twipsPerUnitY, bool wholePixels);
    // Sizes for a paint device at its logical dots per inch.
    SheetPainter(const Workbook& workbook, const Sheet& sheet, const QPaintDevice& device,
                 bool wholePixels);

    const Sheet& sheet() const { return m_sheet; }

    // The texts as laid out for one paint of a view, so that a text is
    // formatted and measured once however many cells it runs into (each
    // empty cell looks at its neighbours'). Valid while the sheet, its sizes
    // and the painter's device stay as they are: clear it before each paint.
    class RunCache
    {
    public:
        RunCache();
        ~RunCache();
        RunCache(const RunCache&) = delete;
        RunCache& operator=(const RunCache&) = delete;
        void clear();

    private:
        friend class SheetPainter;
        struct Data;
        std::unique_ptr<Data> d;
    };
    // Paints with the cache (nullptr: none); it must outlive the painter.
    void setRunCache(RunCache* cache) { m_runs = cache; }

    qreal columnWidth(int column) const;
    qreal rowHeight(int row) const;
    qreal toUnitsX(double twips) const { return twips / m_tpuX; }
    qreal toUnitsY(double twips) const { return twips / m_tpuY; }
    // The font of a style at this painter's device.
    QFont font(const CellStyle& style) const;

    // Paints one cell into rect (its place on the device): background, grid
    // lines when asked, the part of every text that reaches into the cell
    // (its own and what runs on from its neighbours), and the border lines
    // of its four edges. Paints nothing outside rect.
    void paintCell(QPainter& p, int row, int column, const QRectF& rect, bool gridLines) const;

    // A check box of the sheet at rect (device units).
    void paintCheckBox(QPainter& p, const CheckBox& box, const QRectF& rect, bool checked) const;
    // The check box's rectangle for a view or page whose top left corner
    // shows the cell `origin` at point `at`.
    QRectF checkBoxRect(const CheckBox& box, CellAddress origin, QPointF at) const;
    // The caption font of a check box: the font of the cell under its top
    // left corner.
    QFont checkBoxFont(const CheckBox& box) const;

    struct RangeOptions
    {
        bool gridLines = false;
        bool checkBoxes = true;
    };
    // Draws the cells of range with the range's top left corner at
    // target's top left, at their natural size, clipped to target; check
    // boxes whose top left corner lies inside the range come along. Returns
    // the range's natural size in device units (which may exceed target).
    QSizeF drawRange(QPainter& p, const QRectF& target, const CellRange& range,
                     const RangeOptions& options) const;

private:
    struct TextRun;
    // The cell's run (from the cache, or laid out in scratch), or nullptr.
    const TextRun* runFor(int row, int column, TextRun& scratch) const;
    bool layOutRun(int row, int column, TextRun& run) const;
    bool blocksOverflow(int row, int column) const;
    void drawRun(QPainter& p, const TextRun& run, const QRectF& cellRect, qreal runLeft) const;
    enum Edge { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8, kAllEdges = 15 };
    void paintEdges(QPainter& p, int row, int column, const QRectF& rect, int edges) const;

    const Workbook& m_wb;
    const Sheet& m_sheet;
    double m_tpuX;
    double m_tpuY;
    bool m_whole;
    RunCache* m_runs = nullptr;
};

} // namespace sheet
