// Row and column of a cell, counted from 1, and the A1 notation for them.
#pragma once

#include <QString>
#include <optional>

namespace sheet {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

struct CellAddress
{
    int row = 1;
    int column = 1;
    bool operator==(const CellAddress&) const = default;
    auto operator<=>(const CellAddress&) const = default;
};

// A rectangle of cells; first <= last in both directions.
struct CellRange
{
    CellAddress first;
    CellAddress last;
    bool contains(int row, int column) const
    {
        return row >= first.row && row <= last.row && column >= first.column &&
               column <= last.column;
    }
    bool operator==(const CellRange&) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27; empty outside 1..kMaxColumn.
QString columnName(int column);
// The column named by letters (any case), or 0.
int parseColumnName(QStringView letters);
// "B4" for row 4, column 2.
QString cellName(int row, int column);
// "B4" or "$B$4" (dollars allowed, ignored) to an address, within the limits.
std::optional<CellAddress> parseCellName(QStringView text);
// "A1:C3" or a single cell; the corners may be given in any order.
std::optional<CellRange> parseRangeName(QStringView text);

} // namespace sheet
