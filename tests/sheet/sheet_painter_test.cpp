// The sheet painter on a 96-dpi image: the widths that _x blanks and *
// fills take, numbers too wide for their cell, and border lines, including
// the edges of a drawn range that lie in the cells outside it.
#include "sheet/sheet_painter.h"
#include "sheet/workbook.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using sheet::SheetPainter;

namespace {

struct PainterFixture : ::testing::Test
{
    sheet::Workbook wb;
    QImage img{400, 200, QImage::Format_RGB32};
    void SetUp() override
    {
        wb.addSheet("S");
        wb.sheet(1).setColumnWidth(2, 1800); // 120 px
        img.fill(Qt::white);
    }
    void style(int row, int column, void (*f)(sheet::CellStyle&))
    {
        sheet::CellStyle s = wb.sheet(1).style(row, column);
        f(s);
        wb.sheet(1).setStyle(row, column, s);
    }
    // Draws A1:C6 at the image's origin.
    void draw()
    {
        QPainter p(&img);
        const SheetPainter sp(wb, wb.sheet(1), img, true);
        sp.drawRange(p, QRectF(0, 0, 400, 200), {{1, 1}, {6, 3}}, {});
    }
    // Leftmost and rightmost dark column inside a rectangle, -1 if none.
    std::pair<int, int> inkSpan(const QRect& r) const
    {
        int first = -1, last = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                if (qGray(img.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
    // Row y is dark from x0 to x1.
    bool darkRow(int y, int x0, int x1) const
    {
        for (int x = x0; x <= x1; ++x) {
            if (qGray(img.pixel(x, y)) >= 128)
                return false;
        }
        return true;
    }
    static QRect cell(int row) { return QRect(64, (row - 1) * 17, 120, 17); } // column B
};

TEST_F(PainterFixture, BlanksAndFillsTakeTheirWidths)
{
    for (int r : {1, 2})
        style(r, 2, [](sheet::CellStyle& s) { s.numberFormat = "$#,##0.00_);($#,##0.00)"; });
    wb.setValue(1, 1, 2, sheet::Value::number(5));
    wb.setValue(1, 2, 2, sheet::Value::number(-5));
    style(3, 2, [](sheet::CellStyle& s) { s.numberFormat = "$* #,##0"; });
    wb.setValue(1, 3, 2, sheet::Value::number(1234));
    style(4, 2, [](sheet::CellStyle& s) { s.numberFormat = "#,##0"; });
    style(5, 2, [](sheet::CellStyle& s) { s.numberFormat = "0_W"; });
    style(6, 2, [](sheet::CellStyle& s) { s.numberFormat = "0_i"; });
    wb.setValue(1, 5, 2, sheet::Value::number(5));
    wb.setValue(1, 6, 2, sheet::Value::number(5));
    wb.setValue(1, 4, 2, sheet::Value::number(123456789012.0)); // too wide
    wb.sheet(1).setColumnWidth(2, 1200);                        // 80 px
    draw();
    const QRect b1(64, 0, 80, 17), b2(64, 17, 80, 17), b3(64, 34, 80, 17), b4(64, 51, 80, 17);
    // A blank is as wide as its character: "_W" leaves more room than "_i".
    const auto [w0, w1] = inkSpan(QRect(64, 68, 80, 17));
    const auto [i0, i1] = inkSpan(QRect(64, 85, 80, 17));
    ASSERT_GE(w1, 0);
    EXPECT_GE(i1 - w1, 6);
    // "$5.00 " ends about a bracket's width before "($5.00)".
    const auto [p0, p1] = inkSpan(b1);
    const auto [n0, n1] = inkSpan(b2);
    ASSERT_GE(p1, 0);
    EXPECT_GE(n1 - p1, 2);
    EXPECT_LE(n1 - p1, 6);
    // The * fill pushes "$" to the left edge and the number to the right.
    const auto [f0, f1] = inkSpan(b3);
    EXPECT_LE(f0, 64 + 4);
    EXPECT_GE(f1, 64 + 80 - 5);
    // A number too wide for its cell becomes a row of # across the cell.
    const auto [h0, h1] = inkSpan(b4);
    EXPECT_LE(h0, 64 + 6);
    EXPECT_GE(h1, 64 + 80 - 6);
}

TEST_F(PainterFixture, BorderLinesAndTheRangesOuterEdges)
{
    style(2, 2, [](sheet::CellStyle& s) { s.borderBottom = sheet::BorderStyle::Thin; });
    style(4, 2, [](sheet::CellStyle& s) { s.borderTop = sheet::BorderStyle::Double; });
    style(6, 2, [](sheet::CellStyle& s) { s.borderBottom = sheet::BorderStyle::Medium; });
    draw();
    // A thin line along the edge below B2 (the first pixel row of B3).
    EXPECT_TRUE(darkRow(cell(3).top(), 66, 182));
    EXPECT_FALSE(darkRow(cell(3).top() + 1, 66, 182));
    EXPECT_FALSE(darkRow(cell(3).top() - 1, 66, 182));
    // A double line: two lines with a gap across the edge above B4.
    const int e = cell(4).top();
    EXPECT_TRUE(darkRow(e - 1, 66, 182));
    EXPECT_FALSE(darkRow(e, 66, 182));
    EXPECT_TRUE(darkRow(e + 1, 66, 182));
    // The range ends at row 6: its bottom edge, in row 7, is drawn anyway.
    EXPECT_TRUE(darkRow(cell(7).top(), 66, 182));
    EXPECT_TRUE(darkRow(cell(7).top() + 1, 66, 182));
    // Nothing else of row 7 is.
    EXPECT_FALSE(darkRow(cell(7).top() + 3, 0, 399));
}

} // namespace

TEST(SheetPainterRuns, ARunCacheDrawsWhatThePainterDrawsWithout)
{
    // Texts that run on and are stopped, fills, blanks, a number too wide,
    // bold and coloured fonts, each cell painted one by one as a grid paints
    // them: with the cache of laid-out and shaped texts the pixels are the
    // same, and stay so when a figure changes between two paints.
    sheet::Workbook wb;
    wb.addSheet("S");
    sheet::Sheet& s = wb.sheet(1);
    s.setColumnWidth(2, 1800);
    wb.setEntry(1, 1, 1, "A note long enough to run on into three cells");
    wb.setEntry(1, 2, 1, "Stopped here by a neighbour");
    wb.setEntry(1, 2, 2, "x");
    wb.setEntry(1, 3, 2, "1234567");
    wb.setEntry(1, 4, 2, "=B3*3");
    wb.setEntry(1, 5, 3, "Right");
    sheet::CellStyle st;
    st.numberFormat = "$* #,##0.00_)";
    st.bold = true;
    st.fontColour = 0x2040A0;
    s.setStyle(3, 2, st);
    st.numberFormat = "0";
    st.fill = 10;
    s.setStyle(4, 2, st);
    st.alignment = sheet::HorizontalAlignment::Right;
    s.setStyle(5, 3, st);

    sheet::SheetPainter::RunCache cache;
    auto paint = [&](bool cached) {
        QImage img(420, 120, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        sheet::SheetPainter sp(wb, s, img, true);
        if (cached) {
            cache.clear();
            sp.setRunCache(&cache);
        }
        qreal y = 0;
        for (int row = 1; row <= 5; ++row) {
            qreal x = 0;
            for (int column = 1; column <= 5; ++column) {
                const QRectF rect(x, y, sp.columnWidth(column), sp.rowHeight(row));
                sp.paintCell(p, row, column, rect, false);
                x += rect.width();
            }
            y += sp.rowHeight(row);
        }
        return img;
    };
    EXPECT_EQ(paint(true), paint(false));
    wb.setEntry(1, 3, 2, "89");
    EXPECT_EQ(paint(true), paint(false)) << "a text shaped before is not drawn for the new one";
    wb.setEntry(1, 3, 2, "1234567");
    EXPECT_EQ(paint(true), paint(false));
}
