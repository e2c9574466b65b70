// Shared painting of the title's pictures: the palette of the house style,
// fonts, the textured panels and saving as 256-colour bitmaps.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

namespace mediagen {

// The house colours: dark blue panels, light-yellow text, an orange accent.
inline const QColor kNavy(16, 32, 88);
inline const QColor kBlue(40, 72, 150);
inline const QColor kLightBlue(120, 160, 220);
inline const QColor kYellow(255, 244, 170);
inline const QColor kWhite(250, 250, 245);
inline const QColor kAccent(230, 150, 40);
inline const QColor kGreen(90, 170, 110);
inline const QColor kRed(200, 90, 90);
inline const QColor kViolet(150, 120, 210);
inline const QColor kSky(90, 160, 210);
inline const QColor kInk(24, 32, 60);     // text on light cards
inline const QColor kRule(180, 190, 210); // grid lines on light cards

// The colours of data series in charts, in order.
QColor seriesColour(int index);

// Verdana (or its substitute) at a pixel size.
QFont font(double px, bool bold = false);

// The light texture of the title's panels: a vertical gradient with faint
// diagonal lines.
void paintPanel(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom);

// The 256 colours a picture is saved with: the colours that cover the most
// of it.
QList<QRgb> paletteOf(const QImage& img);

// Saves a picture as a 256-colour bitmap, as the title's pictures are;
// creates the folder.
bool saveBmp(const QImage& img, const QString& path);

} // namespace mediagen
