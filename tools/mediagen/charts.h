// Charts and tables painted from figures: bars (side by side or stacked,
// upright or lying), lines with an optional target, a ring of slices with
// its legend, and tables. Every label goes through the canvas's text
// fitting, so a chart whose labels do not fit fails the build.
#pragma once

#include "canvas.h"
#include "paint.h"

#include <QColor>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace mediagen {

// How a value is written on a chart ("$2,326").
using ValueText = std::function<QString(double)>;

// The colours of a chart drawn on a dark panel.
struct ChartColours
{
    QColor text = kYellow;
    QColor muted = kLightBlue;
    QColor highlight = kWhite;
};

struct BarChart
{
    QStringList categories;
    QStringList seriesNames;                 // a legend is drawn when there are two or more
    std::vector<std::vector<double>> values; // values[category][series]
    bool stacked = false;
    bool horizontal = false;    // bars lie, labels on the left
    int shown = -1;             // categories drawn in full; the rest as outlines (-1: all)
    int highlighted = -1;       // a category whose labels stand out
    ValueText valueText;        // labels of values (and of stack totals)
    bool labelSegments = false; // stacked: label each part, not only the total
    ChartColours colours;
};

void paintBarChart(Canvas& c, const QRectF& area, const BarChart& chart);

struct LineChart
{
    QStringList xLabels;
    QStringList seriesNames;
    std::vector<std::vector<double>> series; // series[s][point]
    std::optional<double> target;
    QString targetLabel;
    ValueText valueText;
    int shown = -1;     // points drawn (-1: all)
    bool filled = true; // the first series is shaded below its line
    ChartColours colours;
};

void paintLineChart(Canvas& c, const QRectF& area, const LineChart& chart);

struct PieChart
{
    QStringList labels;
    std::vector<double> values;
    ValueText valueText;    // written after each label in the legend
    bool showShares = true; // "28%" in the legend
    ChartColours colours;
};

void paintPieChart(Canvas& c, const QRectF& area, const PieChart& chart);

struct Table
{
    QStringList headings;
    std::vector<QStringList> rows;
    std::vector<Qt::Alignment> alignments; // per column; left when missing
    std::vector<double> widths;            // relative widths; measured from the text when empty
    std::vector<int> strongRows;           // drawn bold with a rule above (totals)
    int highlightedRow = -1;
    int shownRows = -1; // rows filled in (-1: all); the rest stay empty
    double px = 11;     // text size; cells may shrink to minPx
    double minPx = 8.5;
};

// A light table with a blue heading row.
void paintTable(Canvas& c, const QRectF& area, const Table& table);

} // namespace mediagen
