// One stored cell: its value, its formula (source text and parsed tree) and
// its style.
#pragma once

#include "sheet/cell_style.h"
#include "sheet/expr.h"
#include "sheet/value.h"

#include <QString>
#include <memory>

namespace sheet {

struct Cell
{
    Value value;
    // Source text with its leading "=", empty for a constant.
    QString formula;
    // The parsed formula; null for a constant or a formula that does not parse.
    ExprTree expr;
    CellStyleRef style;

    bool hasFormula() const { return !formula.isEmpty(); }
};

} // namespace sheet
