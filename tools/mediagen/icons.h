// Simple emblems of the guide's modules, drawn in one colour with an accent:
// "goals" (a target), "cash" (coins), "insurance" (an umbrella),
// "investments" (rising bars), "tax" (a form with a percent sign),
// "retirement" (a sun on the horizon), "estate" (a sealed document),
// "home" (a house), "guide" (an open book), "family" (three people).
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace mediagen {

QStringList iconNames();
bool isIcon(const QString& name);

// Draws the emblem NAME centred in the square that fits AREA.
void paintIcon(QPainter& p, const QRectF& area, const QString& name, const QColor& ink,
               const QColor& accent);

} // namespace mediagen
