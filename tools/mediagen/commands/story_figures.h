// The moving figures of the storyboards' videos: each one shows a single
// idea of its storyboard being worked out, from its own figures (given in
// the video's source line), as the presenter beside it explains it.
//
//   payday PAY PERCENT                savings taken first from a pay
//   compounding AMOUNT RATE           a year's interest added yearly,
//                                     monthly or daily
//   averaging AMOUNT PRICE...         a fixed sum invested at each price
//   brackets INCOME RATE UPTO RATE UPTO ... RATE
//                                     income stacked in tax brackets
//   inflation AMOUNT PERCENT YEARS    what a fixed amount buys over time
#pragma once

#include "canvas.h"

#include <QRectF>
#include <QString>
#include <QStringList>

namespace mediagen {

// A figure read from its source words ("payday 3000 10").
struct StoryFigure
{
    QString kind;
    QList<double> values;
};

// Reads a figure; false with ERROR set when the kind is unknown or its
// figures do not fit it.
bool parseStoryFigure(const QString& text, StoryFigure* figure, QString* error);

// Paints the figure in AREA at K, from 0 (nothing worked out yet) to 1
// (the whole result, as the still shows it).
void paintStoryFigure(Canvas& c, const QRectF& area, const StoryFigure& figure, double k);

} // namespace mediagen
