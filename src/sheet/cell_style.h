// How a cell looks and whether it may be edited: number format code, font,
// fill (an index into the workbook's palette), alignment, borders, lock.
#pragma once

#include <QString>
#include <cstdint>

namespace sheet {

enum class HorizontalAlignment : uint8_t { General, Left, Center, Right };

// Border line of one side: 0 none, 1 thin, 2 medium, 3 thick, 4 double.
enum class BorderStyle : uint8_t { None, Thin, Medium, Thick, Double };

struct CellStyle
{
    QString numberFormat = QStringLiteral("General");
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10.0;
    bool bold = false;
    bool italic = false;
    uint32_t fontColour = 0x000000; // 0xRRGGBB
    int fill = 0;                   // palette entry 1..56, 0 = no fill
    HorizontalAlignment alignment = HorizontalAlignment::General;
    BorderStyle borderLeft = BorderStyle::None;
    BorderStyle borderTop = BorderStyle::None;
    BorderStyle borderRight = BorderStyle::None;
    BorderStyle borderBottom = BorderStyle::None;
    bool locked = true;

    bool operator==(const CellStyle&) const = default;
};

} // namespace sheet
