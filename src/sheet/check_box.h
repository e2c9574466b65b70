// A check-box object drawn over a sheet's cells; its state lives in the
// linked cell as 1 (ticked) or 0.
#pragma once

#include "sheet/cell_address.h"

#include <QString>

namespace sheet {

struct CheckBox
{
    int id = 0;
    // Place over the cells, in twips from the sheet's top left corner.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString caption;
    CellAddress linkedCell;

    bool operator==(const CheckBox&) const = default;
};

} // namespace sheet
