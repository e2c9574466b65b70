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

// A cell's style as the cell keeps it: a reference to one shared copy of
// each distinct style. A workbook has thousands of cells and a handful of
// styles, so a cell holds a pointer instead of two names and a dozen
// fields, and equal styles compare by address.
class CellStyleRef
{
public:
    CellStyleRef();
    CellStyleRef(const CellStyle& style); // NOLINT: a cell takes any style as it is
    CellStyleRef& operator=(const CellStyle& style);

    const CellStyle& get() const { return *m_style; }
    operator const CellStyle&() const { return *m_style; } // NOLINT
    const CellStyle* operator->() const { return m_style; }

    bool operator==(const CellStyleRef& o) const { return m_style == o.m_style; }
    bool operator==(const CellStyle& o) const { return *m_style == o; }

private:
    const CellStyle* m_style;
};

} // namespace sheet
