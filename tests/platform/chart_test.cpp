// The chart control: its data grid filled one cell at a time, labels and
// the value format as the chart and a screen reader show them, and bars
// drawn in their series' colours.
#include "platform/chart.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using platform::Chart;

namespace {

TEST(Chart, GridLabelsAndValueFormat)
{
    Chart chart;
    chart.setGridSize(3, 2);
    const char* rows[] = {"Cash", "Fixed Term", "Equities"};
    for (int r = 1; r <= 3; ++r) {
        chart.setRow(r);
        chart.setRowLabel(rows[r - 1]);
    }
    chart.setColumn(1);
    chart.setColumnLabel("Your");
    chart.setColumn(2);
    chart.setColumnLabel("Ideal");
    chart.setValueFormat("$#,##0;[Red]($#,##0)");
    const double values[2][3] = {{12000, 45000, -3000}, {15000, 60000, 75000}};
    for (int c = 1; c <= 2; ++c) {
        chart.setColumn(c);
        for (int r = 1; r <= 3; ++r) {
            chart.setRow(r);
            chart.setData(values[c - 1][r - 1]);
        }
    }
    EXPECT_EQ(chart.value(3, 1), -3000);
    EXPECT_EQ(chart.value(2, 2), 60000);
    // The current cell stays inside the grid.
    chart.setRow(4);
    chart.setColumn(0);
    EXPECT_EQ(chart.Row(), 3);
    EXPECT_EQ(chart.Column(), 2);
    EXPECT_EQ(chart.Data(), 75000);
    EXPECT_EQ(chart.formatted(-3000), "($3,000)");
    EXPECT_EQ(chart.accessibleDescription(),
              "Cash: Your $12,000, Ideal $15,000; Fixed Term: Your $45,000, Ideal $60,000; "
              "Equities: Your ($3,000), Ideal $75,000");
    // A smaller grid keeps what still fits.
    chart.setGridSize(2, 2);
    EXPECT_EQ(chart.value(2, 2), 60000);
    EXPECT_EQ(chart.value(3, 1), 0);
}

TEST(Chart, DrawsBarsInTheirColours)
{
    Chart chart;
    chart.setGridSize(1, 2);
    chart.setSeriesColour(1, QColor(57, 90, 156));
    chart.setSeriesColour(2, QColor(99, 189, 57));
    chart.setBackgroundColour(QColor(239, 239, 181));
    chart.setColumn(1);
    chart.setData(100);
    chart.setColumn(2);
    chart.setData(50);
    chart.resize(387, 290);
    chart.show();
    QApplication::processEvents();
    const QImage img = chart.grab().toImage();
    int blue = 0, green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            blue += p == qRgb(57, 90, 156);
            green += p == qRgb(99, 189, 57);
        }
    // The first bar is twice as tall as the second, and as wide.
    EXPECT_GT(green, 500);
    EXPECT_NEAR(double(blue) / green, 2.0, 0.25);
    EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(239, 239, 181));
}

} // namespace
